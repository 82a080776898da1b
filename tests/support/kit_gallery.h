#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace tav {
class ModalDialog;
}

// Sample screens built from the screens' shared kit, with a school of realistic size (2,000 pupils with
// long French names, 18,000 payments), to look at every control under the theme: the `kit_gallery`
// program shows them in a 1366 × 768 window, and the gallery test renders them offscreen (and writes them
// as PNG files when TAV_GALLERY_DIR is set).
namespace tav::gallery {

struct Page {
    QString name;
    std::function<QWidget*()> build;
};

// The sample pages, in the order the program lists them.
QList<Page> pages();

// The kit's dialogs, opened over `parent` with sample content.
QStringList dialogNames();
ModalDialog* openDialog(const QString& name, QWidget* parent);

// The window of the program: the list of pages at the left, the chosen page at the right.
QWidget* window();

}  // namespace tav::gallery
