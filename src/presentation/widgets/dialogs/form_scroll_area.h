#pragma once

#include <QScrollArea>

namespace tav {

// The body of a form dialog that must stay inside a 1366 x 768 window (the expense form, the service
// form): as tall as its form while the window has room, and scrolling vertically once the dialog is
// squeezed. Never sideways.
//
//   auto* form = new QWidget;
//   auto* fields = new QVBoxLayout(form);   // the fields...
//   body()->addWidget(new FormScrollArea(form));
//
// objectName "formScrollArea" unless named.
class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget* form, QWidget* parent = nullptr);

    // The form's own height (plus the vertical bar's width, kept free so that no field is covered).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // At the width it is given, as its form is laid out there: a message that fits one line there takes one,
    // the room its box keeps, and the dialog keeps its size.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tav
