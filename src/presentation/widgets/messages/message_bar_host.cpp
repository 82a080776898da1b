/*
 * Queues and shows the message bars of one top-level window in a frameless tool-tip window that
 * the window owns. The bar sits above the window's bottom edge and is kept over any modal dialog.
 * post adds an entry tagged with the screen it came from. showNext turns queued entries into a
 * MessageBar one at a time, closeCurrent removes the bar and pulls the next, and the timer closes
 * bars without action. An event filter on the window keeps the bar placed and visible, and routes
 * keys so that F6 puts the keyboard on the bar. A screen that leaves drops the bars it owns, or
 * hands its later posts to an heir.
 */
#include "presentation/widgets/messages/message_bar_host.h"

#include "presentation/theme/screen_mark.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

namespace tav {
namespace {

constexpr int kSideMargin = 16;
constexpr int kMinWidth = 344;
constexpr int kMaxWidth = 600;
const char* const kKeepClear = "messageBarKeepsClear";
const char* const kScreenGone = "messageBarScreenGone";

// The screens gone that pass what they post later on to another (the shell, for a screen left behind).
QHash<const QObject*, QPointer<QWidget>>& heirs() {
    static QHash<const QObject*, QPointer<QWidget>> passedOn;
    return passedOn;
}

// Hosts are windows in their own right although they have a parent, so the list of top-level
// widgets holds the host of every window.
QList<MessageBarHost*> allHosts() {
    QList<MessageBarHost*> hosts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* host = qobject_cast<MessageBarHost*>(widget)) hosts << host;
    return hosts;
}

// Whether `widget` is `screen` or lies in it, through the dialogs opened from it.
bool within(const QWidget* widget, const QWidget* screen) {
    // Walks the parent chain, so dialogs parented inside a screen count as lying within it.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == screen) return true;
    return false;
}

QWidget* topWindow(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    // A host is itself a window: bars posted from a bar go to the host's own main window.
    if (auto* host = qobject_cast<MessageBarHost*>(window)) window = host->parentWidget();
    while (window && window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

}  // namespace

MessageBarHost::MessageBarHost(QWidget* window)
    : QWidget(topWindow(window),
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_window(topWindow(window)),
      m_timer(MessageBarTimer::system()) {
    setObjectName(QStringLiteral("messageBarHost"));
    // Together with the ToolTip and WindowDoesNotAcceptFocus flags, this lets the bar appear
    // without taking activation or the keyboard from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The filter passes the window's moves, resizes, visibility changes and key presses to
    // eventFilter.
    if (m_window) m_window->installEventFilter(this);
    // A modal dialog takes the focus as it opens and gives it back as it closes.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MessageBarHost::followModal);
    // A click elsewhere, or a dialog opening, takes the keyboard off the bar.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* to) {
        // Focus going to any widget other than the window itself means the user moved elsewhere.
        // The remembered widget is forgotten first, so the new focus is not overridden.
        if (m_keyboardOnBar && to && to != m_window) {
            m_keyboardLeft = nullptr;
            giveKeyboardBack();
        }
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Any state other than active hides the bar until the application is active again.
        m_applicationActive = state == Qt::ApplicationActive;
        updateVisibility();
    });
}

MessageBarHost::~MessageBarHost() {
    // Stops the timer, whose callback captures this.
    if (m_timer) m_timer->stop();
    if (m_window) m_window->removeEventFilter(this);
}

MessageBarHost* MessageBarHost::find(QWidget* widget) {
    QWidget* window = topWindow(widget);
    // Only direct children are searched, because of creates each host as a direct child of the top
    // window.
    return window ? window->findChild<MessageBarHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

MessageBarHost* MessageBarHost::of(QWidget* widget) {
    if (MessageBarHost* host = find(widget)) return host;
    QWidget* window = topWindow(widget);
    // The new host is a child of the window, so the window owns it and the next find returns it.
    return window ? new MessageBarHost(window) : nullptr;
}

void MessageBarHost::followModal() {
    QWindow* own = windowHandle();
    // Does nothing until both windows have native handles; updateVisibility calls this again after
    // show.
    if (!own || !m_window || !m_window->windowHandle()) return;
    QWindow* owner = m_window->windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    // A visible modal window other than the host becomes the owner; otherwise the main window
    // stays the owner.
    if (modal && modal != own && modal->isVisible()) owner = modal;
    // Returning when already owned keeps repeated focus changes from piling up connections.
    if (own->transientParent() == owner) return;
    own->setTransientParent(owner);
    if (owner == m_window->windowHandle()) return;
    // Back to the main window (or the dialog below) as soon as the dialog hides, before it can be
    // destroyed together with the windows it owns.
    connect(
        owner, &QWindow::visibleChanged, this,
        [this](bool visible) {
            if (!visible) followModal();
        },
        Qt::SingleShotConnection);
}

void MessageBarHost::raiseAll() {
    for (MessageBarHost* host : allHosts()) {
        // Reattaches each host to the modal dialog now open before raising it, so the bar lands
        // above that dialog.
        host->followModal();
        if (host->isVisible()) host->raise();
    }
}

void MessageBarHost::keepClear(QWidget* widget) {
    if (widget) widget->setProperty(kKeepClear, true);
}

void MessageBarHost::makeRoom(QWidget* spacer) {
    // Fixes the spacer at kRoom whether or not a bar is shown.
    if (spacer) spacer->setFixedHeight(kRoom);
}

void MessageBarHost::setTimer(std::unique_ptr<MessageBarTimer> timer) {
    // The old timer is stopped before it is destroyed, so its pending callback cannot close the
    // bar later.
    if (m_timer) m_timer->stop();
    m_timer = std::move(timer);
}

QString MessageBarHost::currentText() const {
    return m_current ? m_current->text : QString();
}

void MessageBarHost::ownBars(QWidget* screen) {
    // The early return keeps a screen that is already marked from getting a second destroyed
    // connection.
    if (!screen || theme::isScreen(screen)) return;
    theme::markScreen(screen);
    // A screen deleted without a word (its window closing) takes its bars along all the same.
    QObject::connect(screen, &QObject::destroyed, [](QObject* gone) {
        heirs().remove(gone);
        // drop(nullptr) matches owned entries whose screen pointer has turned null, so every host
        // loses the bars of the destroyed screen.
        for (MessageBarHost* host : allHosts()) host->drop(nullptr);
    });
}

void MessageBarHost::screenGone(QWidget* screen, QWidget* heir) {
    if (!screen) return;
    ownBars(screen);
    // The property marks the screen as gone for screenOf; the heir, if any, receives what the
    // screen posts from now on.
    screen->setProperty(kScreenGone, true);
    if (heir)
        heirs().insert(screen, heir);
    else
        heirs().remove(screen);
    // Every host is told, because the screen's bars may wait in the host of any window.
    for (MessageBarHost* host : allHosts()) host->drop(screen);
}

// Returns false when the post must be dropped, because a screen on the path up from `from` has
// gone and has no live heir. Otherwise `screen` is set to the innermost screen found, or to null
// for a post from outside any screen.
bool MessageBarHost::screenOf(QWidget* from, QPointer<QWidget>& screen) {
    screen = nullptr;
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) {
        if (!theme::isScreen(widget)) continue;
        // A screen within one that has gone has gone with it.
        if (widget->property(kScreenGone).toBool()) {
            const QPointer<QWidget> heir = heirs().value(widget);
            // Resolves again from the heir, so a post from a left screen lands on the heir's
            // screen; with no heir the post is dropped.
            return heir && screenOf(heir, screen);
        }
        if (!screen) screen = widget;
    }
    return true;
}

bool MessageBarHost::goneWith(const Entry& entry, const QWidget* screen) const {
    // An entry goes with `screen` when it is owned and either its screen pointer has turned null
    // or its screen lies within `screen`. Unowned entries never go this way.
    return entry.owned && (!entry.screen || (screen && within(entry.screen, screen)));
}

void MessageBarHost::drop(const QWidget* screen) {
    std::erase_if(m_queue, [this, screen](const Entry& entry) { return goneWith(entry, screen); });
    // closeCurrent also shows the next entry, which the line above has already filtered.
    if (m_current && goneWith(*m_current, screen)) closeCurrent();
}

void MessageBarHost::post(const QString& text, MessageBarOptions options, QWidget* from) {
    Entry entry{text, std::move(options)};
    // With no `from`, screenOf leaves the screen null and returns true, so the bar is unowned.
    if (!screenOf(from, entry.screen)) return;  // a late word of a screen that has gone
    // Recorded at post time, so that a null screen later means the screen was destroyed, not that
    // it never existed.
    entry.owned = entry.screen != nullptr;
    // Lets runAction tell a context that has since been destroyed from one that was never given.
    entry.guarded = entry.options.action && entry.options.action->context;
    m_queue.push_back(std::move(entry));
    // Only when no bar is showing; otherwise the entry waits until closeCurrent calls showNext.
    if (!m_current) showNext();
}

void MessageBarHost::showNext() {
    if (m_current) return;
    // Purges owned entries whose screen was destroyed while they waited.
    std::erase_if(m_queue, [this](const Entry& entry) { return goneWith(entry, nullptr); });
    if (m_queue.empty()) return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    const auto& action = m_current->options.action;
    m_bar = new MessageBar(m_current->text, action ? std::optional<QString>(action->label) : std::nullopt, this);
    layout()->addWidget(m_bar);
    connect(m_bar, &MessageBar::actionTriggered, this, &MessageBarHost::runAction);
    connect(m_bar, &MessageBar::closeRequested, this, &MessageBarHost::dismissCurrent);
    // Placed before updateVisibility, so the host already has its geometry when it shows.
    place();
    updateVisibility();
    // Only a bar without action gets a timer. closeCurrent stops the timer, so when it fires the
    // current bar is still the one it was started for.
    if (!action && m_timer) m_timer->start(m_current->options.duration, [this] { closeCurrent(); });
    emit barShown(m_current->text);
}

void MessageBarHost::closeCurrent() {
    if (!m_current) return;
    // The keyboard is given back while m_bar still exists, so the bar's key part is reset before
    // the bar goes.
    giveKeyboardBack();
    if (m_timer) m_timer->stop();
    m_current.reset();
    if (m_bar) {
        m_bar->hide();
        // The bar may be the sender of the click that led here, so it is deleted later rather than
        // now.
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    // The host hides before showNext, which shows it again through updateVisibility when another
    // entry is waiting.
    hide();
    showNext();
}

void MessageBarHost::dismissCurrent() {
    closeCurrent();
}

void MessageBarHost::runAction() {
    if (!m_current || !m_current->options.action) return;
    // Copied, because closeCurrent resets m_current, which holds the action. The trigger then runs
    // with the bar already gone and may post a new bar.
    const MessageBarAction action = *m_current->options.action;
    // A guarded action whose context has been destroyed only closes the bar; an action given no
    // context always runs.
    const bool contextGone = m_current->guarded && !action.context;
    closeCurrent();
    if (!contextGone && action.trigger) action.trigger();
}

void MessageBarHost::closeFromKeyboard(bool runIt) {
    // The keyboard goes back first: what the action opens (a folder, a dialog) takes it from there.
    giveKeyboardBack();
    if (runIt)
        runAction();
    else
        dismissCurrent();
}

void MessageBarHost::takeKeyboard() {
    QWidget* focus = QApplication::focusWidget();
    // Remembers the focused widget only when it lies in the main window, so focus is never
    // restored into a dialog or another window.
    m_keyboardLeft = focus && focus->window() == m_window ? focus : nullptr;
    m_keyboardOnBar = true;
    m_bar->setKeyPart(MessageBar::KeyPart::Action);
    // The window itself holds the keys meanwhile, and shows the focus nowhere but on the bar.
    m_window->setFocus(Qt::OtherFocusReason);
}

void MessageBarHost::giveKeyboardBack() {
    if (!m_keyboardOnBar) return;
    m_keyboardOnBar = false;
    if (m_bar) m_bar->setKeyPart(MessageBar::KeyPart::None);
    // Cleared as it is read, so the restore happens at most once.
    const QPointer<QWidget> left = std::exchange(m_keyboardLeft, nullptr);
    // Restores focus only while the window still holds it: focus the user has moved elsewhere is
    // left alone.
    if (left && m_window && QApplication::focusWidget() == m_window && left->isVisible() && left->isEnabled())
        left->setFocus(Qt::ShortcutFocusReason);
}

bool MessageBarHost::keyPressed(QKeyEvent* key) {
    // Shift and keypad modifiers are ignored, so Shift+Tab and keypad Enter count as unmodified
    // here.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m_keyboardOnBar) {
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                // With two parts, every navigation key just toggles between them.
                m_bar->setKeyPart(m_bar->keyPart() == MessageBar::KeyPart::Action ? MessageBar::KeyPart::Close
                                                                                  : MessageBar::KeyPart::Action);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                closeFromKeyboard(m_bar->keyPart() == MessageBar::KeyPart::Action);
                break;
            case Qt::Key_Escape:
                closeFromKeyboard(false);
                break;
            case Qt::Key_F6:
                giveKeyboardBack();
                break;
            default:
                break;  // nothing on the bar takes text
        }
        // Every key is taken while the keyboard is on the bar, so typing never reaches the
        // window's fields.
        return true;
    }
    // Past this point, only a visible bar with an action reacts, and only to keys with no modifier
    // beyond Shift or keypad.
    if (!m_current || !m_current->options.action || !m_bar || !isVisible() || modifiers != Qt::NoModifier) return false;
    // A dialog open keeps its keys: Escape closes it, not a bar behind it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (key->key() == Qt::Key_F6) {
        takeKeyboard();
        return true;
    }
    if (key->key() == Qt::Key_Escape && !(key->modifiers() & Qt::ShiftModifier)) {
        // Here only when no control wanted the key. The focus in another part of the window (the sidebar) leaves a
        // screen's bar alone.
        const QWidget* focus = QApplication::focusWidget();
        // An owned bar is dismissed only when the focus lies within its screen; an unowned bar is
        // dismissed wherever the focus is.
        if (m_current->owned && !(focus && within(focus, m_current->screen))) return false;
        dismissCurrent();
        return true;
    }
    return false;
}

bool MessageBarHost::windowShowsBars() const {
    // The window must exist and be shown, must not be minimised, and the application must be
    // active.
    return m_window && m_window->isVisible() && !m_window->isMinimized() && m_applicationActive;
}

void MessageBarHost::updateVisibility() {
    if (m_bar && windowShowsBars()) {
        show();
        // followModal comes after show, because the host's native window handle only exists from
        // then on.
        followModal();
        raise();
    } else {
        hide();
    }
}

void MessageBarHost::place() {
    if (!m_bar || !m_window) return;
    // Example: a 500-pixel window gives room 468, and a bar preferring 700 is bounded to 600 and
    // then cut to 468. A 200-pixel window gives 168, raised to 200.
    const int room = qMax(200, m_window->width() - 2 * kSideMargin);
    const int width = qMin(qBound(kMinWidth, m_bar->preferredWidth(), kMaxWidth), room);
    const int height = m_bar->hasHeightForWidth() ? m_bar->heightForWidth(width) : m_bar->sizeHint().height();
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    // Global coordinates, because the host is a window of its own: centred across the main window,
    // with the bar's bottom at lowestBottom.
    const QPoint topLeft(origin.x() + (m_window->width() - width) / 2,
                         origin.y() + lowestBottom() - qMax(height, m_bar->minimumHeight()));
    setGeometry(QRect(topLeft, QSize(width, qMax(height, m_bar->minimumHeight()))));
    // Rounded by a mask rather than see-through corners, which not every desktop can show.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), MessageBar::kRadius, MessageBar::kRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

int MessageBarHost::lowestBottom() const {
    int bottom = m_window->height() - kBottomMargin;
    const auto widgets = m_window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Only visible widgets marked by keepClear that lie in the main window itself, not in one
        // of its dialogs, count.
        if (!widget->property(kKeepClear).toBool() || !widget->isVisible() || widget->window() != m_window) continue;
        // The bar's bottom must stay kClearGap above the top of each such widget; the highest of
        // these limits wins.
        bottom = qMin(bottom, widget->mapTo(m_window, QPoint(0, 0)).y() - kClearGap);
    }
    // Clamped so the limit never goes above the window's top edge.
    return qMax(bottom, 0);
}

bool MessageBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
            case QEvent::KeyPress:
                // Returning true swallows the key, so the window's widgets do not also act on it.
                if (keyPressed(static_cast<QKeyEvent*>(event))) return true;
                break;
            case QEvent::Move:
            case QEvent::Resize:
                place();
                break;
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::WindowStateChange:
                // Showing, hiding or minimising the window both moves the bar and decides whether
                // it shows.
                place();
                updateVisibility();
                break;
            default:
                break;
        }
    }
    // Every other event reaches the window unchanged.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav

#include "moc_message_bar_host.cpp"
