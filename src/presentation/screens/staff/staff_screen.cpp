/*
 * Builds the page's tools, the add button and a stack holding the empty state and the card grid,
 * then runs refresh. The watcher also runs refresh whenever the current user, the staff list or
 * the payroll changes. refresh filters the members through staffMatches into m_shown and hands
 * their ids to the grid, whose callbacks make or update one StaffCard per id. The search and the
 * post filter store their value, refresh and scroll back to the top. Writes go through the form
 * dialog or the confirm dialog, and each is followed by refresh::staff on success.
 */
#include "presentation/screens/staff/staff_screen.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/staff/staff_card.h"
#include "presentation/screens/staff/staff_filter.h"
#include "presentation/screens/staff/teacher_form_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tav {
namespace {

// Cards of 340 at 1366 pixels, three across. The grid takes the fewest columns whose cards are no wider than
// kWidest: three stay across while each keeps kNarrowestOfThree, where a phone and the "Compte actif" badge
// still stand side by side; narrower (down to the smallest window), two cards share the width, so that names
// and phones show whole rather than cut.
constexpr int kCardGap = 16;
constexpr int kNarrowestOfThree = 300;
// (3 × 300 + 16) / 2 = 458, and two cards of 458 plus one gap make 932, the same width as three
// cards of 300 plus two gaps.
constexpr int kWidest = (3 * kNarrowestOfThree + kCardGap) / 2;

}  // namespace

StaffScreen::StaffScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("staffScreen"));
    m_page = new PageScaffold(QStringLiteral("Personnel"), this);

    m_searchField = new SearchField(QStringLiteral("Nom, téléphone, spécialité..."), 240);
    m_searchField->setObjectName(QStringLiteral("staffSearch"));
    m_searchField->setToolTip(QStringLiteral("Nom, téléphone, spécialité..."));
    // A narrowed list starts at its first match, not where the longer one was scrolled to.
    const auto toTop = [this] {
        // When scrollArea() gives null, nothing is scrolled.
        if (QScrollArea* page = m_page->scrollArea()) page->verticalScrollBar()->setValue(0);
    };
    // The text is stored before refresh, since refresh filters with m_search.
    connect(m_searchField, &QLineEdit::textChanged, this, [this, toTop](const QString& text) {
        m_search = text;
        refresh();
        toTop();
    });
    m_page->addTool(m_searchField);

    m_postFilter = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
    m_postFilter->setObjectName(QStringLiteral("postFilter"));
    m_postFilter->setPlaceholder(QStringLiteral("Tous les postes"));
    m_postFilter->addEntry(QStringLiteral("Tous les postes"), QVariant());
    for (const StaffRole role : StaffRoleX::values())
        m_postFilter->addEntry(StaffRoleX::displayName(role), StaffRoleX::index(role));
    connect(m_postFilter, &ChoiceCombo::valueChosen, this, [this, toTop](const QVariant& value) {
        // An invalid QVariant is the "Tous les postes" entry and clears the filter. Any other
        // value is the role's index into StaffRoleX::values().
        m_post = value.isValid() ? std::optional<StaffRole>(StaffRoleX::values().value(value.toInt())) : std::nullopt;
        refresh();
        toTop();
    });
    m_page->addTool(m_postFilter);

    m_add = new QPushButton(theme::icon(u"person-add", theme::surface), QStringLiteral("Ajouter"));
    m_add->setObjectName(QStringLiteral("addStaffButton"));
    m_add->setIconSize(QSize(18, 18));
    theme::setVariant(m_add, theme::ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_page->addAction(m_add);

    m_body = new QStackedWidget;
    m_empty = new EmptyState(theme::icon(u"badge", theme::hint, 48), QStringLiteral("Aucun membre du personnel"),
                             QStringLiteral("Enregistrez vos enseignants pour les affecter aux classes."));
    m_empty->setObjectName(QStringLiteral("staffEmptyState"));
    m_emptyAdd = m_empty->setAction(QStringLiteral("Ajouter un membre"), theme::icon(u"plus", theme::surface, 16));
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_body->addWidget(m_empty);

    m_grid = new CardGrid(kWidest, 196, nullptr, kCardGap);
    m_grid->setObjectName(QStringLiteral("staffGrid"));
    auto* gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_grid);
    gridLayout->addStretch(1);
    m_body->addWidget(gridPage);
    // Three cards of 340 (and their gaps) across: four would squeeze each card's lines at 1366 pixels.
    m_page->setBody(m_body, PageScaffold::Body::Scroll, 3 * 340 + 2 * kCardGap);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // The first refresh fills the screen and starts the watches.
    refresh();
}

QString StaffScreen::summaryLine(qsizetype members, qint64 payroll) {
    return QStringLiteral("%1 membre%2  ·  masse salariale %3 FCFA/mois")
        .arg(members)
        .arg(members >= 2 ? QStringLiteral("s") : QString())
        .arg(Formatters::montant(payroll));
}

// Each watch both reads a provider and subscribes to it, so a change in any of the three runs
// refresh again.
void StaffScreen::refresh() {
    const auto& user = m_watch.watch(currentUserProvider);
    // Only a signed-in directeur may edit; with no user, editing is off.
    m_canEdit = user && user->role == UserRole::directeur;
    const auto& staff = m_watch.watch(teacherListProvider);
    // A list not loaded yet, or one that failed, counts as empty and shows the empty state.
    m_staff = staff.hasValue() ? staff.value() : std::vector<TeacherModel>{};
    const auto& payroll = m_watch.watch(monthlyPayrollProvider);

    // The headcount covers every member in the list, not only those the search shows. An unloaded
    // payroll shows as 0.
    m_page->setSubtitle(summaryLine(qsizetype(m_staff.size()), payroll.hasValue() ? payroll.value() : 0));
    m_add->setVisible(m_canEdit);
    m_emptyAdd->setVisible(m_canEdit);

    // m_shown is rebuilt on each pass because the grid's callbacks may run later, as cards scroll
    // into view, and read members from it by id.
    QStringList keys;
    m_shown.clear();
    for (const TeacherModel& member : m_staff) {
        if (!staffMatches(member, m_search, m_post)) continue;
        keys << member.id;
        m_shown.insert(member.id, member);
    }
    // The grid makes cards as they come into view: what it calls reads the screen's own members.
    m_grid->sync(
        keys,
        [this](const QString& id) -> QWidget* {
            auto* card = new StaffCard(m_container, m_shown.value(id), m_canEdit, m_grid);
            connect(card, &StaffCard::editRequested, this, [this](const TeacherModel& m) { openForm(m); });
            connect(card, &StaffCard::withdrawRequested, this, &StaffScreen::confirmDeactivate);
            return card;
        },
        [this](QWidget* card, const QString& id) {
            // A reused card takes the present member and edit right, so a change of user role
            // reaches cards already made.
            static_cast<StaffCard*>(card)->setMember(m_shown.value(id), m_canEdit);
        });
    // Page 0 is the empty state and page 1 the grid. The empty state also shows when the search
    // matches no one.
    m_body->setCurrentIndex(keys.isEmpty() ? 0 : 1);
}

void StaffScreen::openForm(const std::optional<TeacherModel>& member) {
    // This guard also covers a card's edit signal: without the right, nothing opens. nullopt opens
    // the form for a new member.
    if (!m_canEdit) return;
    auto* form = new TeacherFormDialog(m_container, member, this);
    form->openFor(this, [this](const DialogResult& result) {
        // Only a true result reloads the staff lists; TeacherFormDialog::submit finishes with true
        // after a save.
        if (result.valueAs<bool>() == true) refresh::staff(m_container);
    });
}

void StaffScreen::confirmDeactivate(const TeacherModel& member) {
    if (!m_canEdit) return;
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Retirer ") + member.fullName(),
                        .text = QStringLiteral("Le membre n'apparaîtra plus dans les listes, mais les classes et "
                                               "bulletins gardent sa trace."),
                        .confirmLabel = QStringLiteral("Retirer"),
                        .destructive = true},
                       [this, id = member.id](bool yes) {
                           // The id is captured by value, so the answer does not depend on the
                           // card or member still existing.
                           if (!yes) return;
                           try {
                               m_container.read(teacherRepositoryProvider).deactivate(id);
                           } catch (...) {
                               // Any exception from the repository shows as an error bar and skips
                               // the refresh.
                               MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
                               return;
                           }
                           refresh::staff(m_container);
                       });
}

}  // namespace tav

#include "moc_staff_screen.cpp"
