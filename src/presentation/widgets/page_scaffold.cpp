/*
 * Lays out a page. A white top bar holds one row with the title, an optional subtitle, tools on
 * the left and actions on the right; the row scrolls sideways when the window is too narrow.
 * Beneath it sits one body, either in a vertical scroll area or fixed, centred and capped in
 * width. fitBarHeight sizes the bar's scroll area to the row, plus the horizontal scroll bar only
 * when that bar is needed. It runs after each change to the row, on resize, and from the event
 * filter on the row and its scroll bar. Until setBody is called, a stretch fills the space under
 * the bar; each setBody call replaces the previous body.
 */
#include "presentation/widgets/page_scaffold.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tav {
namespace {

// The inner margin on the sides of the top-bar row and on every side of the body column.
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
    CentredColumn(QWidget* body, int maxWidth, QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        layout->setSpacing(0);
        // The stretches take only what the body leaves beyond its maximum width.
        layout->addStretch(0);
        layout->addWidget(body, 1);
        layout->addStretch(0);
        // A maxWidth of 0 or less leaves the body uncapped, so it fills the column.
        if (maxWidth > 0) body->setMaximumWidth(maxWidth);
    }
};

}  // namespace

// The row, labels and sublayouts are created without parents and are adopted when they are added
// to layouts below.
PageScaffold::PageScaffold(const QString& title, QWidget* parent)
    : QWidget(parent),
      m_barScroll(new QScrollArea(this)),
      m_barRow(new QWidget),
      m_title(new QLabel(title)),
      m_subtitle(new QLabel),
      m_tools(new QHBoxLayout),
      m_actions(new QHBoxLayout),
      m_barLayout(new QVBoxLayout),
      m_layout(new QVBoxLayout(this)),
      m_bar(new TopBar(this)) {
    setObjectName(QStringLiteral("pageScaffold"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, theme::pageBackground);
    setPalette(page);

    m_bar->setObjectName(QStringLiteral("pageTopBar"));
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_title, theme::TextStyle::PageTitle);
    theme::setTextStyle(m_subtitle, theme::TextStyle::Muted);
    m_subtitle->hide();

    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(2);
    heading->addWidget(m_title);
    heading->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(m_barRow);
    row->setContentsMargins(kMargin, 14, kMargin, 14);
    row->setSpacing(16);
    m_tools->setSpacing(12);
    m_actions->setSpacing(10);
    row->addLayout(heading);
    row->addSpacing(8);
    row->addLayout(m_tools);
    row->addStretch(1);
    row->addLayout(m_actions);

    // The row keeps its natural width; when the window is narrower it scrolls sideways.
    m_barScroll->setObjectName(QStringLiteral("pageTopBarScroll"));
    m_barScroll->setWidget(m_barRow);
    m_barScroll->setWidgetResizable(true);
    m_barScroll->setFrameShape(QFrame::NoFrame);
    m_barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport and the row are transparent so TopBar's white fill and rule show through.
    m_barScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Watching the scroll bar's show and hide and the row's layout requests lets the bar's height
    // follow a row that grows or shrinks.
    m_barScroll->horizontalScrollBar()->installEventFilter(this);
    m_barRow->installEventFilter(this);

    // The 1-pixel bottom margin keeps the scroll area off TopBar's rule line.
    m_barLayout->setContentsMargins(0, 0, 0, 1);
    m_barLayout->setSpacing(0);
    m_barLayout->addWidget(m_barScroll);
    m_bar->setLayout(m_barLayout);
    m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    // Holds the bar at the top until setBody puts a body in its place.
    m_layout->addStretch(1);
    fitBarHeight();
}

void PageScaffold::setTitle(const QString& title) {
    m_title->setText(title);
}

void PageScaffold::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    fitBarHeight();
}

void PageScaffold::addTool(QWidget* tool) {
    m_tools->addWidget(tool, 0, Qt::AlignVCenter);
    fitBarHeight();
}

void PageScaffold::addAction(QWidget* action) {
    m_actions->addWidget(action, 0, Qt::AlignVCenter);
    fitBarHeight();
}

// The widget goes under the row, inside the white bar.
void PageScaffold::setBarBottom(QWidget* widget) {
    widget->setParent(m_bar);
    m_barLayout->addWidget(widget);
    fitBarHeight();
}

void PageScaffold::setBody(QWidget* body, Body mode, int maxWidth) {
    if (m_bodyHost) {
        m_layout->removeWidget(m_bodyHost);
        // Deleting the old host also deletes the previous body, which is its child, and m_scroll
        // when that was the host.
        delete m_bodyHost;
        m_scroll = nullptr;
    }
    // The stretch that holds the place of a missing body goes once a body comes.
    if (QLayoutItem* last = m_layout->itemAt(m_layout->count() - 1); last && last->spacerItem())
        delete m_layout->takeAt(m_layout->count() - 1);
    m_body = body;
    // The column is parentless here; it gets a parent through setWidget or setParent below.
    auto* column = new CentredColumn(body, maxWidth, nullptr);
    if (mode == Body::Scroll) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("pageBody"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(QStringLiteral(
            "QScrollArea#pageBody, QScrollArea#pageBody > QWidget > QWidget { background: transparent; }"));
        m_scroll->setWidget(column);
        m_bodyHost = m_scroll;
    } else {
        column->setParent(this);
        m_bodyHost = column;
    }
    // Stretch 1 gives the body all the height left under the bar.
    m_layout->addWidget(m_bodyHost, 1);
}

void PageScaffold::fitBarHeight() {
    const int row = m_barRow->sizeHint().height();
    const QScrollBar* bar = m_barScroll->horizontalScrollBar();
    // Before the first layout the width is 0, so no scroll bar is counted. For example, a row
    // needing 900 pixels in a 700-wide area gets its own height plus the scroll bar's.
    const bool scrolling = m_barScroll->width() > 0 && m_barRow->minimumSizeHint().width() > m_barScroll->width();
    m_barScroll->setFixedHeight(row + (scrolling ? bar->sizeHint().height() : 0));
}

void PageScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitBarHeight();
}

bool PageScaffold::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        fitBarHeight();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav

#include "moc_page_scaffold.cpp"
