#pragma once

#include "presentation/widgets/dialogs/form_dialog.h"

#include <QSize>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tav {

// A settings form too tall for every window: a form whose card keeps a given size within the window it
// covers (never taller than the window less its margins) and whose fields scroll between two thin rules,
// under the title and above the actions. The school form and the user form are this.
// Children: "formScroll" (the scroll area). The form's content goes in form().
class ScrollingFormDialog : public FormDialog {
    Q_OBJECT
public:
    ScrollingFormDialog(QWidget* parent, const QString& title, const QString& submitLabel, QSize cardSize);

    QVBoxLayout* form() const { return m_form; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The field that has the keyboard when the dialog opens, its text not selected (a pre-filled name
    // must not go at the first key).
    void setFirstField(QLineEdit* field) { m_first = field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSize m_cardSize;
    QLineEdit* m_first = nullptr;
    QScrollArea* m_scroll;
    QVBoxLayout* m_form;
};

}  // namespace tav
