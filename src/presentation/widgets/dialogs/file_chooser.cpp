#include "presentation/widgets/dialogs/file_chooser.h"

#include "platform/files/user_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

namespace tav {
namespace {

// Qt's own dialog writes sizes and dates in the system's language and leaves types to the system's
// descriptions: the columns are written here in the application's (French) language instead.
class FrenchColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // A name too long for the widest dialog is cut: the whole of it shows under the pointer.
        if (role == Qt::ToolTipRole && index.column() == 0) return QIdentityProxyModel::data(index, Qt::DisplayRole);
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
                return french.toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

private:
    static QString typeOf(const QFileInfo& info) {
        if (info.isDir()) return QStringLiteral("Dossier");
        // The shared description in the default locale's language, where the system has one.
        const QString comment = m_types.mimeTypeForFile(info).comment();
        if (!comment.isEmpty()) return comment;
        return info.suffix().isEmpty() ? QStringLiteral("Fichier")
                                       : QStringLiteral("Fichier ") + info.suffix().toUpper();
    }

    static inline QMimeDatabase m_types;
};

// Fits the detail view's columns to each folder shown, once it is read (the file model reads folders on a
// thread of its own): the size, type and date columns as wide as their longest text, the name column the
// rest. At the opening, the dialog also widens, within its screen, as far as the names need.
class ColumnFit : public QObject {
public:
    ColumnFit(QFileDialog* dialog, QTreeView* view, QFileSystemModel* files)
        : QObject(dialog), m_dialog(dialog), m_view(view) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        connect(files, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
            if (QDir(path) == m_dialog->directory()) fit(true);
        });
        // A folder already read does not report again. Whichever way the dialog goes there: a folder opened in the
        // list, or a path typed in the name field and Enter, which says nothing of the folder entered.
        connect(
            dialog, &QFileDialog::directoryEntered, this, [this] { fit(false); }, Qt::QueuedConnection);
        connect(
            files, &QFileSystemModel::rootPathChanged, this, [this] { fit(false); }, Qt::QueuedConnection);
    }

private:
    void fit(bool loaded) {
        QHeaderView* header = m_view->header();
        int others = 0;
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            const int width = qMax(widthOf(column), header->sectionSizeHint(column));
            header->resizeSection(column, width);
            others += width;
        }
        // The dialog is sized once, for the first folder it shows; later folders keep the width the user sees.
        if (!loaded || m_sized) return;
        m_sized = true;
        const int names = qMax(widthOf(0), header->sectionSizeHint(0));
        const int missing = names + others - m_view->viewport()->width();
        if (missing > 0) widen(missing);
    }

    void widen(int missing) {
        const QScreen* screen = m_dialog->screen();
        if (!screen) return;
        const QRect room = screen->availableGeometry();
        const QRect inner = m_dialog->geometry();
        const QRect frame = m_dialog->frameGeometry();
        const int extra = qMin(missing, room.width() - frame.width());
        if (extra <= 0) return;
        if (!m_dialog->isVisible()) {
            m_dialog->resize(inner.width() + extra, inner.height());  // placed over its parent as it opens
            return;
        }
        // Wider on both sides, and kept on the screen.
        const int left = inner.left() - frame.left();
        const int right = frame.right() - inner.right();
        const int x =
            qBound(room.left() + left, inner.left() - extra / 2, room.right() - right - inner.width() - extra + 1);
        m_dialog->setGeometry(x, inner.top(), inner.width() + extra, inner.height());
    }

    // The width the column's longest text needs (asked through the base class, where it is public).
    int widthOf(int column) const { return static_cast<const QAbstractItemView*>(m_view)->sizeHintForColumn(column); }

    QPointer<QFileDialog> m_dialog;
    QTreeView* m_view;
    bool m_sized = false;
};

QString documentsFolder() {
    return files::documentsFolder();
}

QString run(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode, const QString& filter,
            const QString& suggested) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("openFileDialog")
                                                         : QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
#ifndef Q_OS_WIN
    // The system's dialog outside Windows follows the desktop's language, not the application's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FrenchColumns(&dialog));
    dialog.resize(880, 540);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (view && files) new ColumnFit(&dialog, view, files);
#endif
    const QFileInfo start(suggested);
    if (suggested.isEmpty()) {
        dialog.setDirectory(documentsFolder());
    } else if (start.isAbsolute()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(documentsFolder());
        dialog.selectFile(suggested);
    }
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
