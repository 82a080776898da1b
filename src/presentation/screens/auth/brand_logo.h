#pragma once

#include <QWidget>

namespace tav {

// The product's picture on the sign-in card, drawn rather than shipped as a file: a crescent moon
// beside the name "Le Tavelune".
class BrandLogo : public QWidget {
    Q_OBJECT

public:
    explicit BrandLogo(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {230, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tav
