/*
 * Builds a ModalDialog that offers one of several actions. The body holds a wrapped plain-text
 * sentence; a "none" button cancels, and each choice button finishes the dialog with the choice's
 * id. ask creates and opens the dialog and turns the DialogResult into the id handed to the
 * caller's callback. Buttons are found again by their object names.
 */
#include "presentation/widgets/dialogs/action_choice_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

ActionChoiceDialog::ActionChoiceDialog(QWidget* parent, const Options& options) : ModalDialog(parent, options.title) {
    setObjectName(QStringLiteral("actionChoiceDialog"));
    auto* text = new QLabel(options.text, card());
    text->setObjectName(QStringLiteral("actionChoiceText"));
    // Plain text keeps a sentence containing markup characters from being read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    theme::setTextStyle(text, theme::TextStyle::Body);
    // The card grows with its buttons; the sentence wraps within it.
    text->setMinimumWidth(380);
    body()->addWidget(text);

    // The "none" button is added before any choice button.
    m_none = addAction(options.noneLabel, theme::ButtonVariant::Text);
    m_none->setObjectName(QStringLiteral("actionChoiceNone"));
    connect(m_none, &QPushButton::clicked, this, &ModalDialog::cancel);
    for (const Choice& choice : options.choices) {
        QPushButton* button = addAction(choice.label, choice.variant);
        button->setObjectName(QStringLiteral("actionChoice_") + choice.id);
        if (!choice.icon.isNull()) {
            // Filled buttons get a surface-coloured icon and outlined or text buttons a primary
            // one, so the icon contrasts with the button's own background.
            const bool filled =
                choice.variant != theme::ButtonVariant::Outlined && choice.variant != theme::ButtonVariant::Text;
            button->setIcon(QIcon(theme::tinted(choice.icon, filled ? theme::surface : theme::primary, 18, 2.0)));
        }
        // Each button captures its own copy of the id.
        connect(button, &QPushButton::clicked, this, [this, id = choice.id] { finishWith(id); });
    }
}

QPushButton* ActionChoiceDialog::choiceButton(const QString& id) const {
    // The lookup is by object name, so an unknown id gives nullptr; with repeated ids, only one of
    // the buttons is found.
    return findChild<QPushButton*>(QStringLiteral("actionChoice_") + id);
}

ActionChoiceDialog* ActionChoiceDialog::ask(QWidget* parent, const Options& options,
                                            std::function<void(const std::optional<QString>& id)> then) {
    auto* dialog = new ActionChoiceDialog(parent, options);
    dialog->openFor(parent, [then = std::move(then)](const DialogResult& result) {
        // An empty callback is skipped.
        if (then) then(result.valueAs<QString>());
    });
    return dialog;
}

}  // namespace tav

#include "moc_action_choice_dialog.cpp"
