/*
 * Drives MessageBarHost through the MessageBars helpers in a shown main window, with FakeTimer
 * installed so each test decides when a bar's countdown ends. Bars shown while one is current wait
 * in a queue. Timed bars start the timer with their duration; action bars start none and leave
 * through their action, their close button or dismissCurrent. The fixture's shared State shows the
 * duration last started and holds the callback that elapse fires. Later tests check that the host,
 * a tool-tip window, answers clicks while a dialog is open and moves nothing in the page or the
 * dialog while it shows.
 */
#include "presentation/widgets/messages/message_bar_host.h"

#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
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
    // Shared between the fixture and the timer the host owns: running holds the duration of the
    // countdown in progress and is empty after stop, and callback is what elapse runs.
    struct State {
        std::optional<std::chrono::milliseconds> running;
        std::function<void()> callback;
    };

    // Takes a shared pointer so the fixture can still read the state after setTimer has taken
    // ownership of the timer itself.
    explicit FakeTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    // Starting again replaces the previous duration and callback, as restarting a real timer
    // would.
    void start(std::chrono::milliseconds duration, std::function<void()> onTimeout) override {
        m_state->running = duration;
        m_state->callback = std::move(onTimeout);
    }
    // Clears both fields, so elapse fails its assertion if the host has stopped the countdown.
    void stop() override {
        m_state->running.reset();
        m_state->callback = nullptr;
    }

private:
    std::shared_ptr<State> m_state;
};

class MessageBarHostTest : public ::testing::Test {
protected:
    // The window must be exposed before of() is asked for the host. The fake timer is installed
    // before any test shows a bar, so every bar counts down on it.
    void SetUp() override {
        m_window.setCentralWidget(new QWidget);
        m_window.resize(900, 600);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_host = MessageBarHost::of(m_window.centralWidget());
        ASSERT_NE(m_host, nullptr);
        m_host->setTimer(std::make_unique<FakeTimer>(m_timer));
    }

    // Plays the end of the current countdown. The callback is moved out and running is cleared
    // before the call because the host may start the next bar's countdown from inside the
    // callback. That call writes new values into this same State, and clearing afterwards would
    // erase them.
    void elapse() {
        ASSERT_TRUE(m_timer->running.has_value()) << "no bar is counting down";
        auto callback = std::move(m_timer->callback);
        m_timer->running.reset();
        callback();
    }

    QWidget* screen() const { return m_window.centralWidget(); }

    QMainWindow m_window;
    MessageBarHost* m_host = nullptr;
    // Created with the fixture, before SetUp hands a FakeTimer that shares this pointer to the
    // host.
    std::shared_ptr<FakeTimer::State> m_timer = std::make_shared<FakeTimer::State>();
};

// The default duration is 4000 ms. When it ends with nothing queued, the host has no current bar
// and hides.
TEST_F(MessageBarHostTest, ABarClosesAfterFourSecondsByDefault) {
    MessageBars::show(screen(), QStringLiteral("Code PIN modifié"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Code PIN modifié"));
    EXPECT_TRUE(m_host->isVisible());
    EXPECT_EQ(m_timer->running, 4000ms);
    elapse();
    EXPECT_EQ(m_host->currentBar(), nullptr);
    EXPECT_FALSE(m_host->isVisible());
}

// showError puts Erreur and a colon before the message, shows it as plain text and adds no action
// button.
TEST_F(MessageBarHostTest, ErrorsReadErreurAndTheMessage) {
    MessageBars::showError(screen(), QStringLiteral("disque plein"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Erreur : disque plein"));
    auto* text = m_host->currentBar()->findChild<QLabel*>(QStringLiteral("messageBarText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Erreur : disque plein"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(m_host->currentBar()->actionButton(), nullptr);
}

// Three bars are shown at once, so the first is current and two wait. Each elapse moves on to the
// next bar, which starts the timer with its own duration; for the second that is its 6 s, read
// back as 6000 ms.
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

// An action bar starts no countdown, so the plain bar shown after it waits in the queue. Clicking
// the action runs the callback once and closes the bar, and the waiting bar then starts its 4000
// ms countdown.
TEST_F(MessageBarHostTest, AnActionBarStaysUntilItsActionIsUsedAndLaterBarsWait) {
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Export enregistré dans Le Tavelune\\Exports"),
                            QStringLiteral("Ouvrir"), [&] { ++opened; });
    MessageBars::show(screen(), QStringLiteral("Code copié"));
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

// The close button ends an action bar without running its callback and lets the queued bar show.
TEST_F(MessageBarHostTest, ClosingAnActionBarRunsNothing) {
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("12 bulletins enregistrés"), QStringLiteral("Ouvrir le dossier"),
                            [&] { ++opened; });
    MessageBars::show(screen(), QStringLiteral("Suivant"));
    QToolButton* close = m_host->currentBar()->closeButton();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Suivant"));
}

// The context object is deleted before the click, so the action does not run, yet the click still
// closes the bar.
TEST_F(MessageBarHostTest, AnActionWhoseContextIsGoneOnlyClosesTheBar) {
    int opened = 0;
    auto* context = new QObject;
    MessageBars::showAction(
        screen(), QStringLiteral("Enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; }, context);
    delete context;
    QTest::mouseClick(m_host->currentBar()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_host->currentBar(), nullptr);
}

// of() called from a widget inside a modal dialog returns the same host as the main window's
// central widget. Bars shown from dialog content therefore appear in that one host.
TEST_F(MessageBarHostTest, OneHostPerMainWindowFoundFromItsDialogs) {
    ModalDialog dialog(screen(), QStringLiteral("Code de secours"));
    auto* inside = new QWidget;
    dialog.body()->addWidget(inside);
    dialog.show();
    EXPECT_EQ(MessageBarHost::of(inside), m_host);
    MessageBars::show(inside, QStringLiteral("Code copié"));
    EXPECT_EQ(m_host->currentText(), QStringLiteral("Code copié"));
    dialog.dismiss();
}

// The host is a window of the kind that modal dialogs never block, drawn in front of them.
TEST_F(MessageBarHostTest, SitsAtTheBottomOfTheWindowInFrontOfDialogs) {
    // The bar must lie wholly inside the main window's global rectangle, begin below its middle
    // and be centred to within one pixel; its action is clicked while the dialog stays open.
    EXPECT_EQ(m_host->windowType(), Qt::ToolTip);
    ModalDialog dialog(screen(), QStringLiteral("Modifier"));
    dialog.show();
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
    EXPECT_TRUE(m_host->isVisible());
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
    // Sends the click to the host's native window, at the button's centre mapped into host
    // coordinates, instead of to the button widget, so it goes through the window system's
    // delivery that a modal dialog can block.
    const auto clickThroughTheSystem = [this](QWidget* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, button->mapTo(m_host, button->rect().center()));
    };
    // Two action bars and a plain one are queued before the dialog opens. The first bar's action
    // is clicked and the second bar is closed with its cross, which leaves the plain bar current;
    // only the first click counts.
    int opened = 0;
    MessageBars::showAction(screen(), QStringLiteral("Enregistré dans Le Tavelune\\Recus"), QStringLiteral("Ouvrir"),
                            [&] { ++opened; });
    MessageBars::showAction(screen(), QStringLiteral("Export enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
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
    // After the dialog is gone, a new action bar waits behind the timed plain bar. elapse ends the
    // plain bar so the new one becomes current and its action can be clicked.
    MessageBars::showAction(screen(), QStringLiteral("Reçu enregistré"), QStringLiteral("Ouvrir"), [&] { ++opened; });
    elapse();
    clickThroughTheSystem(m_host->currentBar()->actionButton());
    EXPECT_EQ(opened, 2);
}

// The host follows the main window's visibility while a bar is current; dismissCurrent, with
// nothing queued, hides it.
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

// The window is narrowed to 420 pixels. Replacing each run of ten x in the 300 characters gives 30
// copies of a 14-character phrase after the Erreur prefix. The host must stay inside the window
// and grow taller than 48 pixels, so the text wraps instead of widening the bar.
TEST_F(MessageBarHostTest, LongTextsWrapWithinTheWindow) {
    m_window.resize(420, 400);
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
    // Zero margins and spacing mean the body's place depends only on the field above it and the
    // room below.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* search = new QLineEdit(screen);
    layout->addWidget(search);
    layout->addWidget(body, 1);
    auto* room = new QWidget(screen);
    layout->addWidget(room);
    // The bottom widget is handed to makeRoom, which the next test relies on to keep the bar's
    // space at the foot of the screen.
    MessageBars::makeRoom(room);
    return search;
}

// With an action or without, a bar takes the room kept for it: the list above keeps its height and the field at
// the top its place, and the last row of the list scrolled to its end stays in sight above the bar.
TEST_F(MessageBarHostTest, ABarTakesTheRoomKeptForItAndNothingMoves) {
    // 200 rows make the list scroll. Positions and the last row's rectangle are recorded after
    // processEvents, so the layout has settled before anything is compared.
    auto* list = new QListWidget(screen());
    for (int i = 1; i <= 200; ++i) list->addItem(QStringLiteral("Élève %1").arg(i));
    QLineEdit* search = layOutScreen(screen(), list);
    QApplication::processEvents();
    const QRect listAt(list->mapToGlobal(QPoint(0, 0)), list->size());
    const QPoint searchAt = search->mapToGlobal(QPoint(0, 0));
    list->scrollToBottom();
    QApplication::processEvents();
    const QRect lastRow = list->visualItemRect(list->item(list->count() - 1));
    ASSERT_TRUE(list->viewport()->rect().contains(lastRow));

    // The same checks run first for an error bar, which counts down, then for an action bar. Each
    // bar is removed the way its kind allows, by elapse or by dismissCurrent, so the second pass
    // starts with an empty host.
    for (const bool action : {false, true}) {
        SCOPED_TRACE(action ? "avec action" : "sans action");
        if (action)
            MessageBars::showAction(screen(), QStringLiteral("Export enregistré"), QStringLiteral("Ouvrir"), [] {});
        else
            MessageBars::showError(screen(), QStringLiteral("Le dossier n'a pas pu être ouvert"));
        QApplication::processEvents();
        ASSERT_TRUE(m_host->isVisible());
        EXPECT_EQ(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()), listAt);
        EXPECT_EQ(search->mapToGlobal(QPoint(0, 0)), searchAt);
        EXPECT_EQ(list->visualItemRect(list->item(list->count() - 1)), lastRow);
        EXPECT_LT(listAt.bottom(), m_host->geometry().top()) << "the bar covers none of the list";

        if (action)
            m_host->dismissCurrent();
        else
            elapse();
        QApplication::processEvents();
        EXPECT_EQ(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()), listAt);
    }
}

// A dialog over a window of each size, short or as tall as the window lets it be: while a bar shows, its card
// and its buttons stay where they were, and the bar covers none of the card.
TEST_F(MessageBarHostTest, ADialogStaysWhereItWasWhileABarShows) {
    // The tall cases set a card height near or equal to the window's height: 700 of 720, 760 of
    // 768 and 640 of 640.
    struct Case {
        const char* name;
        QSize window;
        int cardHeight;  // 0: as its content asks
    };
    const Case cases[] = {
        {"court, 1280 x 720", {1280, 720}, 0},
        {"haut, 1280 x 720", {1280, 720}, 700},
        {"haut, 1366 x 768", {1366, 768}, 760},
        {"haut, 1100 x 640", {1100, 640}, 640},
    };
    // Each case builds a fresh dialog over the resized window, with six fields and two buttons. It
    // records the card and both buttons in global coordinates before any bar shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.resize(c.window);
        QApplication::processEvents();
        ModalDialog dialog(screen(), QStringLiteral("Encaisser un paiement"));
        for (int i = 0; i < 6; ++i) dialog.body()->addWidget(new QLineEdit(&dialog));
        QPushButton* cancel = dialog.addAction(QStringLiteral("Annuler"));
        QPushButton* save = dialog.addAction(QStringLiteral("Valider le paiement"), theme::ButtonVariant::Primary);
        if (c.cardHeight > 0) dialog.setCardHeight(c.cardHeight);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
        const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QRect card = onScreen(dialog.card());
        const QRect cancelAt = onScreen(cancel);
        const QRect saveAt = onScreen(save);

        for (const bool action : {false, true}) {
            // Bars are shown from the dialog itself, which reaches the main window's host. After
            // each bar is dismissed, the save button must still be where it was.
            if (action)
                MessageBars::showAction(&dialog, QStringLiteral("Enregistré dans Le Tavelune\\Recus"),
                                        QStringLiteral("Ouvrir"), [] {});
            else
                MessageBars::show(&dialog, QStringLiteral("La référence est requise pour Chèque"));
            QApplication::processEvents();
            ASSERT_TRUE(m_host->isVisible());
            EXPECT_EQ(onScreen(dialog.card()), card);
            EXPECT_EQ(onScreen(cancel), cancelAt);
            EXPECT_EQ(onScreen(save), saveAt);
            EXPECT_FALSE(card.intersects(m_host->geometry())) << "the bar covers the card";
            m_host->dismissCurrent();
            QApplication::processEvents();
            EXPECT_EQ(onScreen(save), saveAt);
        }
        dialog.dismiss();
    }
}

}  // namespace
}  // namespace tav
