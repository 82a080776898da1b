#include "presentation/widgets/dialogs/modal_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/keyboard/tab_stops.h"
#include "presentation/widgets/layout/rounded_panel.h"
#include "presentation/widgets/messages/message_bar_host.h"

#include <QBackingStore>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tav {
namespace {

constexpr int kMargin = 24;    // beside the card, inside the dimmed area
constexpr int kTopMargin = 8;  // above it: the room below it is the message bars'
constexpr int kPadding = 24;   // inside the card
const QColor kBarrier(0, 0, 0, 110);
// How soon after the covered window repaints its picture is taken again: the backdrop shows the window as
// it is now (a badge that turned green, a list that took a payment) without repainting it for every frame.
constexpr int kRefreshDelayMs = 60;

// The parts in which prepareSurface() writes a dialog's pixels, one at each call: a fourth of a full-screen
// window's is about a megabyte.
constexpr int kSurfaceParts = 4;

// The pixels a window last painted, when its backing store keeps them in memory (null otherwise): the
// backdrop is drawn straight from them, neither copied (a new 4 MB picture for a full-screen window, tens of
// milliseconds on a loaded machine, as long as the window stays still) nor painted again (grab).
const QImage* paintedPixels(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    QBackingStore* store = handle && handle->isExposed() ? window->backingStore() : nullptr;
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    const auto* painted = static_cast<const QImage*>(device);
    const QRect area(QPoint(0, 0), (QSizeF(window->size()) * window->devicePixelRatio()).toSize());
    return !painted->isNull() && painted->rect().contains(area) ? painted : nullptr;
}

// The dialogs shown, in the order they opened: a dialog opened over another shows that one under its layer.
QList<QPointer<ModalDialog>>& shownDialogs() {
    static QList<QPointer<ModalDialog>> dialogs;
    return dialogs;
}

// The body between the title and the actions: as tall as its content while the window has room for it, scrolling
// once the card is squeezed below what its content needs at least; never sideways. Its own minimum is small, so
// that the card always fits the window it covers. A scroll area inside the body (a long form's, a list's) gives up
// its height first, as it is the one meant to scroll: the body scrolls only below the least its content takes (a
// Qt scroll area sizing its content would not go below the content's whole height once it wraps text).
class BodyArea : public QScrollArea {
public:
    explicit BodyArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("modalDialogBody"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        // Never a stop of its own: Tab goes through what it holds, each control scrolled into view.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setStyleSheet(
            QStringLiteral("QScrollArea#modalDialogBody, QScrollArea#modalDialogBody > QWidget > "
                           "QWidget#modalDialogBodyContent { background: transparent; }"));
    }

    void hold(QWidget* content) {
        setWidget(content);
        // A message or a field that appears or goes changes the height wanted.
        content->installEventFilter(this);
    }

    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const QSize content = widget()->sizeHint();
        return {content.width() + reserve(), content.height()};
    }
    QSize minimumSizeHint() const override {
        if (!widget()) return {};
        return {widget()->minimumSizeHint().width() + reserve(), qMin(widget()->minimumSizeHint().height(), kLeast)};
    }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        return widget() ? widget()->heightForWidth(qMax(0, width - reserve())) : -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            fitContent();
        }
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitContent();
    }

private:
    // What the body keeps however low the window: a field and its label.
    static constexpr int kLeast = 72;
    // The vertical bar's room, kept while it shows so that it covers no field.
    int reserve() const { return verticalScrollBar()->isVisible() ? verticalScrollBar()->sizeHint().width() : 0; }

    // The content as wide as the view and as tall as the view, or as the least it takes when that is more.
    void fitContent() {
        QWidget* content = widget();
        if (!content) return;
        const int width = viewport()->width();
        const QLayout* layout = content->layout();
        int least = content->minimumSizeHint().height();
        if (layout) {
            least = layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                                : layout->totalMinimumSize().height();
        }
        const QSize size(width, qMax(viewport()->height(), least));
        if (content->size() != size) content->resize(size);
    }
};

}  // namespace

ModalDialog::ModalDialog(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_card(new RoundedPanel(theme::surface, this, 12)),
      m_title(new QLabel(title, m_card)),
      m_close(new QToolButton(m_card)),
      m_bodyArea(new BodyArea(m_card)),
      m_body(new QVBoxLayout),
      m_actions(new QHBoxLayout),
      m_refresh(new QTimer(this)) {
    setObjectName(QStringLiteral("modalDialog"));
    // Its layer paints every pixel of the window (the dimmed picture of the window under it): the window's own
    // background, filled first, would only be painted over, 4 MB of new memory touched twice at the first paint
    // of a full-screen dialog.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshDelayMs);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (isVisible()) takeBackdrop();
    });
    setWindowTitle(title);
    // The dialog is the dimmed layer over the main window; the card is the visible dialog. The layer shows
    // a darkened picture of what it covers rather than being see-through, which not every desktop can show.
    setWindowModality(Qt::ApplicationModal);

    m_card->setObjectName(QStringLiteral("modalDialogCard"));
    m_card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_title->setObjectName(QStringLiteral("modalDialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    theme::setTextStyle(m_title, theme::TextStyle::Title);
    m_title->setVisible(!title.isEmpty());

    m_close->setObjectName(QStringLiteral("modalDialogClose"));
    m_close->setIcon(theme::icon(u"close", theme::muted, 18));
    m_close->setIconSize(QSize(18, 18));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    // A stop of its own, the last of the dialog's (see showEvent): a dialog whose other controls are all
    // disabled or gone (a file that could not be read) still has one to hold the focus.
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &ModalDialog::cancel);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    header->addWidget(m_title, 1);
    header->addWidget(m_close, 0, Qt::AlignTop);

    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("modalDialogBodyContent"));
    content->setLayout(m_body);
    static_cast<BodyArea*>(m_bodyArea)->hold(content);

    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(kPadding, kPadding - 4, kPadding, kPadding - 4);
    cardLayout->setSpacing(16);
    cardLayout->addLayout(header);
    cardLayout->addWidget(m_bodyArea, 1);
    cardLayout->addSpacing(8);
    cardLayout->addLayout(m_actions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kTopMargin, kMargin, MessageBarHost::kRoom);
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    // The layer takes the window's size, whatever its card would like: the card fits in it, never the reverse.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

ModalDialog::~ModalDialog() {
    if (m_covered) m_covered->removeEventFilter(this);
    if (m_source) m_source->removeEventFilter(this);
    shownDialogs().removeAll(this);
}

void ModalDialog::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    setWindowTitle(title);
}

QString ModalDialog::title() const {
    return m_title->text();
}

QHBoxLayout* ModalDialog::addBodyRow() {
    QHBoxLayout* line = sideBySide();
    m_body->addLayout(line);
    return line;
}

QPushButton* ModalDialog::addAction(const QString& text, theme::ButtonVariant variant) {
    auto* button = new QPushButton(text, m_card);
    button->setAutoDefault(false);
    theme::setVariant(button, variant);
    addActionWidget(button);
    return button;
}

void ModalDialog::addActionWidget(QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    m_actions->addWidget(widget, 0, Qt::AlignVCenter);
}

void ModalDialog::addLeadingActionWidget(QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    m_actions->insertWidget(0, widget, 0, Qt::AlignVCenter);
}

void ModalDialog::setCloseButtonShown(bool shown) {
    m_close->setVisible(shown);
}

void ModalDialog::setContentWidth(int width) {
    setCardSize(QSize(width + 2 * kPadding, m_cardSize.height()));
}

void ModalDialog::setCardSize(QSize size) {
    m_cardSize = size;
    fitCard(isVisible() ? this->size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void ModalDialog::fitCard(QSize layer) {
    // What the layer's margins leave, the message bars' room at the bottom included.
    const QSize room = (layer - QSize(2 * kMargin, kTopMargin + MessageBarHost::kRoom)).expandedTo(QSize(0, 0));
    if (m_cardSize.width() > 0) m_card->setFixedWidth(qMin(m_cardSize.width(), room.width()));
    if (m_cardSize.height() > 0) {
        m_card->setFixedHeight(qMin(m_cardSize.height(), room.height()));
    } else {
        m_card->setMinimumHeight(0);
        m_card->setMaximumHeight(qMax(0, room.height()));
    }
    if (m_cardSize.width() <= 0) m_card->setMaximumWidth(qMax(0, room.width()));
}

void ModalDialog::finishWith(std::any answer) {
    finish(DialogResult::value(std::move(answer)));
}

void ModalDialog::cancel() {
    finish(DialogResult::cancelled());
}

void ModalDialog::dismiss() {
    finish(DialogResult::dismissed());
}

void ModalDialog::accept() {
    finishWith(true);
}

void ModalDialog::reject() {
    if (m_dismissible) dismiss();
}

void ModalDialog::finish(DialogResult result) {
    if (m_finished) return;
    m_finished = true;
    m_result = std::move(result);
    QDialog::done(m_result.hasValue() ? QDialog::Accepted : QDialog::Rejected);
    emit closedWith(m_result);
}

void ModalDialog::openFor(QObject* context, std::function<void(const DialogResult&)> then) {
    if (then) connect(this, &ModalDialog::closedWith, context ? context : this, std::move(then));
    connect(this, &ModalDialog::closedWith, this, &QObject::deleteLater);
    show();
}

DialogResult ModalDialog::run() {
    QPointer<ModalDialog> self(this);
    exec();
    if (!self) return DialogResult::dismissed();
    return m_result;
}

QWidget* ModalDialog::coveredWindow() const {
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    while (window && window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

void ModalDialog::cover() {
    QWidget* host = coveredWindow();
    if (host != m_covered) {
        if (m_covered) m_covered->removeEventFilter(this);
        m_covered = host;
        if (host) host->installEventFilter(this);
    }
    QRect area;
    if (host && host->isVisible()) {
        // Exactly the window: a layer any larger would be pushed onto the screen by the window manager, and its
        // card with it. The card fits inside, its body scrolling.
        area = QRect(host->mapToGlobal(QPoint(0, 0)), host->size());
    } else {
        QRect around;
        if (host)
            around = host->geometry();
        else if (const QScreen* screen = this->screen())
            around = screen->availableGeometry();
        const QSize needed = layout()->totalSizeHint().boundedTo(around.size());
        area = QRect(QPoint(0, 0), needed);
        area.moveCenter(around.center());
    }
    fitCard(area.size());
    setGeometry(area);
}

bool ModalDialog::prepareSurface() {
    if (isVisible()) return true;
    if (m_surfacePart == 0) {
        cover();
        create();
    }
    QBackingStore* store = backingStore();
    if (!store) return true;
    if (store->size() != size()) {
        store->resize(size());
        m_surfacePart = 0;
    }
    // Written as the first paint begins: with what it begins with.
    const int rows = (height() + kSurfaceParts - 1) / kSurfaceParts;
    const QRect part = QRect(0, m_surfacePart * rows, width(), rows) & rect();
    if (!part.isEmpty()) {
        store->beginPaint(part);
        if (QPaintDevice* device = store->paintDevice()) {
            QPainter painter(device);
            painter.fillRect(part, theme::pageBackground);
        }
        store->endPaint();
    }
    return ++m_surfacePart >= kSurfaceParts;
}

void ModalDialog::takeBackdrop() {
    QWidget* source = m_covered && m_covered->isVisible() ? m_covered.data() : nullptr;
    const auto& shown = shownDialogs();
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        if (*it && *it != this && (*it)->isVisible() && (*it)->m_covered == m_covered) {
            source = *it;
            break;
        }
    }
    followSource(source);
    // A window not painted yet is painted for it.
    m_backdrop = source && !paintedPixels(source) ? source->grab().toImage() : QImage();
    m_backdropAt = source ? source->mapToGlobal(QPoint(0, 0)) - geometry().topLeft() : QPoint();
    update();
}

void ModalDialog::followSource(QWidget* source) {
    if (source == m_source) return;
    if (m_source && m_source != m_covered) m_source->removeEventFilter(this);
    m_source = source;
    if (source) source->installEventFilter(this);
}

void ModalDialog::orderStops() {
    // The stops of every page, shown or not yet: a wizard's later pages come before its buttons too.
    QList<QWidget*> tail;
    for (int i = 0; i < m_actions->count(); ++i)
        if (QWidget* action = m_actions->itemAt(i)->widget(); tabbable(action)) tail << action;
    tail << m_close;
    // The last control of the body in the chain, whatever order the dialog made its parts in (a wizard makes its
    // buttons before its pages).
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const bool inTail =
            std::any_of(tail.cbegin(), tail.cend(), [w](const QWidget* t) { return t == w || t->isAncestorOf(w); });
        if (!inTail && isAncestorOf(w) && tabbable(w)) last = w;
    }
    for (QWidget* next : std::as_const(tail)) {
        if (last) QWidget::setTabOrder(last, next);
        last = next;
    }
}

void ModalDialog::showEvent(QShowEvent* event) {
    orderStops();
    cover();
    takeBackdrop();
    shownDialogs().removeAll(this);
    shownDialogs().append(this);
    QDialog::showEvent(event);
    // Message bars stay in front of dialogs.
    MessageBarHost::raiseAll();
}

void ModalDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // A window manager may place the layer itself once shown, after the picture was placed for where it was asked
    // to go: the picture follows, so that the window behind shows where it is, not a few pixels up and left.
    if (isVisible() && m_source) {
        m_backdropAt = m_source->mapToGlobal(QPoint(0, 0)) - geometry().topLeft();
        update();
    }
}

void ModalDialog::hideEvent(QHideEvent* event) {
    m_refresh->stop();
    shownDialogs().removeAll(this);
    QDialog::hideEvent(event);
}

bool ModalDialog::eventFilter(QObject* watched, QEvent* event) {
    // The source repaints what changed under the dialog: its picture follows shortly after.
    if (watched == m_source && isVisible() && event->type() == QEvent::UpdateRequest && !m_refresh->isActive())
        m_refresh->start();
    if (watched == m_covered && isVisible()) {
        if (event->type() == QEvent::Move) cover();
        if (event->type() == QEvent::Resize) {
            cover();
            takeBackdrop();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::pageBackground);
    if (const QImage* painted = m_source ? paintedPixels(m_source) : nullptr) {
        const QSize size = m_source->size();
        painter.drawImage(QRectF(m_backdropAt, QSizeF(size)), *painted,
                          QRectF(QPointF(0, 0), QSizeF(size) * m_source->devicePixelRatio()));
    } else if (!m_backdrop.isNull()) {
        painter.drawImage(m_backdropAt, m_backdrop);
    }
    painter.fillRect(rect(), kBarrier);
}

void ModalDialog::mousePressEvent(QMouseEvent* event) {
    m_pressOutside = event->button() == Qt::LeftButton && !m_card->geometry().contains(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void ModalDialog::mouseReleaseEvent(QMouseEvent* event) {
    const bool outside = !m_card->geometry().contains(event->position().toPoint());
    const bool click = m_pressOutside && outside && event->button() == Qt::LeftButton;
    m_pressOutside = false;
    if (click && m_dismissible) {
        dismiss();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

QHBoxLayout* sideBySide(std::initializer_list<QWidget*> fields) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget* field : fields) row->addWidget(field, 1, Qt::AlignTop);
    return row;
}

QHBoxLayout* sideBySide(QWidget* left, int leftStretch, QWidget* right, int rightStretch) {
    QHBoxLayout* row = sideBySide();
    row->addWidget(left, leftStretch, Qt::AlignTop);
    row->addWidget(right, rightStretch, Qt::AlignTop);
    return row;
}

}  // namespace tav

#include "moc_modal_dialog.cpp"
