#pragma once

#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QString>

namespace tav {

// Shows the first account's recovery code, the only time it is ever shown, with a copy to the
// clipboard. It closes only through "J'ai noté le code": not by a click elsewhere, not by Échap.
class RecoveryCodeDialog : public ModalDialog {
    Q_OBJECT

public:
    explicit RecoveryCodeDialog(const QString& code, QWidget* parent = nullptr);

    QPushButton& copyButton() const { return *m_copy; }
    QPushButton& doneButton() const { return *m_done; }

private:
    QString m_code;
    QPushButton* m_copy = nullptr;
    QPushButton* m_done = nullptr;
};

}  // namespace tav
