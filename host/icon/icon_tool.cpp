// Draws the program's icon from the application's own mark, at the sizes Windows asks for, into an .ico file.
// Run at build time so that the icon always matches the mark the application draws.
#include "icon/ico_writer.h"
#include "presentation/screens/shell/brand_mark.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbanel_icon_tool OUTPUT.ico\n");
        return 2;
    }

    tav::BrandMark mark;
    QList<QImage> images;
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The mark is drawn in vectors on its own square: scaled, it stays sharp at every size.
        painter.scale(qreal(side) / mark.width(), qreal(side) / mark.height());
        mark.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        images.append(image);
    }

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(tav::host::icoFile(images)) < 0 || !file.commit()) {
        std::fprintf(stderr, "orbanel_icon_tool: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
