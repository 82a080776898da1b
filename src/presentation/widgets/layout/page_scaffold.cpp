#include "presentation/widgets/layout/page_scaffold.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kMargin = 24;

// The white bar with its rule along the bottom.
class TopBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme::surface);
        painter.setPen(theme::border);
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
};

// Keeps the body at most `maxWidth` wide, centred in the width it is given.
class CentredColumn : public QWidget {
public:
    explicit CentredColumn(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this)) {
        m_layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        m_layout->setSpacing(0);
    }

    // Put in once the column stands where it stays: moving a built body again would make Qt walk its
    // whole tree once more (style, fonts, palettes).
    void setBody(QWidget* body, int maxWidth) {
        // The stretches take only what the body leaves beyond its maximum width.
        m_layout->addStretch(0);
        m_layout->addWidget(body, 1);
        m_layout->addStretch(0);
        if (maxWidth > 0) body->setMaximumWidth(maxWidth);
    }

private:
    QHBoxLayout* m_layout;
};

}  // namespace

// The bar's row: the heading at the left, the tools after it, the actions at the right end, all on one
// line when they fit. Otherwise the tools go to lines of their own under it, then the actions too.
class PageBarLayout : public QLayout {
public:
    PageBarLayout() = default;
    ~PageBarLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void setHeading(QWidget* heading) {
        addChildWidget(heading);
        delete m_heading;
        m_heading = new QWidgetItem(heading);
        invalidate();
    }
    void addTool(QWidget* tool) {
        addChildWidget(tool);
        m_tools << new QWidgetItem(tool);
        invalidate();
    }
    void addBarAction(QWidget* action) {
        addChildWidget(action);
        m_actions << new QWidgetItem(action);
        invalidate();
    }

    void addItem(QLayoutItem* item) override {
        m_tools << item;
        invalidate();
    }
    int count() const override { return (m_heading ? 1 : 0) + int(m_tools.size() + m_actions.size()); }
    QLayoutItem* itemAt(int index) const override {
        if (m_heading) {
            if (index == 0) return m_heading;
            --index;
        }
        if (index >= 0 && index < m_tools.size()) return m_tools[index];
        index -= int(m_tools.size());
        return index >= 0 && index < m_actions.size() ? m_actions[index] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        QLayoutItem* item = itemAt(index);
        if (!item) return nullptr;
        if (item == m_heading)
            m_heading = nullptr;
        else if (!m_tools.removeOne(item))
            m_actions.removeOne(item);
        invalidate();
        return item;
    }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        const QList<QLayoutItem*> tools = shown(m_tools);
        const QList<QLayoutItem*> actions = shown(m_actions);
        int height = m_heading ? sizeOf(m_heading).height() : 0;
        for (const QLayoutItem* item : tools + actions) height = qMax(height, sizeOf(item).height());
        return {oneLineWidth(tools, actions) + margins.left() + margins.right(),
                height + margins.top() + margins.bottom()};
    }
    QSize minimumSize() const override {
        // Narrower than its row, the bar takes more lines: only its widest item bounds it.
        const QMargins margins = contentsMargins();
        int width = 0;
        for (int i = 0; i < count(); ++i)
            if (!itemAt(i)->isEmpty()) width = qMax(width, itemAt(i)->minimumSize().width());
        return {width + margins.left() + margins.right(), sizeHint().height()};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    static constexpr int kAfterHeading = 24;
    static constexpr int kBeforeActions = 16;
    static constexpr int kToolGap = 12;
    static constexpr int kActionGap = 10;
    static constexpr int kLineGap = 12;

    static QList<QLayoutItem*> shown(const QList<QLayoutItem*>& items) {
        QList<QLayoutItem*> visible;
        for (QLayoutItem* item : items)
            if (!item->isEmpty()) visible << item;
        return visible;
    }
    static QSize sizeOf(const QLayoutItem* item) {
        return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
    }
    static int widthOf(const QList<QLayoutItem*>& items, int gap) {
        int width = 0;
        for (const QLayoutItem* item : items) width += sizeOf(item).width();
        return items.isEmpty() ? 0 : width + gap * int(items.size() - 1);
    }
    int oneLineWidth(const QList<QLayoutItem*>& tools, const QList<QLayoutItem*>& actions) const {
        int width = m_heading ? sizeOf(m_heading).width() : 0;
        if (!tools.isEmpty()) width += kAfterHeading + widthOf(tools, kToolGap);
        if (!actions.isEmpty()) width += kBeforeActions + widthOf(actions, kActionGap);
        return width;
    }

    static int heightOf(const QList<QLayoutItem*>& items) {
        int height = 0;
        for (const QLayoutItem* item : items) height = qMax(height, sizeOf(item).height());
        return height;
    }
    // Puts `items` side by side from `x`, each centred in a line of `lineHeight` at `y`.
    static void put(const QList<QLayoutItem*>& items, int x, int y, int lineHeight, int gap) {
        for (QLayoutItem* item : items) {
            const QSize size = sizeOf(item);
            item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
            x += size.width() + gap;
        }
    }
    // Puts `items` on as many lines of `area`'s width as they need from `y`, at the left or the right;
    // gives the bottom of the last line.
    static int flow(const QList<QLayoutItem*>& items, const QRect& area, int y, int gap, bool right, bool apply) {
        QList<QLayoutItem*> line;
        const auto close = [&] {
            const int height = heightOf(line);
            if (apply) put(line, right ? area.right() + 1 - widthOf(line, gap) : area.left(), y, height, gap);
            y += height + kLineGap;
            line.clear();
        };
        for (QLayoutItem* item : items) {
            if (!line.isEmpty() && widthOf(line, gap) + gap + sizeOf(item).width() > area.width()) close();
            line << item;
        }
        if (!line.isEmpty()) close();
        return y - kLineGap;
    }

    int arrange(const QRect& rect, bool apply) const {
        const QMargins margins = contentsMargins();
        const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
        const QList<QLayoutItem*> tools = shown(m_tools);
        const QList<QLayoutItem*> actions = shown(m_actions);
        const QList<QLayoutItem*> heading =
            m_heading && !m_heading->isEmpty() ? QList<QLayoutItem*>{m_heading} : QList<QLayoutItem*>{};
        const int headingWidth = widthOf(heading, 0);
        const int actionsWidth = widthOf(actions, kActionGap);
        const int actionsX = area.right() + 1 - actionsWidth;
        int bottom = area.top();
        if (oneLineWidth(tools, actions) <= area.width()) {
            // One line: the heading and the tools at the left, the actions at the right end.
            const int height = qMax(heightOf(heading), qMax(heightOf(tools), heightOf(actions)));
            if (apply) {
                put(heading, area.left(), area.top(), height, 0);
                put(tools, area.left() + headingWidth + kAfterHeading, area.top(), height, kToolGap);
                put(actions, actionsX, area.top(), height, kActionGap);
            }
            return height + margins.top() + margins.bottom();
        }
        if (headingWidth + kBeforeActions + actionsWidth <= area.width()) {
            // The actions stay beside the heading; the tools take the lines below.
            const int height = qMax(heightOf(heading), heightOf(actions));
            if (apply) {
                put(heading, area.left(), area.top(), height, 0);
                put(actions, actionsX, area.top(), height, kActionGap);
            }
            bottom = area.top() + height;
        } else {
            bottom = heading.isEmpty() ? area.top() : flow(heading, area, area.top(), 0, false, apply);
            if (!actions.isEmpty()) bottom = flow(actions, area, bottom + kLineGap, kActionGap, true, apply);
        }
        if (!tools.isEmpty()) bottom = flow(tools, area, bottom + kLineGap, kToolGap, false, apply);
        return bottom - area.top() + margins.top() + margins.bottom();
    }

    QLayoutItem* m_heading = nullptr;
    QList<QLayoutItem*> m_tools;
    QList<QLayoutItem*> m_actions;
};

PageScaffold::PageScaffold(const QString& title, QWidget* parent)
    : QWidget(parent), m_row(new PageBarLayout), m_barLayout(new QVBoxLayout), m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("pageScaffold"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, theme::pageBackground);
    setPalette(page);

    // Each part is made in its final parent: a widget moved to another parent is styled again.
    m_bar = new TopBar(this);
    m_barRow = new QWidget(m_bar);
    auto* heading = new QWidget(m_barRow);
    m_title = new QLabel(title, heading);
    m_subtitle = new QLabel(heading);
    m_bar->setObjectName(QStringLiteral("pageTopBar"));
    m_barRow->setObjectName(QStringLiteral("pageTopBarRow"));
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_title, theme::TextStyle::PageTitle);
    theme::setTextStyle(m_subtitle, theme::TextStyle::Muted);
    m_subtitle->hide();

    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(2);
    headingLayout->addWidget(m_title);
    headingLayout->addWidget(m_subtitle);

    m_row->setContentsMargins(kMargin, 14, kMargin, 14);
    m_barRow->setLayout(m_row);
    m_row->setHeading(heading);

    m_barLayout->setContentsMargins(0, 0, 0, 1);
    m_barLayout->setSpacing(0);
    m_barLayout->addWidget(m_barRow);
    m_bar->setLayout(m_barLayout);
    // As tall as its lines at the width it is given (the box layout asks the row's height for that width).
    m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addStretch(1);
}

void PageScaffold::setTitle(const QString& title) {
    m_title->setText(title);
}

void PageScaffold::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void PageScaffold::addTool(QWidget* tool) {
    m_row->addTool(tool);
}

void PageScaffold::addAction(QWidget* action) {
    m_row->addBarAction(action);
}

void PageScaffold::setBarBottom(QWidget* widget) {
    widget->setParent(m_bar);
    m_barLayout->addWidget(widget);
}

void PageScaffold::setBody(QWidget* body, Body mode, int maxWidth) {
    if (m_bodyHost) {
        m_layout->removeWidget(m_bodyHost);
        delete m_bodyHost;
        m_scroll = nullptr;
    }
    // The stretch that holds the place of a missing body goes once a body comes.
    if (QLayoutItem* last = m_layout->itemAt(m_layout->count() - 1); last && last->spacerItem())
        delete m_layout->takeAt(m_layout->count() - 1);
    m_body = body;
    CentredColumn* column = nullptr;
    if (mode == Body::Scroll) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("pageBody"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page keeps its place as what it holds reloads, and its end as rows come at its end.
        lists::keepPlace(m_scroll);
        column = new CentredColumn(m_scroll->viewport());
        m_scroll->setWidget(column);
        // The grey page shows through: the scroll area fills its viewport and the column it holds.
        m_scroll->viewport()->setAutoFillBackground(false);
        column->setAutoFillBackground(false);
        m_bodyHost = m_scroll;
    } else {
        column = new CentredColumn(this);
        m_bodyHost = column;
    }
    column->setBody(body, maxWidth);
    m_layout->addWidget(m_bodyHost, 1);
}

}  // namespace tav

#include "moc_page_scaffold.cpp"
