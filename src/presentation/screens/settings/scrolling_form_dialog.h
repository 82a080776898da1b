#pragma once

#include "presentation/widgets/modal_dialog.h"

#include <QSize>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tav {

// A settings form too tall for every window: a dialog whose card keeps a given size within the window it
// covers (never taller than the window less its margins) and whose form scrolls between two thin rules,
// under the title and above the actions. The school form and the user form are this.
// Children: "formScroll" (the scroll area). The form's content goes in form().
class ScrollingFormDialog : public ModalDialog {
    Q_OBJECT
public:
    ScrollingFormDialog(QWidget* parent, const QString& title, QSize cardSize);

    QVBoxLayout* form() const { return m_form; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The field that has the keyboard when the dialog opens, its text not selected (a pre-filled name
    // must not go at the first key).
    void setFirstField(QLineEdit* field) { m_first = field; }
    // Scrolls the form so that `widget` shows (a message that has just appeared below the fields).
    void reveal(QWidget* widget);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSize m_cardSize;
    QLineEdit* m_first = nullptr;
    QScrollArea* m_scroll;
    QVBoxLayout* m_form;
};

}  // namespace tav
