#pragma once

#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QVariant>

#include <functional>
#include <optional>

class QListWidget;

namespace tav {

// A dialog that offers a list of entries and answers with the one chosen ("Copier l'emploi du temps
// de…"): a click on an entry, or Enter on the current one, answers its value; the close cross and
// "Annuler" answer "cancelled", Escape and a click outside "dismissed". A grey note may follow the list.
//
//   ChoiceListDialog::choose(this,
//       {.title = QStringLiteral("Copier l'emploi du temps de…"),
//        .entries = {{QStringLiteral("CM1 A"), QStringLiteral("cls_1")}, ...},
//        .note = QStringLiteral("Les horaires, salles et enseignants sont repris. ...")},
//       [this](const QVariant& classId) { copyFrom(classId.toString()); });
//
// Children: "choiceList", "choiceListNote", "choiceListCancel". objectName "choiceListDialog".
class ChoiceListDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Entry {
        QString label;
        QVariant value;
    };
    struct Options {
        QString title;
        QList<Entry> entries;
        QString note;
    };

    ChoiceListDialog(QWidget* parent, const Options& options);

    // `then` runs only when an entry is chosen, while `parent` exists.
    static ChoiceListDialog* choose(QWidget* parent, const Options& options, std::function<void(const QVariant&)> then);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

}  // namespace tav
