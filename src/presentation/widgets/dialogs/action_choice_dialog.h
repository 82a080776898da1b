#pragma once

#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QIcon>

#include <functional>
#include <optional>

class QPushButton;

namespace tav {

// A question answered by one of several buttons, plus one that answers nothing ("Paiement enregistré —
// reçu REC-2026-0001": "Rien", "Confirmer par WhatsApp", "Imprimer le reçu"). Each choice button answers
// its id; the "nothing" button answers "cancelled"; Escape and a click outside "dismissed".
//
//   ActionChoiceDialog::ask(this,
//       {.title = QStringLiteral("Paiement enregistré — reçu ") + number,
//        .text = QStringLiteral("Que souhaitez-vous faire ?"),
//        .noneLabel = QStringLiteral("Rien"),
//        .choices = {{"whatsapp", QStringLiteral("Confirmer par WhatsApp"), theme::ButtonVariant::Outlined, chatIcon},
//                    {"print", QStringLiteral("Imprimer le reçu"), theme::ButtonVariant::Primary, printIcon}}},
//       [this](const std::optional<QString>& id) { if (id == "print") ...; });
//
// `then` runs once with the id chosen, or none. Children: "actionChoiceText", "actionChoiceNone", and one
// button per choice named "actionChoice_" + its id. objectName "actionChoiceDialog".
class ActionChoiceDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Choice {
        QString id;
        QString label;
        theme::ButtonVariant variant = theme::ButtonVariant::Outlined;
        QIcon icon;
    };
    struct Options {
        QString title;
        QString text;
        QString noneLabel = QStringLiteral("Annuler");
        QList<Choice> choices;
    };

    ActionChoiceDialog(QWidget* parent, const Options& options);

    static ActionChoiceDialog* ask(QWidget* parent, const Options& options,
                                   std::function<void(const std::optional<QString>& id)> then);

    QPushButton* choiceButton(const QString& id) const;
    QPushButton* noneButton() const { return m_none; }

private:
    QPushButton* m_none;
};

}  // namespace tav
