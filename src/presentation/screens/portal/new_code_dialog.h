#pragma once

#include "data/models/access_code_model.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

class QLabel;
class QPushButton;

namespace tav {

// Shows a code just issued: "Code pour <holder>", the code large and monospaced, "Copier" (the code goes
// to the clipboard, "Code copié"), "Valable jusqu'au 31/10/2027" and "Terminé", which closes it (Enter
// too). Children: "newCode", "copyCodeButton", "newCodeValidity", "newCodeDone". objectName "newCodeDialog".
class NewCodeDialog : public ModalDialog {
    Q_OBJECT
public:
    NewCodeDialog(const QString& holder, const AccessCode& code, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_done;
};

}  // namespace tav
