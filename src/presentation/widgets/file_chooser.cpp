/*
 * Runs a modal QFileDialog to open an existing file or to save under any name, returning the
 * chosen path or an empty string when cancelled. Outside Windows the Qt-drawn dialog is used, with
 * a proxy model rewriting its size, type and date columns in French. The starting folder is the
 * user's documents folder unless the suggested name carries an absolute path.
 */
#include "presentation/widgets/file_chooser.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace tav {
namespace {

// Qt's own dialog writes sizes and dates in the system's language and leaves types to the system's
// descriptions: the columns are written here in the application's (French) language instead.
class FrenchColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the displayed text of columns 1 to 3 is rewritten; the name column, other roles and
        // a source that is not a QFileSystemModel pass through unchanged.
        if (role != Qt::DisplayRole || !files || index.column() == 0) return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale french(QLocale::French, QLocale::France);
        switch (index.column()) {
            case 1:
                return info.isDir() ? QString()
                                    : french.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
            case 2:
                return typeOf(info);
            case 3:
                // Formatted with the fixed pattern, for example 07/03/2024 14:05.
                return french.toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // Falls from "Dossier" to the system's description, then to the suffix: "notes.xyz" without a
    // description gives "Fichier XYZ", a name with no suffix "Fichier".
    static QString typeOf(const QFileInfo& info) {
        if (info.isDir()) return QStringLiteral("Dossier");
        // The shared description in the default locale's language, where the system has one.
        const QString comment = m_types.mimeTypeForFile(info).comment();
        if (!comment.isEmpty()) return comment;
        return info.suffix().isEmpty() ? QStringLiteral("Fichier")
                                       : QStringLiteral("Fichier ") + info.suffix().toUpper();
    }

    // One database shared by every proxy, built once.
    static inline QMimeDatabase m_types;
};

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString run(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode, const QString& filter,
            const QString& suggested) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("openFileDialog")
                                                         : QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving accepts any name, new or not.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
#ifndef Q_OS_WIN
    // The system's dialog outside Windows follows the desktop's language, not the application's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Parented to the dialog, so it is destroyed with it.
    dialog.setProxyModel(new FrenchColumns(&dialog));
    // Wide enough to show the type and date columns whole.
    dialog.resize(880, 540);
#endif
    const QFileInfo start(suggested);
    // An empty suggestion opens the documents folder; "/home/a/b.pdf" opens /home/a with b.pdf
    // selected; a bare "b.pdf" opens the documents folder with that name selected.
    if (suggested.isEmpty()) {
        dialog.setDirectory(documentsFolder());
    } else if (start.isAbsolute()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(documentsFolder());
        dialog.selectFile(suggested);
    }
    // A cancelled or closed dialog gives an empty string, as does an accepted one with nothing
    // selected.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString FileChooser::openFile(QWidget* parent, const QString& title, const QString& filter) {
    return run(parent, title, QFileDialog::AcceptOpen, filter, {});
}

QString FileChooser::saveFile(QWidget* parent, const QString& title, const QString& suggested) {
    return run(parent, title, QFileDialog::AcceptSave, {}, suggested);
}

}  // namespace tav
