#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace tav {

// The product's mark at the top of the sidebar: the crescent of the sign-in logo in a 32-pixel circle
// with a thin translucent white rim, drawn rather than shipped as a picture.
class BrandMark : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 32;

    explicit BrandMark(QWidget* parent = nullptr);

    // The same mark, without the rim, as the windows' icon.
    static QIcon applicationIcon();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_drawn;  // the mark at the screen's pixel ratio, drawn once: the sidebar repaints often
};

}  // namespace tav
