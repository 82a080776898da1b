#pragma once

#include "presentation/widgets/dialogs/modal_dialog.h"

#include <functional>

class QPushButton;

namespace tav {

// A yes/no question in a ModalDialog: the text, then "Annuler" (answers "cancelled") and the
// confirm button (answers the value true). A click outside or Escape dismisses it (no answer).
// The destructive variant shows the confirm button filled in red.
//
//   ConfirmDialog::ask(this,
//       {.title = QStringLiteral("Supprimer cette dépense"),
//        .text = label + QStringLiteral(" — ") + amount + QStringLiteral(" FCFA"),
//        .confirmLabel = QStringLiteral("Supprimer"),
//        .destructive = true},
//       [this](bool yes) { if (yes) deleteExpense(); });
//
// `then` runs once, only while the parent (first argument) exists; `yes` is true only for the confirm
// button. Children: "confirmDialogText", "confirmDialogCancel", "confirmDialogConfirm".
// objectName "confirmDialog".
class ConfirmDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString text;
        QString confirmLabel = QStringLiteral("Confirmer");
        QString cancelLabel = QStringLiteral("Annuler");
        bool destructive = false;
    };

    ConfirmDialog(QWidget* parent, const Options& options);

    static ConfirmDialog* ask(QWidget* parent, const Options& options, std::function<void(bool yes)> then);

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

}  // namespace tav
