#pragma once

#include "presentation/theme/style_roles.h"

#include <QPushButton>

class QVariantAnimation;

namespace tav {

// The button of a write or a long action. While busy it is disabled and shows a small turning
// progress indicator in place of its text and icon; its size does not change.
//
//   auto* save = new BusyButton(QStringLiteral("Enregistrer"), theme::ButtonVariant::Primary, this);
//   connect(save, &QPushButton::clicked, this, &MyDialog::save);
//   void MyDialog::save() { save->setBusy(true); ... later: if still shown, save->setBusy(false); }
//
// setBusy(false) gives back the enabled state the button had when it became busy. text() stays the
// label throughout. objectName "busyButton" unless the screen names it.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    // Where the indicator goes while busy.
    enum class BusyLook {
        InPlaceOfContent,  // alone, centred, instead of the text and icon
        InPlaceOfIcon,     // where the icon was, the text staying
    };

    explicit BusyButton(const QString& text, theme::ButtonVariant variant = theme::ButtonVariant::Primary,
                        QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setBusyLook(BusyLook look);

signals:
    void busyChanged(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor spinnerColour() const;

    bool m_busy = false;
    BusyLook m_look = BusyLook::InPlaceOfContent;
    bool m_enabledBeforeBusy = true;
    int m_angle = 0;
    QVariantAnimation* m_animation;
};

}  // namespace tav
