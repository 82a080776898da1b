#include "presentation/providers/file_dialog_providers.h"

#include <QFileDialog>

namespace tav {

FileDialogs FileDialogs::system() {
    return {
        .openFile =
            [](QWidget* parent, const QString& title, const QString& filter) {
                return QFileDialog::getOpenFileName(parent, title, QString(), filter);
            },
        .saveFile = [](QWidget* parent, const QString& title,
                       const QString& suggested) { return QFileDialog::getSaveFileName(parent, title, suggested); },
    };
}

const state::Provider<FileDialogs> fileDialogsProvider{[](state::Ref&) { return FileDialogs::system(); }};

}  // namespace tav
