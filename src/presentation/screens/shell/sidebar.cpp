#include "presentation/screens/shell/sidebar.h"

#include "presentation/providers/config_providers.h"
#include "presentation/screens/setup/hex_color.h"
#include "presentation/screens/shell/brand_mark.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/screens/shell/school_badge.h"
#include "presentation/screens/shell/user_footer.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/lists/row_focus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tav {
namespace {

const QString kProductName = QStringLiteral("Le Tavelune");
const QString kDefaultColour = QStringLiteral("#0069C7");

// A faint white line over the dark sidebar, painted: a style sheet of its own would style it apart.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 24));
    }
};

QWidget* divider(QWidget* parent) {
    return new Divider(parent);
}

QLabel* label(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setTextFormat(Qt::PlainText);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, colour);
    text->setPalette(palette);
    return text;
}

}  // namespace

Sidebar::Sidebar(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);

    // Header: the product.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 10, 16, 10);
    header->setSpacing(10);
    header->addWidget(new BrandMark(this));
    QLabel* product = label(theme::font(theme::TextStyle::Brand), Qt::white, this);
    product->setText(kProductName);
    header->addWidget(product, 1);

    // The school.
    m_badge = new SchoolBadge(this);
    m_schoolName = new ElidedLabel(this);
    m_schoolName->setObjectName(QStringLiteral("sidebarSchoolName"));
    m_schoolName->setFont(theme::font(theme::TextStyle::RowTitle));
    m_schoolName->setColour(Qt::white);
    m_year = label(theme::font(theme::TextStyle::Caption), theme::onDarkMuted, this);
    m_year->setObjectName(QStringLiteral("sidebarYear"));
    auto* schoolText = new QVBoxLayout;
    schoolText->setSpacing(2);
    schoolText->addStretch();
    schoolText->addWidget(m_schoolName);
    schoolText->addWidget(m_year);
    schoolText->addStretch();
    auto* school = new QHBoxLayout;
    school->setContentsMargins(16, 8, 16, 8);
    school->setSpacing(10);
    school->addWidget(m_badge);
    school->addLayout(schoolText, 1);

    // The sections, scrollable when the window is short; the school above and the footer below stay put.
    auto* listHolder = new QWidget;
    listHolder->setObjectName(QStringLiteral("sidebarSections"));
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(10, 4, 10, 4);
    m_list->setSpacing(1);
    m_list->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(listHolder);
    scroll->viewport()->setAutoFillBackground(false);
    listHolder->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 50); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));

    m_footer = new UserFooter(container, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(divider(this));
    layout->addLayout(school);
    layout->addWidget(scroll, 1);
    layout->addWidget(divider(this));
    layout->addWidget(m_footer);
    // One entry a line: Left and Right go to the one before or after, as Up and Down do.
    m_entryFocus = std::make_unique<RowFocus>(
        listHolder, RowFocus::Rows{.made = [this] { return QList<QWidget*>(m_entries.begin(), m_entries.end()); },
                                   .columns = [] { return 1; }});
    refresh();
}

Sidebar::~Sidebar() = default;

void Sidebar::refresh() {
    // Without settings (none yet, or not read yet) the sidebar shows the product instead of a school.
    const auto* loaded = m_watch.watch(schoolConfigProvider).valueOrNull();
    const SchoolConfigModel* config = loaded && *loaded ? &**loaded : nullptr;
    const QString name = config ? config->name : kProductName;
    m_schoolName->setText(name);
    m_year->setText(config ? config->academicYear : QString());
    m_year->setVisible(config != nullptr);
    m_badge->setSchool(name, hexToColor(config ? config->logo : kDefaultColour),
                       config && config->hasLogoImage() ? config->logoImage : std::nullopt);
}

void Sidebar::setSections(const QList<int>& visible, int selected) {
    if (visible != m_sections) {
        // Later: the entry that was clicked may be the one being replaced.
        for (NavEntry* entry : m_entries) {
            m_list->removeWidget(entry);
            entry->hide();
            entry->deleteLater();
        }
        m_entries.clear();
        m_sections = visible;
        const auto& items = navItems();
        for (const int section : visible) {
            if (section < 0 || section >= kSectionCount) continue;
            auto* entry = new NavEntry(section, items[size_t(section)]);
            connect(entry, &QAbstractButton::clicked, this, [this, entry, section] {
                // The sidebar's focus goes along with a click on another section: its ring never stays on a
                // section left, and the arrows go on from the one chosen.
                if (qobject_cast<NavEntry*>(QApplication::focusWidget()) && isAncestorOf(QApplication::focusWidget()) &&
                    !entry->hasFocus())
                    entry->setFocus(Qt::MouseFocusReason);
                emit sectionPicked(section);
            });
            m_list->insertWidget(m_list->count() - 1, entry);
            m_entries.push_back(entry);
        }
    }
    // The Tab stop: the entry the keyboard is on, else the selected one (the first without one).
    NavEntry* stop = nullptr;
    for (NavEntry* entry : m_entries) {
        entry->setSelected(entry->section() == selected);
        if (entry->hasFocus() || (!stop && entry->section() == selected)) stop = entry;
    }
    m_entryFocus->setCurrentRow(stop);
}

QStringList Sidebar::labels() const {
    QStringList labels;
    for (const NavEntry* entry : m_entries) labels.append(entry->text());
    return labels;
}

NavEntry* Sidebar::entry(int section) const {
    for (NavEntry* entry : m_entries)
        if (entry->section() == section) return entry;
    return nullptr;
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::darkBackground);
}

}  // namespace tav

#include "moc_sidebar.cpp"
