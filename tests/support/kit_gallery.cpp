/*
 * Builds a gallery window that shows the shared presentation widgets filled with generated school
 * data, one page per widget family. pages() pairs each page name with a builder function, and
 * window() runs every builder up front, putting the names in a list and the built pages in a
 * stacked widget kept at the same indices. Most pages draw their rows from pupils(), which derives
 * each pupil from its index alone, so every call with the same count gives the same sorted list.
 * The pupil and payment pages filter inside signal handlers that hold their own copy of the full
 * list. dialogNames() and openDialog() share one set of names, and the dialogs page opens each
 * dialog through them.
 */
#include "kit_gallery.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/buttons/filter_chip.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/charts/bar_chart.h"
#include "presentation/widgets/charts/chart_legend.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/dialogs/choice_list_dialog.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/dialogs/date_picker_dialog.h"
#include "presentation/widgets/dialogs/step_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/decimal_validator.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/layout/flow_layout.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/layout/titled_card.h"
#include "presentation/widgets/lists/column_row.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/record_table_model.h"
#include "presentation/widgets/lists/row_widget_list.h"
#include "presentation/widgets/lists/table_roles.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tav::gallery {
namespace {

// ---- A school of realistic size ------------------------------------------------------------------

const QStringList kFirstGirls = {
    QStringLiteral("Aïssatou"), QStringLiteral("Fatoumata"),   QStringLiteral("Ndèye Coumba"),
    QStringLiteral("Éloïse"),   QStringLiteral("Khadidiatou"), QStringLiteral("Marie-Thérèse"),
    QStringLiteral("Awa"),      QStringLiteral("Mariétou"),    QStringLiteral("Oumou Kalsoum")};
const QStringList kFirstBoys = {
    QStringLiteral("Mamadou"),   QStringLiteral("Ibrahima"),     QStringLiteral("Chérif"),
    QStringLiteral("Moustapha"), QStringLiteral("Jean-Édouard"), QStringLiteral("Seydou"),
    QStringLiteral("Abdoulaye"), QStringLiteral("Pape Malick"),  QStringLiteral("Cheikh Ahmadou Bamba")};
// Surnames, indexed modulo the list's size, so entries can be added freely; some are long on
// purpose-free grounds of the data and exercise eliding in narrow cells.
const QStringList kLast = {
    QStringLiteral("Diop"),  QStringLiteral("Ndiaye"), QStringLiteral("Guèye"),
    QStringLiteral("Fall"),  QStringLiteral("Sène"),   QStringLiteral("Diallo"),
    QStringLiteral("Cissé"), QStringLiteral("Thiam"),  QStringLiteral("Mbaye-Sarr de la Fontaine"),
    QStringLiteral("Kâ"),    QStringLiteral("Touré"),  QStringLiteral("Ba")};
// Class names, indexed modulo the list's size by pupils() and classCard(); the combos and the
// class-copy dialog list every entry.
const QStringList kClasses = {QStringLiteral("CI A"),  QStringLiteral("CP A"),
                              QStringLiteral("CE1 B"), QStringLiteral("CE2 A"),
                              QStringLiteral("CM1 A"), QStringLiteral("CM2 B"),
                              QStringLiteral("6e A"),  QStringLiteral("5e B"),
                              QStringLiteral("4e A"),  QStringLiteral("3e Excellence bilingue")};
// Nine month names in order; paymentDetails() and journalPage() both assume exactly nine (the
// literal 9 and `% 9`), and controlsPage() loops over nine of them.
const QStringList kMonths = {QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre"),
                             QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
                             QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin")};

// One generated pupil; every field is set by pupils() from the pupil's index, and the pages read
// it through their column functions.
struct Pupil {
    QString id;
    QString matricule;
    QString first;
    QString last;
    // Chooses the first-name list, the badge tone and the gendered birth-date prefix.
    bool girl = false;
    QDate birth;
    QString className;
    // Index into both statusLabel() and statusTone(); values outside 0 to 3 get an empty label and
    // the default tone.
    int status = 0;  // inscrit, parti, diplome, suspendu
    // A percentage, shown on the payments page subtitle as "Boursier 50%" when above zero.
    int scholarship = 0;
    // Amounts in whole currency units; the remainder due - paid drives the payments page's
    // colours, bar and unpaid months.
    qint64 due = 0;
    qint64 paid = 0;
    QString fullName() const { return first + QLatin1Char(' ') + last; }
    // First letter of each name, upper-cased; an empty name contributes nothing, so the badge text
    // can be a single letter.
    QString initials() const { return first.left(1).toUpper() + last.left(1).toUpper(); }
};

// Derives `count` pupils from their indices alone, then sorts them by surname and first name.
// Example, index 1: a boy, id "elv_1", matricule "ELV-2026-0002", first boys' name, surname
// kLast[7], born 2013-02-02, class kClasses[1], status 0, no scholarship, paid 60 000 of 160 000.
std::vector<Pupil> pupils(int count) {
    std::vector<Pupil> list;
    // count is assumed non-negative; a negative count would wrap when converted to size_t.
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Pupil p;
        // Even indices are girls, so the two first-name lists alternate and each advances once
        // every two pupils.
        p.girl = i % 2 == 0;
        // The id is the only key guaranteed unique; first names repeat every 18 pupils, so full
        // names repeat, and the tables key their rows on this id.
        p.id = QStringLiteral("elv_%1").arg(i);
        // Matricules count from 1 and are zero-padded to four digits: index 0 gives
        // "ELV-2026-0001", index 1999 gives "ELV-2026-2000".
        p.matricule = QStringLiteral("ELV-2026-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        p.first = (p.girl ? kFirstGirls : kFirstBoys)[(i / 2) % 9];
        // 7 and 12 share no factor, so twelve consecutive indices cover all twelve surnames; the i
        // / 12 term shifts the cycle for each block of twelve, e.g. index 12 gives (84 + 1) % 12 =
        // 1.
        p.last = kLast[(i * 7 + i / 12) % kLast.size()];
        // Every thirteenth pupil, index 0 included, gets an invalid date, which the pupils page
        // shows as a dash with no subtitle; days stop at 28 so every month gives a valid date.
        p.birth = i % 13 == 0 ? QDate() : QDate(2012 + i % 8, 1 + i % 12, 1 + i % 28);
        p.className = kClasses[i % kClasses.size()];
        // The checks run in order, so a multiple of 17 wins: index 0 and 391 (17 × 23) are both
        // status 1, index 23 is 2, index 29 is 3.
        p.status = i % 17 == 0 ? 1 : i % 23 == 0 ? 2 : i % 29 == 0 ? 3 : 0;
        p.scholarship = i % 11 == 0 ? 50 : 0;
        // The same total for every pupil: 25 000 + 9 × 15 000 = 160 000.
        p.due = 25000 + 9 * 15000;
        // (i × 37) % 11 lies between 0 and 10, so paid ranges from 0 to 150 000 in steps of 15 000
        // and never reaches 160 000; index 1 gives 4 × 15 000 = 60 000.
        p.paid = qMin(p.due, qint64((i * 37) % 11) * 15000);
        list.push_back(p);
    }
    // QString's < compares UTF-16 code units, not locale order, so accented names sort by code
    // point; pupils with the same full name keep no guaranteed order, as std::sort is not stable.
    std::sort(list.begin(), list.end(),
              [](const Pupil& a, const Pupil& b) { return std::tie(a.last, a.first) < std::tie(b.last, b.first); });
    return list;
}

// Formats an integer with a space every three digits from the right, putting any minus sign in
// front afterwards.
QString amount(qint64 value) {
    QString digits = QString::number(qAbs(value));
    // Insertions go from right to left so earlier positions stay valid: "4215000" becomes "4215
    // 000" at position 4, then "4 215 000" at position 1; numbers of three digits or fewer are
    // left alone.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// An 18-pixel theme icon in the ink colour, used for page actions and stat cards.
QIcon icon(QStringView glyph) {
    return theme::icon(glyph, theme::ink, 18);
}

// Creates a button styled by the theme's variant; the caller takes ownership by putting it into a
// layout.
QPushButton* button(const QString& text, theme::ButtonVariant variant = theme::ButtonVariant::Outlined,
                    const QIcon& withIcon = {}) {
    auto* b = new QPushButton(text);
    theme::setVariant(b, variant);
    if (!withIcon.isNull()) {
        // Primary, Warning and Danger buttons have a filled background, so their icon is tinted
        // with the surface colour to contrast with it; the other variants get the primary colour.
        const bool filled = variant == theme::ButtonVariant::Primary || variant == theme::ButtonVariant::Warning ||
                            variant == theme::ButtonVariant::Danger;
        b->setIcon(QIcon(theme::tinted(withIcon, filled ? theme::surface : theme::primary, 18, 2.0)));
    }
    return b;
}

// Maps a pupil status to a pill tone; status 0 and any unknown value fall through to Blue.
Pill::Tone statusTone(int status) {
    switch (status) {
        case 1:
            return Pill::Tone::Red;
        case 2:
            return Pill::Tone::Sky;
        case 3:
            return Pill::Tone::Orange;
        default:
            return Pill::Tone::Blue;
    }
}

// QStringList::value returns an empty string for an index outside the list, so an unknown status
// shows an empty pill rather than failing.
QString statusLabel(int status) {
    static const QStringList labels = {QStringLiteral("Inscrit"), QStringLiteral("Parti"), QStringLiteral("Diplômé"),
                                       QStringLiteral("Suspendu")};
    return labels.value(status);
}

// ---- Pages ---------------------------------------------------------------------------------------

QWidget* pupilsPage() {
    // Pupils page: a table of 2000 generated pupils with a search field that filters by name or
    // matricule and swaps to an empty state when nothing matches.
    auto* page = new PageScaffold(QStringLiteral("Élèves"));
    auto* search = new SearchField(QStringLiteral("Nom, prénom ou matricule..."), 280);
    // The first entry carries a null QVariant and stands for every class; each later entry's value
    // is the class name itself.
    auto* classes = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    classes->addEntry(QStringLiteral("Toutes les classes"), QVariant());
    for (const QString& name : kClasses) classes->addEntry(name, name);
    classes->setPlaceholder(QStringLiteral("Toutes les classes"));
    page->addTool(search);
    page->addTool(classes);
    page->addAction(button(QStringLiteral("Exporter"), theme::ButtonVariant::Outlined, icon(u"copy")));
    page->addAction(button(QStringLiteral("Importer")));
    page->addAction(button(QStringLiteral("Inscrire un élève"), theme::ButtonVariant::Primary, icon(u"plus")));

    // The model is keyed on the pupil id and parented to the page, so it is destroyed with the
    // page and rows stay distinct even when names repeat.
    auto* model = new RecordTable<Pupil>([](const Pupil& p) { return p.id; }, page);
    // This column answers only the badge role; every other role gets an empty QVariant, which
    // leaves the cell blank.
    model->addColumn({.header = QString(), .width = 56}, [](const Pupil& p, int role) -> QVariant {
        return role == table::BadgeRole ? table::badge(p.initials(), InitialsBadge::toneFor(p.girl)) : QVariant();
    });
    model->addColumn({.header = QStringLiteral("Élève"), .share = 3}, [](const Pupil& p, int role) -> QVariant {
        if (role == Qt::DisplayRole) return p.fullName();
        if (role == Qt::FontRole) return theme::font(14, QFont::DemiBold);
        // The subtitle is given only for valid birth dates, with the feminine or masculine prefix
        // chosen by `girl`.
        if (role == table::SubtitleRole && p.birth.isValid())
            return (p.girl ? QStringLiteral("Née le ") : QStringLiteral("Né le ")) +
                   p.birth.toString(QStringLiteral("dd/MM/yyyy"));
        return {};
    });
    model->addTextColumn({.header = QStringLiteral("Matricule"), .share = 2},
                         [](const Pupil& p) { return p.matricule; });
    model->addTextColumn({.header = QStringLiteral("Classe"), .share = 2}, [](const Pupil& p) { return p.className; });
    model->addTextColumn({.header = QStringLiteral("Sexe"), .width = 60},
                         [](const Pupil& p) { return p.girl ? QStringLiteral("F") : QStringLiteral("M"); });
    // Age is the fixed year 2026 minus the birth year, ignoring month and day, so it does not
    // change with the current date: a pupil born in 2013 shows "13 ans".
    model->addTextColumn({.header = QStringLiteral("Âge"), .width = 70}, [](const Pupil& p) {
        return p.birth.isValid() ? QString::number(2026 - p.birth.year()) + QStringLiteral(" ans")
                                 : QStringLiteral("—");
    });
    model->addColumn({.header = QStringLiteral("Statut"), .width = 110}, [](const Pupil& p, int role) -> QVariant {
        return role == table::PillRole ? table::pill(statusLabel(p.status), statusTone(p.status)) : QVariant();
    });
    // Every row gets the same icon button; which row was clicked comes from the view, not from the
    // cell value.
    model->addColumn(
        {.header = QString(), .width = 48, .align = Qt::AlignCenter}, [](const Pupil&, int role) -> QVariant {
            return role == table::ButtonRole
                       ? table::button(theme::icon(u"copy", Qt::black, 16), QStringLiteral("Éditer un document"))
                       : QVariant();
        });
    // The full list is kept in `all` so the filter below can always start again from every pupil.
    const std::vector<Pupil> all = pupils(2000);
    model->setRecords(all);
    // all.size() is always 2000 here, so the plural is written in directly.
    page->setSubtitle(QStringLiteral("%1 élèves").arg(all.size()));

    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("studentTable"));
    table->setRecordModel(model);
    table->setRowsClickable(true);

    // Shown by the state pane in place of the table when a search leaves no row.
    auto* empty = new EmptyState(theme::icon(u"search", Qt::black, 56), QStringLiteral("Aucun élève inscrit"),
                                 QStringLiteral("Commencez par inscrire votre premier élève."));
    empty->setAction(QStringLiteral("Inscrire un élève"), icon(u"plus"));
    auto* body = new StatePane;
    body->setContent(table);
    body->setEmpty(empty);
    body->showContent();
    // Runs on textEdited, which Qt emits only for user typing, so a setText from code does not
    // filter. The lambda holds its own copy of the 2000 pupils and rebuilds the visible list from
    // it each time.
    QObject::connect(search, &QLineEdit::textEdited, page, [model, body, all, page](const QString& text) {
        std::vector<Pupil> shown;
        // The lowered query is not trimmed, so leading or trailing spaces take part in the match;
        // whitespace alone counts as empty and shows everyone.
        const QString query = text.toLower();
        // A pupil matches when the query appears anywhere in the lowered full name or matricule,
        // e.g. "0002" finds the pupil with matricule "ELV-2026-0002".
        for (const Pupil& p : all)
            if (text.trimmed().isEmpty() || p.fullName().toLower().contains(query) ||
                p.matricule.toLower().contains(query))
                shown.push_back(p);
        model->setRecords(shown);
        // No "s" for 0 or 1 result, "s" from 2 up: 1 gives "1 élève", 0 gives "0 élève", 3 gives
        // "3 élèves".
        page->setSubtitle(
            QStringLiteral("%1 élève%2").arg(shown.size()).arg(shown.size() >= 2 ? QStringLiteral("s") : QString()));
        // The empty state replaces the table only when the filter leaves no pupil; any match
        // brings the table back.
        if (shown.empty())
            body->showEmpty();
        else
            body->showContent();
    });
    page->setBody(body, PageScaffold::Body::Fill);
    return page;
}

// Builds the panel shown under an expanded payments row: unpaid months, a fixed pair of family
// pills and the totals for one pupil.
QWidget* paymentDetails(const Pupil& p) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("paymentDetails"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(68, 12, 24, 16);
    auto* heading = new QLabel(QStringLiteral("Mensualités non réglées"));
    theme::setTextStyle(heading, theme::TextStyle::Heading);
    layout->addWidget(heading);
    auto* months = new QWidget;
    auto* flow = new FlowLayout(months, 6, 6);
    // Whole unpaid months, rounding down: the pupil at index 1 owes 100 000, and 100 000 / 15 000
    // gives 6.
    const int unpaid = int((p.due - p.paid) / 15000);
    // Lists the last `unpaid` months of the nine: 6 unpaid gives kMonths[3] to kMonths[8]. With
    // nothing paid, 160 000 / 15 000 is 10, and qMax clamps the start to 0 so all nine show
    // without indexing below the list.
    for (int i = qMax(0, 9 - unpaid); i < 9; ++i) flow->addWidget(new Pill(kMonths[i], Pill::Tone::Red));
    layout->addWidget(months);
    auto* family = new QWidget;
    auto* familyFlow = new FlowLayout(family, 6, 6);
    // These two family pills are the same for every pupil; they do not come from the pupil's data.
    auto* settled = new Pill(QStringLiteral("Awa Diop"), Pill::Tone::Blue);
    settled->setIcon(theme::icon(u"check", Qt::black, 16));
    auto* owing = new Pill(QStringLiteral("Chérif Diop  40 000 F"), Pill::Tone::Red);
    owing->setIcon(theme::icon(u"error", Qt::black, 16));
    familyFlow->addWidget(settled);
    familyFlow->addWidget(owing);
    layout->addWidget(family);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(32);
    totals->addWidget(new CaptionValue(QStringLiteral("Scolarité"), amount(p.due) + QStringLiteral(" FCFA")));
    totals->addWidget(new CaptionValue(QStringLiteral("Total payé"), amount(p.paid) + QStringLiteral(" FCFA")));
    auto* rest = new CaptionValue(QStringLiteral("Reste"), amount(p.due - p.paid) + QStringLiteral(" FCFA"));
    // The remainder shows in the error colour while anything is still owed, and in the primary
    // colour otherwise.
    rest->setValueColour(p.due > p.paid ? theme::error : theme::primary);
    totals->addWidget(rest);
    totals->addStretch(1);
    layout->addLayout(totals);
    return panel;
}

// Payments page: 2000 pupils with their balance, expandable detail rows and a chip that keeps only
// pupils who still owe.
QWidget* paymentsPage() {
    auto* page = new PageScaffold(QStringLiteral("Paiements"));
    // A fixed figure, not summed from the records below.
    page->setSubtitle(QStringLiteral("Encaissé ce mois : 4 215 000 FCFA"));
    page->addTool(new SearchField(QStringLiteral("Rechercher un élève..."), 260));
    // Its toggled signal drives the unpaid filter connected further down.
    auto* unpaid = new FilterChip(QStringLiteral("Impayés seulement"));
    page->addTool(unpaid);
    page->addAction(button(QStringLiteral("Relancer les impayés"), theme::ButtonVariant::Warning));
    page->addAction(button(QStringLiteral("Journal")));
    page->addAction(button(QStringLiteral("Impayés")));

    auto* model = new RecordTable<Pupil>([](const Pupil& p) { return p.id; }, page);
    // The badge is given an explicit size of 36, unlike the pupils page, to suit this page's
    // taller rows.
    model->addColumn({.header = QString(), .width = 60}, [](const Pupil& p, int role) -> QVariant {
        return role == table::BadgeRole ? table::badge(p.initials(), InitialsBadge::toneFor(p.girl), 36) : QVariant();
    });
    model->addColumn({.header = QStringLiteral("Élève"), .share = 1}, [](const Pupil& p, int role) -> QVariant {
        if (role == Qt::DisplayRole) return p.fullName();
        if (role == Qt::FontRole) return theme::font(14, QFont::DemiBold);
        // Matricule and class, with the scholarship percentage appended only when it is above
        // zero, e.g. "ELV-2026-0001  •  CI A  •  Boursier 50%".
        if (role == table::SubtitleRole) {
            QString line = p.matricule + QStringLiteral("  •  ") + p.className;
            if (p.scholarship > 0) line += QStringLiteral("  •  Boursier %1%").arg(p.scholarship);
            return line;
        }
        return {};
    });
    // The remainder drives text, colour and bar together: index 1 shows "Reste 100 000 FCFA" in
    // the error colour, with a warning-coloured bar at 60 000 / 160 000 = 0.375.
    model->addColumn({.header = QStringLiteral("Situation"), .width = 234}, [](const Pupil& p, int role) -> QVariant {
        const qint64 rest = p.due - p.paid;
        if (role == Qt::DisplayRole)
            return rest > 0 ? QStringLiteral("Reste ") + amount(rest) + QStringLiteral(" FCFA")
                            : QStringLiteral("À jour");
        if (role == Qt::ForegroundRole) return rest > 0 ? theme::error : theme::primary;
        if (role == Qt::FontRole) return theme::font(13, QFont::DemiBold);
        // due is 160 000 for every pupil, so the division never has a zero denominator.
        if (role == table::BarRole)
            return table::bar(double(p.paid) / double(p.due), rest > 0 ? theme::warning : theme::primary);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    });
    // The third field of the cell is true only for pupils with status 0; the other fields are the
    // icon, an empty text and the button's label.
    model->addColumn({.header = QString(), .width = 150, .align = Qt::AlignCenter},
                     [](const Pupil& p, int role) -> QVariant {
                         if (role != table::ButtonRole) return {};
                         return QVariant::fromValue(table::ButtonCell{theme::icon(u"plus", Qt::black, 16), QString(),
                                                                      p.status == 0, QStringLiteral("Encaisser")});
                     });
    // This column is the fifth (index 4): badge, name, situation and payment button come before
    // it, which the click handler below depends on.
    model->addColumn(
        {.header = QString(), .width = 48, .align = Qt::AlignCenter}, [](const Pupil&, int role) -> QVariant {
            return role == table::ButtonRole
                       ? table::button(theme::icon(u"chevron-down", Qt::black, 16), QStringLiteral("Détails"))
                       : QVariant();
        });
    // pupils() is deterministic, so this list is the same as the one on the pupils page.
    const std::vector<Pupil> all = pupils(2000);
    model->setRecords(all);

    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("paymentTable"));
    table->setUniformRowHeight(60);
    table->setRecordModel(model);
    table->setRowsClickable(true);
    // The factory builds a fresh panel from the record currently at that row, so after filtering
    // it follows the shown list, not the full one.
    table->setDetailFactory([model](int row) { return paymentDetails(model->at(row)); });
    // A click anywhere on a row toggles its detail panel open or closed.
    QObject::connect(table, &DataTableView::rowClicked, table, &DataTableView::toggleRowExpanded);
    QObject::connect(table, &DataTableView::buttonClicked, table, [table](int row, int column) {
        // Only the details button at column 4 toggles; the payment button in column 3 does nothing
        // here. Reordering or inserting columns shifts this index.
        if (column == 4) table->toggleRowExpanded(row);
    });
    // Opens the second row's details at start, so the page first appears with one expanded row.
    table->setRowExpanded(1, true);
    // Holds its own copy of the full list: checked keeps pupils with due > paid, unchecked
    // restores everyone. The search field is not consulted.
    QObject::connect(unpaid, &FilterChip::toggled, page, [model, all](bool on) {
        std::vector<Pupil> shown;
        for (const Pupil& p : all)
            if (!on || p.due > p.paid) shown.push_back(p);
        model->setRecords(shown);
    });
    page->setBody(table, PageScaffold::Body::Fill);
    return page;
}

// One generated payment row of the journal; id is the model's key and receipt the number shown.
struct Payment {
    QString id;
    QString receipt;
    QString pupil;
    QString label;
    QString method;
    QDate date;
    qint64 amount = 0;
};

// Journal page: a read-only table of 18 000 generated payments with fixed row height.
QWidget* journalPage() {
    auto* page = new PageScaffold(QStringLiteral("Journal des versements"));
    page->setSubtitle(QStringLiteral("18 000 versements de l'année 2026-2027"));
    auto* model = new RecordTable<Payment>([](const Payment& p) { return p.id; }, page);
    model->addTextColumn({.header = QStringLiteral("Reçu"), .width = 130}, [](const Payment& p) { return p.receipt; });
    model->addTextColumn({.header = QStringLiteral("Élève"), .share = 2}, [](const Payment& p) { return p.pupil; });
    model->addTextColumn({.header = QStringLiteral("Libellé"), .share = 2}, [](const Payment& p) { return p.label; });
    model->addTextColumn({.header = QStringLiteral("Mode"), .width = 120}, [](const Payment& p) { return p.method; });
    model->addTextColumn({.header = QStringLiteral("Date"), .width = 100},
                         [](const Payment& p) { return p.date.toString(QStringLiteral("dd/MM/yyyy")); });
    model->addColumn({.header = QStringLiteral("Montant"), .width = 140, .align = Qt::AlignRight | Qt::AlignVCenter},
                     [](const Payment& p, int role) -> QVariant {
                         if (role == Qt::DisplayRole) return amount(p.amount) + QStringLiteral(" FCFA");
                         if (role == Qt::ForegroundRole) return theme::primary;
                         if (role == Qt::FontRole) return theme::font(14, QFont::Bold);
                         return {};
                     });
    // Five payment methods, chosen by i % 5 so they repeat in a fixed cycle.
    static const QStringList methods = {QStringLiteral("Espèces"), QStringLiteral("Wave"),
                                        QStringLiteral("Orange Money"), QStringLiteral("Virement"),
                                        QStringLiteral("Chèque")};
    const std::vector<Pupil> all = pupils(2000);
    std::vector<Payment> payments;
    payments.reserve(18000);
    // Each pass over the 2000 sorted pupils is one month: payments 0 to 1999 use kMonths[0], 2000
    // to 3999 kMonths[1], up to kMonths[8] for the last 2000.
    for (int i = 0; i < 18000; ++i) {
        const Pupil& p = all[size_t(i % 2000)];
        // Receipt numbers run downwards from 18 000 to 1; width 4 is a minimum, so the first is
        // "REC-2026-18000" and the last "REC-2026-0001".
        payments.push_back({QStringLiteral("pay_%1").arg(i),
                            QStringLiteral("REC-2026-%1").arg(18000 - i, 4, 10, QLatin1Char('0')), p.fullName(),
                            QStringLiteral("Mensualité ") + kMonths[(i / 2000) % 9], methods[i % 5],
                            QDate(2027, 6, 30).addDays(-i / 70), 15000});
    }
    // The vector is moved in to avoid a second copy of 18 000 records.
    model->setRecords(std::move(payments));
    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("journalTable"));
    table->setUniformRowHeight(44);
    table->setRecordModel(model);
    page->setBody(table, PageScaffold::Body::Fill);
    return page;
}

// A centred 80-pixel mark field with a decimal validator and a dash as placeholder; all of them
// share one object name.
QLineEdit* markField(const QString& text) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QStringLiteral("markField"));
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(QStringLiteral("—"));
    field->setFixedWidth(80);
    DecimalValidator::attach(field);
    return field;
}

// Marks page: a grade list for 24 pupils, a promotion list of three fixed rows and class and term
// selectors above them.
QWidget* editorsPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* marks = new RowWidgetList;
    marks->setObjectName(QStringLiteral("gradeList"));
    marks->setColumns({{.header = QStringLiteral("Élève"), .share = 1},
                       {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter},
                       {.header = QStringLiteral("Composition"), .width = 110, .align = Qt::AlignCenter},
                       {.header = QStringLiteral("Moyenne"), .width = 110, .align = Qt::AlignCenter},
                       {.header = QStringLiteral("Appréciation"), .width = 130}});
    // The 24 ids are passed to sync in sorted order; the builder below finds each pupil again by
    // id.
    const std::vector<Pupil> all = pupils(24);
    QStringList ids;
    for (const Pupil& p : all) ids << p.id;
    marks->sync(
        ids,
        [&](const QString& id) -> QWidget* {
            // A linear search per row, enough for 24 pupils; n is the pupil's position in the
            // sorted list and drives all the sample values of the row.
            const auto it = std::find_if(all.begin(), all.end(), [&](const Pupil& p) { return p.id == id; });
            const int n = int(it - all.begin());
            auto* row = new ColumnRow(marks->columns());
            auto* name = new ElidedLabel;
            name->setText(it->fullName());
            row->setCell(0, name);
            // Every fifth pupil has no first mark: n = 0 leaves the field empty, n = 3 shows "11".
            row->setCell(1, markField(n % 5 == 0 ? QString() : QString::number(8 + n % 12)));
            // Every seventh pupil has no second mark; the value uses a comma as decimal separator,
            // e.g. n = 3 gives "9,5".
            row->setCell(2, markField(n % 7 == 0 ? QString() : QStringLiteral("%1,5").arg(6 + n % 13)));
            // The dash shows only when both marks are empty (n a multiple of 35); otherwise the
            // average is 7.5 + n % 12 with two decimals, not computed from the marks: n = 3 gives
            // "10.50".
            auto* average =
                new QLabel(n % 5 == 0 && n % 7 == 0 ? QStringLiteral("—") : QString::number(7.5 + n % 12, 'f', 2));
            average->setFont(theme::font(14, QFont::Bold));
            QPalette colour = average->palette();
            // The colour and the remark below use the same 7.5 + n % 12 value even when the dash
            // is shown, so n = 0 is red and "Insuffisant".
            colour.setColor(QPalette::WindowText, 7.5 + n % 12 >= 10 ? theme::primary : theme::error);
            average->setPalette(colour);
            row->setCell(3, average);
            auto* note = new QLabel(7.5 + n % 12 >= 10 ? QStringLiteral("Passable") : QStringLiteral("Insuffisant"));
            theme::setTextStyle(note, theme::TextStyle::Muted);
            row->setCell(4, note);
            return row;
        },
        {});
    auto* marksCard = new TitledCard(QStringLiteral("Mathématiques"));
    auto* coef = new Pill(QStringLiteral("Coefficient 4"), Pill::Tone::Grey);
    marksCard->setTrailing(coef);
    marksCard->content()->addWidget(marks);
    layout->addWidget(marksCard);

    // Promotion list: three fixed keys, where "b" is the row with a long name, a "Redouble"
    // decision, a warning background and a reason field under it.
    auto* promotion = new RowWidgetList;
    promotion->setObjectName(QStringLiteral("promotionList"));
    promotion->setColumns({{.header = QStringLiteral("Élève"), .share = 1},
                           {.header = QStringLiteral("T1"), .width = 70, .align = Qt::AlignCenter},
                           {.header = QStringLiteral("Annuelle"), .width = 90, .align = Qt::AlignCenter},
                           {.header = QStringLiteral("Décision"), .width = 170},
                           {.header = QStringLiteral("Classe d'accueil"), .width = 190}});
    promotion->sync({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                    [&](const QString& key) -> QWidget* {
                        auto* row = new ColumnRow(promotion->columns());
                        auto* name = new ElidedLabel;
                        name->setText(key == QStringLiteral("b")
                                          ? QStringLiteral("Cheikh Ahmadou Bamba Mbaye-Sarr de la Fontaine")
                                          : QStringLiteral("Aïssatou Guèye"));
                        row->setCell(0, name);
                        row->setCell(1, new QLabel(QStringLiteral("12.40")));
                        row->setCell(2, new QLabel(QStringLiteral("11.85")));
                        // Decision values are the integers 0 to 4; setValue picks 1 for row "b"
                        // and 0 for the others.
                        auto* decision = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
                        decision->setEntries({{QStringLiteral("Admis"), 0},
                                              {QStringLiteral("Redouble"), 1},
                                              {QStringLiteral("Admis (déc.)"), 2},
                                              {QStringLiteral("Réorienté"), 3},
                                              {QStringLiteral("Exclu"), 4}});
                        decision->setValue(key == QStringLiteral("b") ? 1 : 0);
                        row->setCell(3, decision);
                        // No value is set on this combo, so it starts on its placeholder "À
                        // choisir" with every class as a choice.
                        auto* target = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
                        target->setPlaceholder(QStringLiteral("À choisir"));
                        for (const QString& c : kClasses) target->addEntry(c, c);
                        row->setCell(4, target);
                        if (key == QStringLiteral("b")) {
                            row->setBackground(theme::warningBackground);
                            auto* reason = new QLineEdit;
                            reason->setPlaceholderText(QStringLiteral("Motif de la décision (obligatoire)"));
                            row->setBelow(reason);
                        }
                        return row;
                    },
                    {});
    auto* strip = new InfoStrip(
        InfoStrip::Tone::Info,
        QStringLiteral("La décision proposée découle de la moyenne annuelle. Le conseil peut s'en écarter : "
                       "toute dérogation doit être motivée."));
    layout->addWidget(strip);
    layout->addWidget(promotion);
    layout->addStretch(1);

    // The class and term selectors are not connected to the lists; they only show LabeledControl
    // around a ChoiceCombo.
    auto* page = new PageScaffold(QStringLiteral("Notes"));
    auto* classChoice = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    for (const QString& c : kClasses) classChoice->addEntry(c, c);
    auto* term = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    term->setEntries(
        {{QStringLiteral("Trimestre 1"), 1}, {QStringLiteral("Trimestre 2"), 2}, {QStringLiteral("Trimestre 3"), 3}});
    page->addTool(new LabeledControl(QStringLiteral("Classe"), classChoice));
    page->addTool(new LabeledControl(QStringLiteral("Trimestre"), term));
    page->addAction(button(QStringLiteral("Exporter les notes")));
    page->addAction(button(QStringLiteral("Matières")));
    page->setBody(content, PageScaffold::Body::Scroll, 1180);
    return page;
}

// Builds the card for class i; the headcount, fee and bar show how a card fills and overflows its
// capacity.
QWidget* classCard(int i) {
    // Class names wrap modulo the list's size; card 3 gets a long suffix on its title.
    auto* card = new TitledCard(kClasses[i % kClasses.size()] +
                                (i == 3 ? QStringLiteral(" — section internationale bilingue") : QString()));
    card->setObjectName(QStringLiteral("classCard"));
    auto* menu = new MenuButton;
    menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editClass"));
    menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteClass"));
    card->setTrailing(menu);
    auto* level = new QLabel(QStringLiteral("Primaire  •  CM1"));
    theme::setTextStyle(level, theme::TextStyle::Muted);
    card->content()->addWidget(level);
    auto* teacher = new ElidedLabel;
    teacher->setText(QStringLiteral("Titulaire : Mme Ndèye Fatou Mbaye-Sarr de la Fontaine"));
    card->content()->addWidget(teacher);
    card->content()->addStretch(1);
    auto* foot = new QHBoxLayout;
    // Headcounts grow by five per card: card 0 has 18, card 4 has 38, card 5 has 43.
    const int count = 18 + i * 5;
    auto* headcount = new QLabel(QStringLiteral("%1 / 40 élèves").arg(count));
    auto* fee = new QLabel(QStringLiteral("15 000 FCFA/mois"));
    for (QLabel* label : {headcount, fee}) theme::setTextStyle(label, theme::TextStyle::Caption);
    foot->addWidget(headcount);
    foot->addStretch(1);
    foot->addWidget(fee);
    card->content()->addLayout(foot);
    auto* bar = new ThinProgressBar(6);
    // The ratio can pass 1: card 5 gives 43 / 40 = 1.075, and from that card on the bar also
    // switches to the error colour.
    bar->setRatio(count / 40.0);
    bar->setColour(count >= 40 ? theme::error : theme::primary);
    card->content()->addWidget(bar);
    return card;
}

// Cards page: a grid of six stat cards above a grid of nine class cards.
QWidget* cardsPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    auto* figures = new CardGrid(240, 104);
    figures->setObjectName(QStringLiteral("figureGrid"));
    // The two money cards get their own background and accent colours; the four others keep the
    // defaults.
    auto* revenue = new StatCard(QStringLiteral("Recettes du mois"), QStringLiteral("4 215 000 F"), icon(u"check"));
    revenue->setColours(theme::primarySoft, theme::primary);
    auto* payroll = new StatCard(QStringLiteral("Masse salariale"), QStringLiteral("2 350 000 F"), icon(u"info"));
    payroll->setColours(theme::warningBackground, theme::warning);
    figures->setCards({new StatCard(QStringLiteral("Élèves inscrits"), QStringLiteral("1 874"), icon(u"info")),
                       new StatCard(QStringLiteral("Classes"), QStringLiteral("40"), icon(u"info")),
                       new StatCard(QStringLiteral("Garçons"), QStringLiteral("1 002"), icon(u"info")),
                       new StatCard(QStringLiteral("Filles"), QStringLiteral("998"), icon(u"info")), revenue, payroll});
    layout->addWidget(figures);
    auto* grid = new CardGrid(320, 176);
    grid->setObjectName(QStringLiteral("classGrid"));
    QStringList keys;
    // The keys "0" to "8" identify the class cards, and the builder turns each key back into the
    // index for classCard.
    for (int i = 0; i < 9; ++i) keys << QString::number(i);
    grid->sync(keys, [](const QString& key) { return classCard(key.toInt()); });
    layout->addWidget(grid);
    layout->addStretch(1);
    auto* page = new PageScaffold(QStringLiteral("Classes"));
    page->setSubtitle(QStringLiteral("Année scolaire 2026-2027"));
    page->addAction(button(QStringLiteral("Nouvelle classe"), theme::ButtonVariant::Primary, icon(u"plus")));
    page->setBody(content, PageScaffold::Body::Scroll);
    return page;
}

// Dashboard page: a bar chart with legend and totals, absence pills, closable multi-part pills and
// a row of status pills.
QWidget* dashboardPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    // The same two series feed both the legend and the chart, keeping their names and colours
    // matched.
    const QList<BarChart::Series> series = {{QStringLiteral("Recettes"), theme::primary},
                                            {QStringLiteral("Dépenses"), theme::warning}};
    auto* trend = new TitledCard(QStringLiteral("Six derniers mois"));
    trend->setTrailing(new ChartLegend(series));
    auto* chart = new BarChart;
    chart->setSeries(series);
    // Each group gives one value per series, in series order; some values are zero and one is 1
    // 200 beside values in the millions.
    chart->setGroups({{QStringLiteral("jan"), {3200000, 1850000}},
                      {QStringLiteral("fév"), {2900000, 2100000}},
                      {QStringLiteral("mar"), {0, 40000}},
                      {QStringLiteral("avr"), {4100000, 0}},
                      {QStringLiteral("mai"), {3650000, 2500000}},
                      {QStringLiteral("juin"), {1200, 2350000}}});
    // The tooltip formats only the value, e.g. 3200000 becomes "3 200 000 FCFA"; the group and
    // series indices are ignored.
    chart->setToolTipText([](int, int, qint64 v) { return amount(v) + QStringLiteral(" FCFA"); });
    trend->content()->addWidget(chart);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(40);
    // These totals are fixed strings, not computed from the chart values.
    auto* receipts = new CaptionValue(QStringLiteral("Total recettes"), QStringLiteral("15 051 200 FCFA"));
    receipts->setValueColour(theme::primary);
    auto* expenses = new CaptionValue(QStringLiteral("Total dépenses"), QStringLiteral("8 840 000 FCFA"));
    expenses->setValueColour(theme::warning);
    auto* result = new CaptionValue(QStringLiteral("Résultat"), QStringLiteral("6 211 200 FCFA"));
    result->setValueColour(theme::primary);
    totals->addWidget(receipts);
    totals->addWidget(expenses);
    totals->addWidget(result);
    totals->addStretch(1);
    trend->content()->addLayout(totals);
    layout->addWidget(trend);

    auto* absences = new TitledCard(QStringLiteral("Absences du jour"));
    auto* count = new QLabel(QStringLiteral("7"));
    count->setFont(theme::font(15, QFont::Bold));
    QPalette red = count->palette();
    red.setColor(QPalette::WindowText, theme::error);
    count->setPalette(red);
    absences->setTrailing(count);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8, 8);
    // Seven pupils; the fixed count "7" above matches the number of pills made here.
    const std::vector<Pupil> some = pupils(7);
    for (size_t i = 0; i < some.size(); ++i)
        flow->addWidget(i % 3 == 2 ? new Pill(some[i].fullName() + QStringLiteral(" (excusé)"), Pill::Tone::Blue)
                                   : new Pill(some[i].fullName(), Pill::Tone::Red));
    absences->content()->addWidget(chips);
    layout->addWidget(absences);

    auto* subscribers = new TitledCard(QStringLiteral("Élèves inscrits (4)"));
    auto* subscriberChips = new QWidget;
    auto* subscriberFlow = new FlowLayout(subscriberChips, 8, 8);
    for (int i = 0; i < 4; ++i) {
        auto* chip = new Pill(QString(), Pill::Tone::Outlined);
        // Each pill has three parts, and a part whose text is empty stays empty: pill 1 adds a
        // muted note, pill 2 a primary-coloured discount.
        chip->setParts({{some[size_t(i)].fullName()},
                        {i == 1 ? QStringLiteral("sans porc") : QString(), theme::muted},
                        {i == 2 ? QStringLiteral("-25%") : QString(), theme::primary}});
        // The fourth pill gets its own text, background and border colours instead of its tone's.
        if (i == 3) chip->setLook({theme::ink, theme::warningBackground, theme::border});
        chip->setClosable(true);
        subscriberFlow->addWidget(chip);
    }
    subscribers->content()->addWidget(subscriberChips);
    layout->addWidget(subscribers);

    // A code chip followed by one pill per status tone, one of them with an icon.
    auto* codes = new TitledCard(QStringLiteral("Accès au portail"));
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(16);
    codeRow->addWidget(new CodeChip(QStringLiteral("PAR-7K2M-Q9XD")));
    codeRow->addWidget(new Pill(QStringLiteral("Actif"), Pill::Tone::Blue));
    codeRow->addWidget(new Pill(QStringLiteral("Jamais utilisé"), Pill::Tone::Sky));
    codeRow->addWidget(new Pill(QStringLiteral("Expiré"), Pill::Tone::Red));
    auto* sent = new Pill(QStringLiteral("Envoyé"), Pill::Tone::Green);
    sent->setIcon(theme::icon(u"check", Qt::black, 16));
    codeRow->addWidget(sent);
    codeRow->addWidget(new Pill(QStringLiteral("1"), Pill::Tone::Orange));
    codeRow->addStretch(1);
    codes->content()->addLayout(codeRow);
    layout->addWidget(codes);
    layout->addStretch(1);

    auto* page = new PageScaffold(QStringLiteral("Tableau de bord"));
    page->setBody(content, PageScaffold::Body::Scroll, 1180);
    return page;
}

// Controls page: a three-column grid of inputs, buttons, an info strip, progress bars, badges,
// figures and empty or error states, row by row.
QWidget* controlsPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(18);

    auto* period = new SegmentedToggle({QStringLiteral("Ce mois"), QStringLiteral("Année entière")});
    grid->addWidget(new LabeledControl(QStringLiteral("Période"), period), 0, 0);
    auto* mode = new SegmentedToggle({QStringLiteral("Par classe"), QStringLiteral("Par enseignant")});
    mode->setCurrentIndex(1);
    grid->addWidget(new LabeledControl(QStringLiteral("Affichage"), mode), 0, 1);
    auto* chip = new FilterChip(QStringLiteral("Impayés seulement"));
    // Two identical chips side by side, one checked, so both states show at once.
    chip->setChecked(true);
    auto* chips = new QHBoxLayout;
    chips->addWidget(chip);
    chips->addWidget(new FilterChip(QStringLiteral("Impayés seulement")));
    chips->addStretch(1);
    grid->addLayout(chips, 0, 2);

    auto* teacher = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
    teacher->setPlaceholder(QStringLiteral("Non désigné"));
    // The first entry carries a null value; the placeholder has the same text.
    teacher->addEntry(QStringLiteral("Non désigné"), QVariant());
    teacher->addEntry(QStringLiteral("Mamadou Diop — Mathématiques"), QStringLiteral("ens_1"));
    teacher->addEntry(QStringLiteral("Aïssatou Guèye — Français"), QStringLiteral("ens_2"));
    // The value set matches none of the entries, which shows how a Placeholder combo handles a
    // value it does not list.
    teacher->setValue(QStringLiteral("ens_gone"));
    auto* teacherField = new LabeledControl(QStringLiteral("Professeur titulaire"), teacher);
    teacherField->setNote(QStringLiteral("Aucun enseignant enregistré. Ajoutez-les depuis Personnel."));
    grid->addWidget(teacherField, 1, 0);
    auto* month = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    // The first three months get a check mark and are then disabled by index, so the two loops
    // must agree on the count of three.
    for (int i = 0; i < 9; ++i) month->addEntry(kMonths[i] + (i < 3 ? QStringLiteral("  ✓") : QString()), i);
    for (int i = 0; i < 3; ++i) month->setEntryEnabled(i, false);
    grid->addWidget(new LabeledControl(QStringLiteral("Mois concerné"), month), 1, 1);
    auto* birth = new DateField(QStringLiteral("Choisir une date"));
    // The latest allowed date is today's, read when the page is built.
    birth->setRange(QDate(1990, 1, 1), QDate::currentDate());
    grid->addWidget(new LabeledControl(QStringLiteral("Date de naissance"), birth), 1, 2);

    auto* phone = new InputField(QStringLiteral("Téléphone (WhatsApp)"), QStringLiteral("77 123 45 67"));
    // The validator attaches to the input field's line edit, not to the InputField wrapper.
    DigitsValidator::attach(phone->lineEdit());
    grid->addWidget(phone, 2, 0);
    auto* mark = new InputField(QStringLiteral("Note sur 20"), QStringLiteral("—"));
    DecimalValidator::attach(mark->lineEdit());
    // Text is set after the validator is attached, with a comma decimal separator.
    mark->setText(QStringLiteral("12,5"));
    grid->addWidget(mark, 2, 1);
    auto* paid = new DateField(QStringLiteral("Non précisée"));
    paid->setDate(QDate(2026, 3, 5));
    grid->addWidget(new LabeledControl(QStringLiteral("Date du paiement"), paid), 2, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("Relancer les impayés"), theme::ButtonVariant::Warning));
    buttons->addWidget(button(QStringLiteral("Enregistrer quand même"), theme::ButtonVariant::Warning));
    auto* disabled = button(QStringLiteral("Remplacer"), theme::ButtonVariant::Warning);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch(1);
    // Spans all three columns of row 3.
    grid->addLayout(buttons, 3, 0, 1, 3);

    auto* neutral =
        new InfoStrip(InfoStrip::Tone::Neutral,
                      QStringLiteral("Deux élèves ayant le même numéro de téléphone sont automatiquement rattachés "
                                     "au même tuteur."));
    grid->addWidget(neutral, 4, 0, 1, 3);

    auto* bars = new QVBoxLayout;
    // Three bar samples: below full, above full at 1.2, and most of the way.
    for (const auto& [ratio, colour] :
         {std::pair{0.35, theme::primary}, std::pair{1.2, theme::error}, std::pair{0.8, theme::warning}}) {
        auto* bar = new ThinProgressBar(6);
        bar->setRatio(ratio);
        bar->setColour(colour);
        bars->addWidget(bar);
    }
    grid->addLayout(bars, 5, 0);
    auto* badges = new QHBoxLayout;
    badges->addWidget(new InitialsBadge(QStringLiteral("AG"), InitialsBadge::Tone::Pink, 32));
    badges->addWidget(new InitialsBadge(QStringLiteral("MD"), InitialsBadge::Tone::Sky, 36));
    // The third badge passes an explicit circle shape; the first two use the default.
    badges->addWidget(
        new InitialsBadge(QStringLiteral("FS"), InitialsBadge::Tone::Primary, 28, InitialsBadge::Shape::Circle));
    badges->addStretch(1);
    grid->addLayout(badges, 5, 1);
    auto* figures = new QHBoxLayout;
    figures->addWidget(new CaptionValue(QStringLiteral("Élèves classés"), QStringLiteral("28")));
    figures->addWidget(new CaptionValue(QStringLiteral("Moyenne ≥ 10"), QStringLiteral("17")));
    figures->addWidget(new CaptionValue(QStringLiteral("Moyenne de classe"), QStringLiteral("11.42 / 20")));
    grid->addLayout(figures, 5, 2);

    auto* empty =
        new EmptyState(theme::icon(u"calendar", Qt::black, 56), QStringLiteral("Aucune classe pour cette année"),
                       QStringLiteral("Créez vos classes avant d'inscrire les élèves."));
    empty->setAction(QStringLiteral("Créer la première classe"), icon(u"plus"));
    auto* emptyCard = new TitledCard(QStringLiteral("État vide"));
    emptyCard->content()->addWidget(empty);
    grid->addWidget(emptyCard, 6, 0, 1, 2);
    auto* noteCard = new TitledCard(QStringLiteral("Note vide"));
    noteCard->content()->addWidget(EmptyState::note(QStringLiteral("Aucune famille en retard")));
    // The pane shows its error state directly, with no content or empty widget set; the minimum
    // height keeps it visible inside the card.
    auto* pane = new StatePane;
    pane->showError(QStringLiteral("la base de données est verrouillée."));
    pane->setMinimumHeight(80);
    noteCard->content()->addWidget(pane);
    grid->addWidget(noteCard, 6, 2);

    auto* page = new PageScaffold(QStringLiteral("Contrôles"));
    page->setBody(content, PageScaffold::Body::Scroll, 1180);
    return page;
}

// Dialogs page: one button per entry of dialogNames(), each opening that dialog with the page
// content as parent.
QWidget* dialogsPage() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    for (const QString& name : dialogNames()) {
        auto* open = button(name);
        // Each button's object name is "open_" plus the dialog name, e.g. "open_liste".
        open->setObjectName(QStringLiteral("open_") + name);
        // The lambda copies the name, so each button keeps its own dialog; the dialog returned by
        // openDialog is not kept.
        QObject::connect(open, &QPushButton::clicked, content, [content, name] { openDialog(name, content); });
        row->addWidget(open);
    }
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    auto* page = new PageScaffold(QStringLiteral("Dialogues"));
    page->setBody(content, PageScaffold::Body::Scroll);
    return page;
}

// Stacks an intro text and the given fields vertically for one step of the wizard; the intro label
// is added even when the text is empty.
QWidget* wizardPage(const QString& intro, const QList<QWidget*>& fields) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* text = new QLabel(intro);
    text->setWordWrap(true);
    theme::setTextStyle(text, theme::TextStyle::Muted);
    layout->addWidget(text);
    for (QWidget* field : fields) layout->addWidget(field);
    layout->addStretch(1);
    return page;
}

}  // namespace

// Page order here sets both the list rows and the stack indices built by window(), which must stay
// equal.
QList<Page> pages() {
    return {{QStringLiteral("Élèves (2 000)"), pupilsPage},
            {QStringLiteral("Paiements"), paymentsPage},
            {QStringLiteral("Journal (18 000)"), journalPage},
            {QStringLiteral("Notes et passage"), editorsPage},
            {QStringLiteral("Cartes"), cardsPage},
            {QStringLiteral("Tableau de bord"), dashboardPage},
            {QStringLiteral("Contrôles"), controlsPage},
            {QStringLiteral("Dialogues"), dialogsPage}};
}

// These names must match the strings tested in openDialog(); any other name makes it return
// nullptr.
QStringList dialogNames() {
    return {QStringLiteral("calendrier"), QStringLiteral("liste"), QStringLiteral("choix"), QStringLiteral("assistant"),
            QStringLiteral("confirmation")};
}

// Opens the dialog named by `name` over `parent` and returns it; every result callback ignores its
// result.
ModalDialog* openDialog(const QString& name, QWidget* parent) {
    // The initial date lies inside the allowed range from first to last.
    if (name == QStringLiteral("calendrier"))
        return DatePickerDialog::pick(
            parent, {.initial = QDate(2026, 3, 14), .first = QDate(2020, 1, 1), .last = QDate(2026, 3, 20)},
            [](const QDate&) {});
    if (name == QStringLiteral("liste")) {
        QList<ChoiceListDialog::Entry> entries;
        // Each entry's value is the class name itself.
        for (const QString& c : kClasses) entries.append({c, c});
        return ChoiceListDialog::choose(
            parent,
            {.title = QStringLiteral("Copier l'emploi du temps de…"),
             .entries = entries,
             .note = QStringLiteral("Les horaires, salles et enseignants sont repris. Les matières "
                                    "devront être réattribuées.")},
            [](const QVariant&) {});
    }
    // Two choices, each with an id, a label, a button variant and an icon, plus a "Rien" label for
    // choosing none.
    if (name == QStringLiteral("choix"))
        return ActionChoiceDialog::ask(
            parent,
            {.title = QStringLiteral("Paiement enregistré — reçu REC-2026-0042"),
             .text = QStringLiteral("Que souhaitez-vous faire ?"),
             .noneLabel = QStringLiteral("Rien"),
             .choices = {{QStringLiteral("whatsapp"), QStringLiteral("Confirmer par WhatsApp"),
                          theme::ButtonVariant::Outlined, icon(u"info")},
                         {QStringLiteral("print"), QStringLiteral("Imprimer le reçu"), theme::ButtonVariant::Primary,
                          icon(u"copy")}}},
            [](const std::optional<QString>&) {});
    // The step dialog is built here directly: three steps, each page made by wizardPage().
    if (name == QStringLiteral("assistant")) {
        auto* wizard = new StepDialog(parent, QStringLiteral("Inscription d'un élève"));
        auto* guardians = new QWidget;
        auto* guardianLayout = new QVBoxLayout(guardians);
        guardianLayout->setContentsMargins(0, 0, 0, 0);
        guardianLayout->addWidget(new SearchField(QStringLiteral("Rechercher par nom ou téléphone...")));
        // Six guardian strips; the second uses the info tone and each phone number ends with its
        // index.
        for (int i = 0; i < 6; ++i) {
            auto* card = new InfoStrip(i == 1 ? InfoStrip::Tone::Info : InfoStrip::Tone::Neutral,
                                       QStringLiteral("Mamadou Diop\nPère  •  77 123 45 6%1").arg(i));
            guardianLayout->addWidget(card);
        }
        wizard->addStep(
            QStringLiteral("Tuteur légal"),
            wizardPage(QStringLiteral("Si un frère ou une sœur est déjà inscrit, sélectionnez le tuteur existant pour "
                                      "regrouper la famille."),
                       {guardians, button(QStringLiteral("Créer un nouveau tuteur"))}));
        auto* birth = new DateField(QStringLiteral("Choisir une date"));
        birth->setRange(QDate(1990, 1, 1), QDate::currentDate());
        wizard->addStep(QStringLiteral("État civil de l'élève"),
                        wizardPage(QString(), {new InputField(QStringLiteral("Prénom"), QStringLiteral("Ex : Awa")),
                                               new InputField(QStringLiteral("Nom"), QStringLiteral("Ex : Diop")),
                                               new LabeledControl(QStringLiteral("Date de naissance"), birth),
                                               new QCheckBox(QStringLiteral("Élève redoublant"))}));
        auto* classChoice = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
        classChoice->setPlaceholder(QStringLiteral("Choisir une classe"));
        classChoice->addEntry(QStringLiteral("Choisir une classe"), QVariant());
        for (const QString& c : kClasses) classChoice->addEntry(c, c);
        auto* discount = new InputField(QStringLiteral("Remise boursier (%)"), QStringLiteral("0"));
        DigitsValidator::attach(discount->lineEdit());
        wizard->addStep(QStringLiteral("Scolarité"),
                        wizardPage(QString(), {new LabeledControl(QStringLiteral("Classe"), classChoice), discount}));
        // Starts at the first step before the check and the opening are set.
        wizard->setCurrentStep(0);
        // The check returns a message for step 0 on every call and nothing for any other step.
        wizard->setStepCheck([](int step) -> std::optional<QString> {
            if (step == 0) return QStringLiteral("Sélectionnez un tuteur ou créez-en un");
            return std::nullopt;
        });
        // Opened after all steps are added; the result callback ignores the result.
        wizard->openFor(parent, [](const DialogResult&) {});
        return wizard;
    }
    if (name == QStringLiteral("confirmation"))
        return ConfirmDialog::ask(
            parent,
            {.title = QStringLiteral("Remplacer le code"),
             .text = QStringLiteral("Le code actuel de Mamadou Diop sera retiré et ne fonctionnera plus. "
                                    "Un nouveau code sera émis."),
             .confirmLabel = QStringLiteral("Remplacer")},
            [](bool) {});
    // Reached for any name not listed by dialogNames().
    return nullptr;
}

// Builds the gallery window: a fixed-width page list on the left, a stack of every built page on
// the right.
QWidget* window() {
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("kitGallery"));
    window->setWindowTitle(QStringLiteral("Le Tavelune — contrôles partagés"));
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("galleryPages"));
    list->setFixedWidth(200);
    auto* stack = new QStackedWidget;
    // Every page is built here, at once, so creating the window already fills the 2000-pupil
    // tables and the 18 000-payment journal.
    for (const Page& page : pages()) {
        list->addItem(page.name);
        stack->addWidget(page.build());
    }
    // Row and stack index line up because both are filled in the same loop in pages() order.
    QObject::connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    // Made after the connection so the change to row 0 also reaches the stack.
    list->setCurrentRow(0);
    layout->addWidget(list);
    // The stretch factor 1 gives all spare width to the stack, beside the 200-pixel list.
    layout->addWidget(stack, 1);
    return window;
}

}  // namespace tav::gallery
