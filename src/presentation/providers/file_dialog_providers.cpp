/*
 * Builds the real FileDialogs, each member passing its arguments unchanged to FileChooser, and
 * offers it through a provider that depends on nothing else.
 */
#include "presentation/providers/file_dialog_providers.h"

#include "presentation/widgets/dialogs/file_chooser.h"

namespace tav {

FileDialogs FileDialogs::system() {
    return {
        .openFile = [](QWidget* parent, const QString& title,
                       const QString& filter) { return FileChooser::openFile(parent, title, filter); },
        .saveFile = [](QWidget* parent, const QString& title,
                       const QString& suggested) { return FileChooser::saveFile(parent, title, suggested); },
    };
}

// The provider reads no other entry, so nothing ever recomputes it.
const state::Provider<FileDialogs> fileDialogsProvider{[](state::Ref&) { return FileDialogs::system(); }};

}  // namespace tav
