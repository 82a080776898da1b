#pragma once

#include <QWidget>

class QFrame;
class QVBoxLayout;

namespace tav {

// The sign-in and first-account pages: one white card centred on the dark application background; the
// card scrolls when the window is too low for it.
class AuthCardPage : public QWidget {
    Q_OBJECT

public:
    explicit AuthCardPage(int cardWidth, QWidget* parent = nullptr);

protected:
    QVBoxLayout* card() const { return m_card; }
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_card = nullptr;
};

}  // namespace tav
