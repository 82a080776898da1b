/*
 * Tests MessageBarHost, the host that each main window keeps for message bars posted through
 * MessageBars, showing one bar at a time and queueing the rest. A FakeTimer shares a State with
 * the fixture, so a test reads the running duration and fires the timeout itself through elapse.
 * The tests cover default and per-bar durations, error text, action bars that wait for their
 * action or their cross, and contexts deleted before the action. They also cover finding the host
 * from a dialog, placement as a ToolTip window in front of modal dialogs, hiding with the window
 * and wrapping. The last tests check the room MessageBars::makeRoom keeps, so a bar covers neither
 * a list's last row nor the field in focus.
 */
#include "presentation/widgets/message_bar_host.h"

#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/modal_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

using namespace std::chrono_literals;

// A timer that the test fires by hand.
class FakeTimer : public MessageBarTimer {
public:
    // Shared by the fake and the fixture: running holds the duration of the countdown under way,
    // empty when there is none, and callback holds the timeout to fire.
    struct State {
        std::optional<std::chrono::milliseconds> running;
        std::function<void()> callback;
    };

    // The state is held by shared pointer, so the fixture can still read it after setTimer has
    // taken the fake.
    explicit FakeTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void start(std::chrono::milliseconds duration, std::function<void()> onTimeout) override {
        m_state->running = duration;
        m_state->callback = std::move(onTimeout);
    }
    // Clearing both lets a test check that an action bar started no countdown.
    void stop() override {
        m_state->running.reset();
        m_state->callback = nullptr;
    }

private:
    std::shared_ptr<State> m_state;
};

class MessageBarHostTest : public ::testing::Test {
protected:
    // The host is looked up only after the window is shown; the fake timer goes in before any bar
    // is shown, so the tests' countdowns all go through m_timer.
    void SetUp() override {
        m_window.setCentralWidget(new QWidget);
        m_window.resize(900, 600);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_host = MessageBarHost::of(m_window.centralWidget());
        ASSERT_NE(m_host, nullptr);
        m_host->setTimer(std::make_unique<FakeTimer>(m_timer));
    }

    // The callback is moved out and running cleared before the call, so a countdown the callback
    // starts for the next bar is not wiped out.
    void elapse() {
        ASSERT_TRUE(m_timer->running.has_value()) << "no bar is counting down";
        auto callback = std::move(m_timer->callback);
        m_timer->running.reset();
        callback();
    }

    QWidget* screen() const { return m_window.centralWidget(); }

    QMainWindow m_window;
    MessageBarHost* m_host = nullptr;
    // Made at construction, before SetUp hands a copy of this pointer to the FakeTimer.
    std::shared_ptr<FakeTimer::State> m_timer = std::make_shared<FakeTimer::State>();
};

TEST_F(MessageBarHostTest, ABarClosesAfterFourSecondsByDefault) {
    MessageBars::show(screen(), QStringLiteral("Code PIN modifié"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Code PIN modifié"));
    EXPECT_TRUE(m_host->isVisible());
    // No duration is given, so the host counts 4000 ms.
    EXPECT_EQ(m_timer->running, 4000ms);
    elapse();
    EXPECT_EQ(m_host->currentBar(), nullptr);
    EXPECT_FALSE(m_host->isVisible());
}

TEST_F(MessageBarHostTest, ErrorsReadErreurAndTheMessage) {
    MessageBars::showError(screen(), QStringLiteral("disque plein"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Erreur : disque plein"));
    auto* text = m_host->currentBar()->findChild<QLabel*>(QStringLiteral("messageBarText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Erreur : disque plein"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(m_host->currentBar()->actionButton(), nullptr);
}

// Only the first bar shows and the other two wait; each brings its own duration when its turn
// comes: 6 s for the second, 4 s again for the third.
TEST_F(MessageBarHostTest, BarsQueueAndEachKeepsItsOwnDuration) {
    MessageBars::show(screen(), QStringLiteral("Premier"));
    MessageBars::show(screen(), QStringLiteral("Deuxième"), 6s);
    MessageBars::show(screen(), QStringLiteral("Troisième"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Premier"));
    EXPECT_EQ(m_host->queuedCount(), 2);
    elapse();
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Deuxième"));
    EXPECT_EQ(m_timer->running, 6000ms);
    elapse();
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Troisième"));
    EXPECT_EQ(m_host->queuedCount(), 0);
    elapse();
    EXPECT_EQ(m_host->currentBar(), nullptr);
}

TEST_F(MessageBarHostTest, AnActionBarStaysUntilItsActionIsUsedAndLaterBarsWait) {
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Export enregistré dans Le Tavelune\\Exports"),
                            QStringLiteral("Ouvrir"), [&] { ++opened; });
    MessageBars::show(screen(), QStringLiteral("Code copié"));
    // An action bar starts no countdown, so the plain bar after it stays queued until the action
    // is clicked; only then does its 4000 ms countdown start.
    EXPECT_FALSE(m_timer->running.has_value());
    EXPECT_EQ(m_host->queuedCount(), 1);

    QPushButton* action = m_host->currentBar()->actionButton();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Ouvrir"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Code copié"));
    EXPECT_EQ(m_timer->running, 4000ms);
}

TEST_F(MessageBarHostTest, ClosingAnActionBarRunsNothing) {
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("12 bulletins enregistrés"), QStringLiteral("Ouvrir le dossier"),
                            [&] { ++opened; });
    MessageBars::show(screen(), QStringLiteral("Suivant"));
    // The cross closes the bar without running its action and moves the queue on to the next bar.
    QToolButton* close = m_host->currentBar()->closeButton();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Suivant"));
}

TEST_F(MessageBarHostTest, AnActionWhoseContextIsGoneOnlyClosesTheBar) {
    int opened = 0;
    auto* context = new QObject;
    MessageBars::showAction(
        screen(), QStringLiteral("Enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; }, context);
    // With the context deleted before the click, the action does not run: the click only closes
    // the bar, and no bar follows.
    delete context;
    QTest::mouseClick(m_host->currentBar()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_host->currentBar(), nullptr);
}

TEST_F(MessageBarHostTest, OneHostPerMainWindowFoundFromItsDialogs) {
    ModalDialog dialog(screen(), QStringLiteral("Code de secours"));
    auto* inside = new QWidget;
    dialog.body()->addWidget(inside);
    dialog.show();
    // The host is found from a widget inside a modal dialog parented to the screen, and bars
    // posted from there show in the main window's host.
    EXPECT_EQ(MessageBarHost::of(inside), m_host);
    MessageBars::show(inside, QStringLiteral("Code copié"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Code copié"));
    dialog.dismiss();
}

// The host is a window of the kind that modal dialogs never block, drawn in front of them.
TEST_F(MessageBarHostTest, SitsAtTheBottomOfTheWindowInFrontOfDialogs) {
    // A ToolTip window is one that modal dialogs do not block, so the action still runs while the
    // dialog is shown.
    EXPECT_EQ(m_host->windowType(), Qt::ToolTip);
    ModalDialog dialog(screen(), QStringLiteral("Modifier"));
    dialog.show();
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
    EXPECT_TRUE(m_host->isVisible());
    // The window is taken in global coordinates because the host is a top-level window: the bar
    // must lie inside it, in its lower half, centred to within a pixel.
    const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
    const QRect bar = m_host->geometry();
    EXPECT_TRUE(window.contains(bar));
    EXPECT_GT(bar.top(), window.center().y());
    EXPECT_NEAR(bar.center().x(), window.center().x(), 1);
    QTest::mouseClick(m_host->currentBar()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    dialog.dismiss();
}

// Clicked as the window system delivers it, which a modal dialog would hold back from a blocked window:
// a bar's action and its cross answer while a dialog is open, and after it has closed.
TEST_F(MessageBarHostTest, ABarAnswersClicksWhileADialogIsOpen) {
    // The click goes to the host's QWindow rather than to the button widget, which is the path the
    // window system uses and where modal blocking would apply.
    const auto clickThroughTheSystem = [this](QWidget* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, button->mapTo(m_host, button->rect().center()));
    };
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Enregistré dans Le Tavelune\\Recus"), QStringLiteral("Ouvrir"),
                            [&] { ++opened; });
    MessageBars::showAction(screen(), QStringLiteral("Export enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
    // Three bars are queued: clicking the first bar's action moves on to the second bar, whose
    // cross closes it and leaves the plain third bar.
    MessageBars::show(screen(), QStringLiteral("La référence est requise pour Chèque"));
    {
        ModalDialog dialog(screen(), QStringLiteral("Encaisser un paiement"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        clickThroughTheSystem(m_host->currentBar()->actionButton());
        EXPECT_EQ(opened, 1);
        clickThroughTheSystem(m_host->currentBar()->closeButton());
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(m_host->currentText(), QStringLiteral("La référence est requise pour Chèque"));
        dialog.dismiss();
        // Owned by the main window again as soon as the dialog hides, before it is destroyed.
        EXPECT_EQ(m_host->windowHandle()->transientParent(), m_window.windowHandle());
    }
    // The plain bar still counts down, so elapse closes it and the new action bar shows; its
    // action must answer now that the dialog is gone.
    MessageBars::showAction(screen(), QStringLiteral("Reçu enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
    elapse();
    clickThroughTheSystem(m_host->currentBar()->actionButton());
    EXPECT_EQ(opened, 2);
}

// The host follows the window's visibility and comes back with its bar when the window shows
// again; dismissing the bar hides the host.
TEST_F(MessageBarHostTest, HidesWhileTheWindowIsHidden) {
    MessageBars::showAction(screen(), QStringLiteral("Enregistré"), QStringLiteral("Ouvrir"), [] {});
    EXPECT_TRUE(m_host->isVisible());
    m_window.hide();
    EXPECT_FALSE(m_host->isVisible());
    m_window.show();
    EXPECT_TRUE(m_host->isVisible());
    m_host->dismissCurrent();
    EXPECT_FALSE(m_host->isVisible());
}

TEST_F(MessageBarHostTest, LongTextsWrapWithinTheWindow) {
    m_window.resize(420, 400);
    // Every ten x's become "mot trop long ", so thirty of them make a text far wider than 420
    // pixels; the host must wrap it, stay inside the window and grow taller than 48.
    MessageBars::show(
        screen(),
        QStringLiteral("Erreur : ") +
            QString(300, QLatin1Char('x')).replace(QStringLiteral("xxxxxxxxxx"), QStringLiteral("mot trop long ")));
    const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
    EXPECT_TRUE(window.contains(m_host->geometry()));
    EXPECT_GT(m_host->height(), 48);
}

// A screen as the shell lays one out: a field at the top, `body` under it taking the rest, and under the
// screen the room the bars make.
QLineEdit* layOutScreen(QWidget* screen, QWidget* body) {
    // Zero margins and spacing keep the field at the very top; body has stretch 1, so it is body
    // that gives up height when the room widget below grows.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* search = new QLineEdit(screen);
    layout->addWidget(search);
    layout->addWidget(body, 1);
    auto* room = new QWidget(screen);
    layout->addWidget(room);
    // The room widget is tied to the bars, so the body loses height while a bar shows and gets it
    // back once the bar is gone.
    MessageBars::makeRoom(room);
    return search;
}

// With an action or without, a bar leaves the last row of a list scrolled to its end in sight above it, and
// the field at the top stays where it is; once the bar is gone, the list has its height back.
TEST_F(MessageBarHostTest, NoBarCoversTheLastRowOfAList) {
    auto* list = new QListWidget(screen());
    for (int i = 1; i <= 200; ++i) list->addItem(QStringLiteral("Élève %1").arg(i));
    QLineEdit* search = layOutScreen(screen(), list);
    QApplication::processEvents();
    const int height = list->height();
    const QPoint searchAt = search->mapToGlobal(QPoint(0, 0));
    // Checks that the last row lies inside the viewport and returns its bottom in global
    // coordinates, to compare with the bar's top.
    const auto lastRowInSight = [&] {
        const QRect row = list->visualItemRect(list->item(list->count() - 1));
        EXPECT_TRUE(list->viewport()->rect().contains(row)) << row.top() << " " << row.bottom();
        return list->viewport()->mapToGlobal(row.bottomLeft()).y();
    };

    // Run once with an error bar, which times out, and once with an action bar, which starts no
    // countdown and so is dismissed by hand.
    for (const bool action : {false, true}) {
        SCOPED_TRACE(action ? "avec action" : "sans action");
        // Scrolled to the end before the bar shows, so the room has to keep that end in sight
        // rather than cut it off.
        list->scrollToBottom();
        QApplication::processEvents();
        if (action)
            MessageBars::showAction(screen(), QStringLiteral("Export enregistré"), QStringLiteral("Ouvrir"), [] {});
        else
            MessageBars::showError(screen(), QStringLiteral("Le dossier n'a pas pu être ouvert"));
        QApplication::processEvents();
        EXPECT_LT(lastRowInSight(), m_host->geometry().top());
        EXPECT_LT(list->height(), height);
        EXPECT_EQ(search->mapToGlobal(QPoint(0, 0)), searchAt);

        if (action)
            m_host->dismissCurrent();
        else
            elapse();
        QApplication::processEvents();
        EXPECT_EQ(list->height(), height);
        lastRowInSight();
    }
}

// The field being typed in keeps its place on the screen as the room appears, even in a page scrolled to its
// end; one that the room would hide is scrolled just into sight, above the bar.
TEST_F(MessageBarHostTest, TheFieldInFocusKeepsItsPlace) {
    // A resizable scroll area of forty fields, so that the room can hide a field near the end of
    // the page.
    auto* page = new QScrollArea(screen());
    page->setWidgetResizable(true);
    auto* column = new QWidget;
    auto* fields = new QVBoxLayout(column);
    QList<QLineEdit*> edits;
    for (int i = 0; i < 40; ++i) fields->addWidget(edits.emplace_back(new QLineEdit(column)));
    page->setWidget(column);
    layOutScreen(screen(), page);
    QApplication::processEvents();
    // The window must be active for setFocus to give a field focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));

    // Far above the bottom, then the last field, at the very bottom.
    for (QLineEdit* field : {edits[edits.size() - 8], edits.last()}) {
        // Each round starts scrolled to the end of the page.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        field->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        const QPoint at = field->mapToGlobal(QPoint(0, 0));
        MessageBars::show(screen(), QStringLiteral("Note enregistrée"));
        QApplication::processEvents();
        const QPoint now = field->mapToGlobal(QPoint(0, 0));
        // The room would cover the last field, so the page scrolls just enough to put its bottom
        // on the viewport's bottom edge, above the bar; the other field keeps its global position.
        if (field == edits.last()) {
            EXPECT_LT(now.y() + field->height(), m_host->geometry().top());
            EXPECT_EQ(field->mapTo(page->viewport(), QPoint(0, field->height())).y(), page->viewport()->height());
        } else {
            EXPECT_EQ(now, at);
        }
        // Closing the bar lets the next round start with no room taken.
        elapse();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace tav
