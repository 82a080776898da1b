/*
 * Builds a yes/no dialog from a plain-text label and two buttons. The cancel button is wired to
 * ModalDialog::cancel, and the confirm button answers finishWith(true). ask() opens the dialog for
 * the parent and reduces whatever result comes back to a single bool for the callback.
 */
#include "presentation/widgets/dialogs/confirm_dialog.h"

#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

ConfirmDialog::ConfirmDialog(QWidget* parent, const Options& options) : ModalDialog(parent, options.title) {
    setObjectName(QStringLiteral("confirmDialog"));
    auto* text = new QLabel(options.text, card());
    text->setObjectName(QStringLiteral("confirmDialogText"));
    // Plain text shows the caller's text exactly, so characters such as "<" in a label are not
    // read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    theme::setTextStyle(text, theme::TextStyle::Body);
    body()->addWidget(text);
    setContentWidth(380);

    m_cancel = addAction(options.cancelLabel, theme::ButtonVariant::Text);
    m_cancel->setObjectName(QStringLiteral("confirmDialogCancel"));
    // A destructive question gets the Danger variant; any other question gets Primary.
    m_confirm = addAction(options.confirmLabel,
                          options.destructive ? theme::ButtonVariant::Danger : theme::ButtonVariant::Primary);
    m_confirm->setObjectName(QStringLiteral("confirmDialogConfirm"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::cancel);
    connect(m_confirm, &QPushButton::clicked, this, [this] { finishWith(true); });
}

ConfirmDialog* ConfirmDialog::ask(QWidget* parent, const Options& options, std::function<void(bool yes)> then) {
    auto* dialog = new ConfirmDialog(parent, options);
    dialog->openFor(parent, [then = std::move(then)](const DialogResult& result) {
        // `then` runs for every outcome: a cancel or a dismissal holds no bool, so value_or gives
        // false, and only the confirm button's true yields yes.
        if (then) then(result.valueAs<bool>().value_or(false));
    });
    return dialog;
}

}  // namespace tav

#include "moc_confirm_dialog.cpp"
