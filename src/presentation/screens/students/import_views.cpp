/*
 * Builds the four bodies of the import dialog from small local helpers that make labels, pictures,
 * rounded boxes and frameless scroll areas. The start view is a fixed page built once, and the
 * progress view only moves its bar and counter. The review view stacks a failure page (index 0)
 * and a lines page (index 1), and setResult picks one for each result. The summary view builds new
 * scroll content for each new summary: prepare() makes the fixed lines ahead of time, and
 * setSummary() fills in the figures and inserts the optional lines before the closing stretch.
 */
#include "presentation/screens/students/import_views.h"

#include "presentation/screens/students/import_rows_list.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/rounded_panel.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// A rounded box of one colour holding a layout, as tall as its content.
RoundedPanel* box(const QColor& background, QWidget* parent) {
    auto* panel = new RoundedPanel(background, parent);
    // Maximum vertical policy keeps the panel at its size hint, so a layout stretch takes any
    // spare height instead of the box.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return panel;
}

void setColour(QLabel* l, const QColor& colour) {
    // Only WindowText changes in the label's own palette copy, the role a QLabel draws its text
    // with; the other roles keep what the style gave.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
}

QLabel* label(const QString& text, theme::TextStyle style, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    // Plain text, so a file name or error message holding '<' or '&' is shown as typed instead of
    // being read as rich text.
    l->setTextFormat(Qt::PlainText);
    theme::setTextStyle(l, style);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QLabel* picture(const QPixmap& pixmap, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setPixmap(pixmap);
    // The fixed size is the pixmap's logical size: a pixmap 80 pixels wide made at a device pixel
    // ratio of 2 takes 40 units, so high-density icons are not drawn twice as large.
    l->setFixedSize(pixmap.deviceIndependentSize().toSize());
    return l;
}

// A scroll area without frame over a white page, for the views that may grow past the dialog.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Resizable content follows the viewport's width, and with the horizontal bar off,
    // word-wrapped labels wrap instead of making the page scroll sideways.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // Neither the content nor the viewport paints a fill, so the page behind the area shows
    // through both.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QVBoxLayout* filling(QWidget* widget) {
    // No margins and no spacing, so the one widget added fills its host edge to edge.
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

QWidget* makeImportStartView(QWidget* parent) {
    // Made without a parent: setWidget in scrolling() later reparents it into the area.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 4, 8, 4);
    layout->setSpacing(16);

    auto* help = box(theme::skyBackground, content);
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(16, 14, 16, 14);
    helpLayout->setSpacing(6);
    helpLayout->addWidget(label(QStringLiteral("Comment préparer votre fichier"), theme::TextStyle::Heading, help));
    QLabel* helpText = label(QStringLiteral("La première ligne doit contenir les noms de colonnes. L'ordre n'a pas "
                                            "d'importance, et les colonnes supplémentaires sont ignorées."),
                             theme::TextStyle::Body, help);
    helpText->setWordWrap(true);
    helpLayout->addWidget(helpText);
    layout->addWidget(help);

    layout->addWidget(label(QStringLiteral("Colonnes reconnues"), theme::TextStyle::Heading, content));
    struct Column {
        const char* name;
        const char* note;
    };
    static const Column columns[] = {
        {"Nom", "Obligatoire"},
        {"Prénom", "Recommandé"},
        {"Sexe", "M ou F — masculin par défaut"},
        {"Date de naissance", "jj/mm/aaaa"},
        {"Lieu de naissance", ""},
        {"Classe", "Doit correspondre à une classe existante"},
        {"Nom parent", "Crée ou retrouve le tuteur"},
        {"Téléphone", "Sert à regrouper les fratries"},
    };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // The column minimum and each name's fixed width are both 170, so every note starts at the
    // same x whatever the name's length.
    grid->setColumnMinimumWidth(0, 170);
    int r = 0;
    for (const Column& c : columns) {
        QLabel* name = label(QString::fromUtf8(c.name), theme::TextStyle::Body, content);
        name->setFixedWidth(170);
        // Only the first row, the one column marked as required, is drawn in the emphasis font.
        if (r == 0) name->setFont(theme::font(theme::TextStyle::Emphasis));
        grid->addWidget(name, r, 0);
        grid->addWidget(label(QString::fromUtf8(c.note), theme::TextStyle::Muted, content), r, 1);
        ++r;
    }
    // Column 1 takes all spare width, so the names column stays at 170.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* family = box(theme::pageBackground, content);
    auto* familyLayout = new QHBoxLayout(family);
    familyLayout->setContentsMargins(16, 12, 16, 12);
    familyLayout->setSpacing(12);
    familyLayout->addWidget(
        picture(theme::iconPixmap(u"pupils", theme::muted, 20, content->devicePixelRatioF()), family), 0, Qt::AlignTop);
    QLabel* familyText = label(QStringLiteral("Deux élèves ayant le même numéro de téléphone sont automatiquement "
                                              "rattachés au même tuteur."),
                               theme::TextStyle::Muted, family);
    familyText->setWordWrap(true);
    familyLayout->addWidget(familyText, 1);
    layout->addWidget(family);
    // The closing stretch keeps the blocks at the top when the dialog is taller than the content.
    layout->addStretch(1);

    QScrollArea* area = scrolling(content, parent);
    area->setObjectName(QStringLiteral("importStartView"));
    return area;
}

ImportProgressView::ImportProgressView(QWidget* parent)
    : QWidget(parent), m_bar(new ThinProgressBar(7, this)), m_label(label(QString(), theme::TextStyle::Muted, this)) {
    setObjectName(QStringLiteral("importProgressView"));
    m_bar->setObjectName(QStringLiteral("importProgressBar"));
    m_bar->setFixedWidth(300);
    m_label->setObjectName(QStringLiteral("importProgressLabel"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void ImportProgressView::setProgress(int done, int total) {
    // A zero or negative total gives an empty bar instead of dividing by zero; 12 of 300 gives
    // 0.04. The label shows the raw figures either way, e.g. "0 / 0 élèves importés".
    m_bar->setRatio(total > 0 ? double(done) / double(total) : 0);
    m_label->setText(QStringLiteral("%1 / %2 élèves importés").arg(done).arg(total));
}

ImportReviewView::ImportReviewView(QWidget* parent)
    : QWidget(parent),
      m_pages(new QStackedWidget(this)),
      m_failure(new QWidget(m_pages)),
      m_fileErrors(label(QString(), theme::TextStyle::Body, m_failure, QStringLiteral("importFileErrors"))),
      m_fileName(nullptr),
      m_lineCount(nullptr),
      m_ready(nullptr),
      m_inError(nullptr),
      m_unknown(nullptr),
      m_rows(nullptr) {
    setObjectName(QStringLiteral("importReviewView"));
    // The stack fills the whole view. The failure page is added first and the lines page second,
    // and setResult relies on these indexes.
    filling(this)->addWidget(m_pages);

    // The file could not be read: its error, centred.
    auto* failureLayout = new QVBoxLayout(m_failure);
    // One part of stretch above and two below place the error block above the vertical centre.
    failureLayout->addStretch(1);
    failureLayout->addWidget(picture(theme::iconPixmap(u"error", theme::error, 40, devicePixelRatioF()), m_failure), 0,
                             Qt::AlignHCenter);
    failureLayout->addSpacing(8);
    failureLayout->addWidget(label(QStringLiteral("Le fichier n'a pas pu être lu"), theme::TextStyle::Title, m_failure),
                             0, Qt::AlignHCenter);
    m_fileErrors->setWordWrap(true);
    m_fileErrors->setAlignment(Qt::AlignHCenter);
    // The errors can be selected with the mouse, so they can be copied.
    m_fileErrors->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setColour(m_fileErrors, theme::muted);
    failureLayout->addWidget(m_fileErrors);
    failureLayout->addStretch(2);
    m_pages->addWidget(m_failure);

    // The lines read.
    auto* lines = new QWidget(m_pages);
    auto* linesLayout = filling(lines);
    linesLayout->setSpacing(10);
    auto* strip = box(theme::pageBackground, lines);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(14, 10, 14, 10);
    stripLayout->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_fileName = label(QString(), theme::TextStyle::Body, strip, QStringLiteral("importFileName"));
    m_fileName->setFont(theme::font(theme::TextStyle::Emphasis));
    m_fileName->setMinimumWidth(120);
    // An ignored width with a 120 minimum lets a long file name be cut instead of widening the
    // strip; setResult puts the full name in the tooltip.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_lineCount = label(QString(), theme::TextStyle::Caption, strip, QStringLiteral("importLineCount"));
    names->addWidget(m_fileName);
    names->addWidget(m_lineCount);
    // Stretch 1 on the name column pushes both pills to the right end of the strip.
    stripLayout->addLayout(names, 1);
    m_ready = new Pill(QString(), Pill::Tone::Blue, strip);
    m_ready->setObjectName(QStringLiteral("importReadyPill"));
    m_inError = new Pill(QString(), Pill::Tone::Red, strip);
    m_inError->setObjectName(QStringLiteral("importErrorPill"));
    stripLayout->addWidget(m_ready, 0, Qt::AlignVCenter);
    stripLayout->addWidget(m_inError, 0, Qt::AlignVCenter);
    linesLayout->addWidget(strip);

    auto* unknown = new InfoStrip(InfoStrip::Tone::Warning, QString(), lines);
    unknown->setObjectName(QStringLiteral("importUnknownClasses"));
    m_unknown = unknown;
    linesLayout->addWidget(unknown);

    m_rows = new ImportRowsList(lines);
    // The list takes all the height left under the strip and the warning.
    linesLayout->addWidget(m_rows, 1);
    m_pages->addWidget(lines);
}

void ImportReviewView::setResult(const ImportResult& result, const QString& fileName, std::vector<ImportRow> listed) {
    // Any file error wins over the rows: the failure page shows every message, one per line, and
    // the list is emptied so no rows from an earlier file stay behind.
    if (!result.errors.isEmpty()) {
        m_fileErrors->setText(result.errors.join(QLatin1Char('\n')));
        m_pages->setCurrentWidget(m_failure);
        m_rows->setRows({});
        return;
    }
    m_fileName->setText(fileName);
    m_fileName->setToolTip(fileName);
    m_lineCount->setText(QString::number(result.rows.size()) + QStringLiteral(" lignes lues"));
    m_ready->setText(QString::number(result.validCount()) + QStringLiteral(" prêts"));
    m_inError->setText(QString::number(result.errorCount()) + QStringLiteral(" en erreur"));
    // The error pill shows only when at least one row is in error; the ready pill always shows,
    // even at 0.
    m_inError->setVisible(result.errorCount() > 0);
    // m_unknown is only ever assigned the InfoStrip made in the constructor, which is the type
    // this cast takes it for.
    auto* unknown = static_cast<InfoStrip*>(m_unknown);
    unknown->setText(QStringLiteral("Classes inconnues : ") + result.unknownClassNames.join(QStringLiteral(", ")) +
                     QStringLiteral(". Ces élèves seront importés sans classe."));
    // The text is built even when there is no unknown class, but the strip is then hidden.
    unknown->setVisible(!result.unknownClassNames.isEmpty());
    m_rows->setRows(std::move(listed));
    // Index 1 is the lines page, the second page added in the constructor.
    m_pages->setCurrentIndex(1);
}

ImportSummaryView::ImportSummaryView(QWidget* parent) : QWidget(parent), m_area(new QScrollArea(this)) {
    setObjectName(QStringLiteral("importSummaryView"));
    // The area starts empty; its content is made only by prepare(), whether called directly or
    // from setSummary().
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->setAutoFillBackground(false);
    filling(this)->addWidget(m_area);
}

QLabel* ImportSummaryView::addLine(int at, const QString& text, const QColor& colour, const QString& name) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Both labels are made on m_content, so prepare() must have built it first.
    QLabel* caption = label(text, theme::TextStyle::Body, m_content);
    caption->setFixedWidth(240);
    QLabel* value = label(QString(), theme::TextStyle::Body, m_content, name);
    value->setFont(theme::font(theme::TextStyle::Figure));
    setColour(value, colour);
    // Stretches on both sides around a 240-wide caption centre the caption-and-figure pair,
    // keeping every line's figures in one column.
    row->addStretch(1);
    row->addWidget(caption);
    row->addWidget(value);
    row->addStretch(1);
    m_lines->insertLayout(at, row);
    // The number's own width, so that the lines keep one column whatever their digits.
    value->setMinimumWidth(60);
    return value;
}

void ImportSummaryView::prepare() {
    // Content that has been made but has shown no summary yet is reused as it is; with no content,
    // or with content already filled, a new one is built.
    if (m_content && !m_filled) return;
    // The content is made in its place: a widget moved into another is styled again with all it holds.
    delete m_area->takeWidget();
    m_filled = false;
    m_content = new QWidget(m_area->viewport());
    m_lines = new QVBoxLayout(m_content);
    m_lines->setContentsMargins(0, 8, 8, 8);
    m_lines->setSpacing(8);
    m_lines->addWidget(picture(theme::iconPixmap(u"check", theme::primary, 40, devicePixelRatioF()), m_content), 0,
                       Qt::AlignHCenter);
    m_lines->addWidget(label(QStringLiteral("Import terminé"), theme::TextStyle::Title, m_content), 0,
                       Qt::AlignHCenter);
    m_lines->addSpacing(12);
    m_lines->addStretch(1);
    // end is the index of the closing stretch: with the icon, the title, the spacing and the
    // stretch, count is 4 and end is 3. Inserting at 3, then 4, then 5 places the three lines in
    // order and leaves the stretch last, at index 6.
    const int end = m_lines->count() - 1;
    m_created = addLine(end, QStringLiteral("Élèves créés"), theme::primary, QStringLiteral("importCreatedCount"));
    m_parentsCreated =
        addLine(end + 1, QStringLiteral("Tuteurs créés"), theme::ink, QStringLiteral("importParentsCreatedCount"));
    m_parentsLinked = addLine(end + 2, QStringLiteral("Tuteurs réutilisés (fratries)"), theme::sky,
                              QStringLiteral("importParentsLinkedCount"));
    // The content goes into the area before being polished, so it is styled where it will be
    // shown.
    m_area->setWidget(m_content);
    m_content->setAutoFillBackground(false);
    // Polishing now puts the styling cost here instead of when the summary arrives.
    m_content->ensurePolished();
}

void ImportSummaryView::setSummary(const ImportSummary& summary) {
    prepare();
    // Marked as filled after prepare(), so the next summary or prepare() call builds new content
    // instead of adding to this one.
    m_filled = true;
    m_created->setText(QString::number(summary.imported));
    m_parentsCreated->setText(QString::number(summary.parentsCreated));
    m_parentsLinked->setText(QString::number(summary.parentsLinked));
    // What only some runs have goes before the closing stretch.
    if (summary.skipped > 0) {
        // count() - 1 is the closing stretch, so each optional line goes just before it, after the
        // lines already there.
        addLine(m_lines->count() - 1, QStringLiteral("Lignes ignorées"), theme::error,
                QStringLiteral("importSkippedCount"))
            ->setText(QString::number(summary.skipped));
    }
    if (!summary.errors.isEmpty()) {
        // Each insertion at count() - 1 lands before the stretch, so the spacing, the heading and
        // the failure list follow one another in that order.
        m_lines->insertSpacing(m_lines->count() - 1, 12);
        m_lines->insertWidget(m_lines->count() - 1,
                              label(QStringLiteral("Détail des échecs"), theme::TextStyle::Heading, m_content));
        QLabel* failures = label(summary.errors.join(QLatin1Char('\n')), theme::TextStyle::Body, m_content,
                                 QStringLiteral("importFailures"));
        failures->setWordWrap(true);
        failures->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setColour(failures, theme::error);
        m_lines->insertWidget(m_lines->count() - 1, failures);
    }
}

}  // namespace tav

#include "moc_import_views.cpp"
