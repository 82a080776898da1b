#pragma once

#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/dialog_result.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSize>

#include <initializer_list>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tav {

// The base of the application's modal dialogs: a white card (radius 12, padding 24) with a title,
// a body and a row of actions at the bottom right, centred over the dimmed main window. Clicking the
// dimmed area outside the card, or pressing Escape, dismisses the dialog unless setDismissible(false)
// (then both are refused). The dialog ends with a DialogResult: a value, "cancelled" or "dismissed".
//
//   auto* dialog = new ModalDialog(this, QStringLiteral("Code de secours"));
//   dialog->setDismissible(false);
//   dialog->body()->addWidget(new QLabel(...));
//   QPushButton* ok = dialog->addAction(QStringLiteral("J'ai noté le code"), theme::ButtonVariant::Primary);
//   connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->finishWith(true); });
//   dialog->openFor(this, [this](const DialogResult& result) { ... runs only while `this` lives ... });
//
// A form dialog is a subclass that builds its body in its constructor and calls finishWith(answer)
// after a successful save, cancel() from "Annuler"; a BusyButton goes in with addActionWidget().
// openFor() returns at once (the dialog deletes itself after calling back); run() waits in a nested
// event loop and returns the result (the caller must then check that it still exists, as after any wait).
//
// The card never outgrows the window it covers, at any size the window allows: the title and the actions keep
// their place at its top and bottom, and the body scrolls between them once the window is too low for it (a
// scroll area of the body's own gives up its height first). The dialog never resizes or moves that window.
// The card is centred above the bottom of the window, which stays free for the message bars
// (MessageBarHost::kRoom): a bar shown while the dialog is open covers none of it, and nothing moves for it.
// Tab goes through the body, then the actions in their order, then the close cross.
//
// Children: "modalDialogCard", "modalDialogTitle", "modalDialogBody" (the body's scroll area),
// "modalDialogClose". objectName "modalDialog" unless named.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget* parent, const QString& title = {});
    ~ModalDialog() override;

    void setTitle(const QString& title);
    QString title() const;

    // The layout to put the content in (between the title and the actions).
    QVBoxLayout* body() const { return m_body; }
    // A row of fields side by side, added to the end of the body.
    QHBoxLayout* addBodyRow();
    // The body's scroll area: it scrolls only once the card would not fit the window.
    QScrollArea* bodyArea() const { return m_bodyArea; }
    // Adds a push button to the action row (right-aligned, in the order added). It does nothing by itself:
    // connect it. Enter never presses it unless the caller makes it the default button.
    QPushButton* addAction(const QString& text, theme::ButtonVariant variant = theme::ButtonVariant::Text);
    void addActionWidget(QWidget* widget);
    // Puts a widget at the left end of the action row (a wizard's "← Précédent").
    void addLeadingActionWidget(QWidget* widget);

    // A close cross in the header, which answers "cancelled" (like "Annuler").
    void setCloseButtonShown(bool shown);
    // Whether Escape and a click outside the card close the dialog (default true).
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }
    // A fixed width for the card's content, in logical pixels.
    void setContentWidth(int width);
    // A fixed size for the whole card (0 in one dimension: as its content asks), kept within the window: a
    // window too small for it gets it smaller, its body scrolling.
    void setCardSize(QSize size);
    void setCardHeight(int height) { setCardSize(QSize(m_cardSize.width(), height)); }
    QWidget* card() const { return m_card; }

    // Each ends the dialog; only the first call counts.
    void finishWith(std::any answer = true);
    void cancel();
    void dismiss();  // always closes, even when the user may not dismiss the dialog

    bool isFinished() const { return m_finished; }
    DialogResult dialogResult() const { return m_result; }

    // Shows the dialog modally and returns at once. `then` runs once with the result, only while
    // `context` exists; the dialog then deletes itself.
    void openFor(QObject* context, std::function<void(const DialogResult&)> then);
    // Makes the dialog's window and writes the pixels it paints into, a part at each call, over the turns
    // before it opens; true once all are written. A dialog the size of the window it covers paints into a few
    // megabytes of new memory, which the system hands over page by page as it is first written: that was most
    // of a dialog's first paint, longer than a frame on a slow machine.
    bool prepareSurface();
    // Shows the dialog modally and waits for its result.
    DialogResult run();

    // QDialog's own endings: accept() answers true, reject() (Escape, the window's close) dismisses.
    void accept() override;
    void reject() override;

signals:
    void closedWith(const tav::DialogResult& result);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_surfacePart = 0;  // the parts of its pixels prepareSurface() has written

    void finish(DialogResult result);
    void cover();
    void takeBackdrop();
    void followSource(QWidget* source);
    QWidget* coveredWindow() const;
    // The card's size within a layer of that size.
    void fitCard(QSize layer);
    // Tab's order: the body, then the actions as they are laid out, then the cross.
    void orderStops();

    QWidget* m_card;
    QLabel* m_title;
    QToolButton* m_close;
    QScrollArea* m_bodyArea;
    QVBoxLayout* m_body;
    QHBoxLayout* m_actions;
    bool m_dismissible = true;
    bool m_finished = false;
    bool m_pressOutside = false;
    DialogResult m_result;
    QSize m_cardSize{0, 0};  // a fixed size asked for, 0 where none was
    QPointer<QWidget> m_covered;
    QImage m_backdrop;  // what the dialog covers, painted for it when its window keeps no pixels in memory
    QPoint m_backdropAt;
    QPointer<QWidget> m_source;  // the window (or the dialog below) the backdrop is a picture of
    QTimer* m_refresh;           // takes the picture again once the source has repainted
};

// Fields side by side in a dialog's body, 12 px apart and each held to the top (a field that shows its error
// under it grows downwards without moving the others), sharing the width equally; none: an empty row, for
// fields added to it.
QHBoxLayout* sideBySide(std::initializer_list<QWidget*> fields = {});
// Two fields sharing the width by their stretches.
QHBoxLayout* sideBySide(QWidget* left, int leftStretch, QWidget* right, int rightStretch);

}  // namespace tav
