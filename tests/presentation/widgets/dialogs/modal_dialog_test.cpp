/*
 * Tests ModalDialog, a layer that covers the main window and answers a caller once with a value, a
 * cancellation or a dismissal. Each test builds a dialog through makeDialog, opens it with open
 * (which routes the answer into m_calls and m_result), then drives it by clicks, keys or direct
 * calls. The tests cover how each ending is reached, that only the first ending counts, the
 * self-deletion that follows, the refused endings when not dismissible, geometry that tracks the
 * window, a surface prepared before opening, and the blocking run() path.
 */
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tav {
namespace {

class ModalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialogs cover this window, so the tests' geometry checks compare against its 800×600
        // size and its global position.
        m_window.resize(800, 600);
        // makeDialog parents each dialog to the central widget, so one has to exist before any
        // test runs.
        m_window.setCentralWidget(new QWidget);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // A dialog with a field, "Annuler" (cancels) and "Enregistrer" (answers a receipt number).
    ModalDialog* makeDialog() {
        // The dialog's parent is the central widget, while open() passes the main window as the
        // callback's context.
        auto* dialog = new ModalDialog(m_window.centralWidget(), QStringLiteral("Encaisser"));
        dialog->body()->addWidget(new QLineEdit);
        QPushButton* cancel = dialog->addAction(QStringLiteral("Annuler"));
        cancel->setObjectName(QStringLiteral("cancel"));
        QPushButton* save = dialog->addAction(QStringLiteral("Enregistrer"), theme::ButtonVariant::Primary);
        save->setObjectName(QStringLiteral("save"));
        // Cancel goes straight to ModalDialog::cancel, while save answers with a string, so the
        // two buttons give the two kinds of ending the tests tell apart.
        QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalDialog::cancel);
        QObject::connect(save, &QPushButton::clicked, dialog,
                         [dialog] { dialog->finishWith(QStringLiteral("REC-2025-0001")); });
        return dialog;
    }

    // Opens the dialog and records what it answers.
    QPointer<ModalDialog> open(ModalDialog* dialog) {
        // Every answer bumps m_calls, so tests can check that an ending reached the caller exactly
        // once, and m_result keeps the last one.
        dialog->openFor(&m_window, [this](const DialogResult& result) {
            ++m_calls;
            m_result = result;
        });
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // A QPointer goes back so tests can see the dialog become null once it deletes itself.
        return dialog;
    }

    // Halves the card's top-left corner to get a point in the dimmed margin between the layer's
    // origin and the card; a card at (200, 100) gives (100, 50).
    static QPoint outsideCard(ModalDialog* dialog) {
        return QPoint(dialog->card()->geometry().left() / 2, dialog->card()->geometry().top() / 2);
    }

    QMainWindow m_window;
    // The number of times the open() callback ran, which tests use to catch a second or missing
    // answer.
    int m_calls = 0;
    DialogResult m_result;
};

TEST_F(ModalDialogTest, AnswersAValue) {
    auto dialog = open(makeDialog());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    ASSERT_EQ(m_calls, 1);
    EXPECT_TRUE(m_result.hasValue());
    EXPECT_EQ(m_result.valueAs<QString>(), QStringLiteral("REC-2025-0001"));
    // The stored value is a QString, so asking for it as bool yields nullopt rather than a
    // converted value.
    EXPECT_EQ(m_result.valueAs<bool>(), std::nullopt);
    // The dialog hides as soon as it answers; the QPointer is still set here because deletion is
    // deferred.
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ModalDialogTest, CancelButtonAndCloseCrossAnswerCancelled) {
    auto first = open(makeDialog());
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_TRUE(m_result.isCancelled());

    auto* second = makeDialog();
    // The close cross, found by its object name modalDialogClose, is only shown once this is
    // turned on.
    second->setCloseButtonShown(true);
    open(second);
    QTest::mouseClick(second->findChild<QWidget*>(QStringLiteral("modalDialogClose")), Qt::LeftButton);
    // Two answers in all: one from the first dialog's cancel button, one from the second dialog's
    // cross.
    EXPECT_EQ(m_calls, 2);
    EXPECT_TRUE(m_result.isCancelled());
}

TEST_F(ModalDialogTest, EscapeAndOutsideClickDismiss) {
    auto first = open(makeDialog());
    // Escape counts as a dismissal, not a cancellation, which lets the caller tell "closed away"
    // from "refused".
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_result.isDismissed());

    auto second = open(makeDialog());
    // The click lands on the dialog's own surface outside the card, where the dimmed window shows.
    QTest::mouseClick(second, Qt::LeftButton, {}, outsideCard(second));
    EXPECT_EQ(m_calls, 2);
    EXPECT_TRUE(m_result.isDismissed());
}

TEST_F(ModalDialogTest, ClickInsideTheCardDoesNotDismiss) {
    auto dialog = open(makeDialog());
    QWidget* card = dialog->card();
    // The first click lands on the layer at a point just inside the card's top-left corner, and
    // the second lands on the card itself near its lower edge; neither may end the dialog.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, card->geometry().topLeft() + QPoint(4, 4));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 4));
    EXPECT_EQ(m_calls, 0);
    EXPECT_TRUE(dialog->isVisible());
    // Ends the dialog by hand so it does not stay open over the fixture's window.
    dialog->dismiss();
}

TEST_F(ModalDialogTest, RefusesEscapeAndOutsideClickWhenNotDismissible) {
    auto* dialog = makeDialog();
    // Has to be set before opening, and it only turns off Escape, outside clicks and close();
    // explicit endings still work.
    dialog->setDismissible(false);
    open(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideCard(dialog));
    // A plain close() is refused as well, so the dialog stays visible and no answer is sent.
    dialog->close();
    EXPECT_EQ(m_calls, 0);
    EXPECT_TRUE(dialog->isVisible());
    // Its own buttons still close it.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_result.hasValue());
}

TEST_F(ModalDialogTest, OnlyTheFirstEndingCounts) {
    auto dialog = open(makeDialog());
    // Three endings in a row: the cancel wins, and the later value and dismissal are dropped
    // without a second callback.
    dialog->cancel();
    dialog->finishWith(true);
    dialog->dismiss();
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_result.isCancelled());
}

TEST_F(ModalDialogTest, DeletesItselfAfterAnswering) {
    auto dialog = open(makeDialog());
    dialog->finishWith(true);
    // Flushes the deleteLater queued by the answer, which clears the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ModalDialogTest, DoesNotCallBackOnceItsContextIsGone) {
    // A plain QObject used as the callback's context; deleting it has to cut the dialog off from
    // calling back.
    auto* context = new QObject;
    bool called = false;
    auto* dialog = makeDialog();
    dialog->openFor(context, [&](const DialogResult&) { called = true; });
    delete context;
    dialog->finishWith(true);
    EXPECT_FALSE(called);
}

TEST_F(ModalDialogTest, CoversTheMainWindowAndIsApplicationModal) {
    auto dialog = open(makeDialog());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->geometry(), QRect(m_window.mapToGlobal(QPoint(0, 0)), m_window.size()));
    EXPECT_TRUE(dialog->rect().contains(dialog->card()->geometry()));
    // The window grows to 900×700, and the test expects the layer to match without any event
    // processing in between.
    m_window.resize(900, 700);
    EXPECT_EQ(dialog->size(), QSize(900, 700));
    dialog->dismiss();
}

// Prepared a part at a time before it opens, a dialog opens as any other: over the window, its card painted on the
// dimmed window, and answering.
TEST_F(ModalDialogTest, APreparedDialogOpensAsAnyOther) {
    ModalDialog* dialog = makeDialog();
    // Counts the calls including the one that finally returns true, so 4 means three partial steps
    // and then done.
    int calls = 1;
    while (!dialog->prepareSurface()) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(dialog->isVisible());
    auto shown = open(dialog);
    // Once shown, preparing again has nothing left to do and returns true at once.
    EXPECT_TRUE(dialog->prepareSurface());  // shown: nothing left to prepare
    EXPECT_EQ(dialog->geometry(), QRect(m_window.mapToGlobal(QPoint(0, 0)), m_window.size()));
    const QImage picture = dialog->grab().toImage();
    // The card's centre must differ from the dimmed margin, which shows that the card is painted
    // over a darkened picture of the window.
    EXPECT_NE(picture.pixelColor(dialog->card()->geometry().center()), picture.pixelColor(outsideCard(dialog)));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(m_result.valueAs<QString>(), QStringLiteral("REC-2025-0001"));
}

// A window manager that places the layer a few pixels from where it was asked to go: the dimmed picture of the window
// follows, so that what lies behind shows where it is (the date picker drew the screen 10 pixels up and left).
TEST_F(ModalDialogTest, ThePictureBehindFollowsTheLayerWhereverItIsPlaced) {
    // A solid red square at a known place, so a picture of the window that is drawn shifted would
    // show the window's ground there instead.
    auto* badge = new QWidget(m_window.centralWidget());
    badge->setGeometry(200, 150, 40, 40);
    badge->setAutoFillBackground(true);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, QColor(0xB3, 0x26, 0x1E));
    badge->setPalette(palette);
    badge->show();
    QCoreApplication::processEvents();
    auto dialog = open(makeDialog());
    // Near the badge's corner: a picture 10 pixels off shows the window's ground there.
    const QPoint spot = badge->mapToGlobal(QPoint(3, 3));
    // Turns the badge's global spot into dialog coordinates and reads that pixel from the dialog's
    // own rendering.
    const auto shownAt = [&] { return dialog->grab().toImage().pixelColor(spot - dialog->mapToGlobal(QPoint(0, 0))); };
    const QColor before = shownAt();
    EXPECT_GT(before.red(), before.green() + 40) << "the red badge, dimmed";
    // Moves the layer 10 pixels right and down, the way a window manager might misplace it; the
    // pixel at the same global spot must stay the same.
    dialog->move(dialog->pos() + QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAt(), before);
    dialog->dismiss();
}

TEST_F(ModalDialogTest, RunWaitsForTheAnswer) {
    auto* dialog = makeDialog();
    // Runs inside run()'s wait, since the zero timer fires only once control reaches an event
    // loop; the dialog as the timer's context keeps it from firing after deletion.
    QTimer::singleShot(0, dialog, [dialog] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    });
    const DialogResult result = dialog->run();
    EXPECT_EQ(result.valueAs<QString>(), QStringLiteral("REC-2025-0001"));
    // run() returned without the dialog being deleted here, so the test frees it.
    delete dialog;
}

TEST_F(ModalDialogTest, RunReportsDismissedWhenTheDialogIsDestroyed) {
    auto* dialog = makeDialog();
    // Destroys the dialog while run() is waiting; run() must then come back reporting a dismissal
    // instead of waiting forever.
    QTimer::singleShot(0, dialog, [dialog] { dialog->deleteLater(); });
    EXPECT_TRUE(dialog->run().isDismissed());
}

}  // namespace
}  // namespace tav
