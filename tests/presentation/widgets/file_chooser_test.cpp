/*
 * Checks FileChooser::openFile's dialog: it has to start in the documents folder and show the
 * type, size and date columns in French. HOME is pointed at a temporary folder holding one
 * subfolder and one 2048-byte file. A zero timer then inspects the modal QFileDialog from inside
 * openFile's own wait, reads the values once the listing is loaded, and rejects the dialog so
 * openFile returns an empty string.
 */
#include "presentation/widgets/file_chooser.h"

#include "presentation/support/widget_fixtures.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The row of `name` under the view's root, once the folder has been read.
QModelIndex rowOf(const QTreeView* view, const QString& name) {
    // Looks only at the rows directly under the view's root and gives back an invalid index when
    // the name is not there, for example while the folder is still being read.
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (index.data().toString() == name) return index;
    }
    return {};
}

TEST(FileChooser, OpensInTheDocumentsFolderWithItsColumnsInFrench) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Pointing HOME at an empty temporary folder gives a fresh documents location; the old value
    // is put back after the chooser returns.
    qputenv("HOME", home.path().toUtf8());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/Sauvegardes")));
    QFile file(documents + QStringLiteral("/eleves.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes, which the chooser has to show as "2,0 ko", with a comma as the decimal mark and
    // a French unit.
    file.write(QByteArray(2048, 'x'));
    file.close();
    // The expected date uses the file's real modification time in the day/month/year, 24-hour
    // format.
    const QString changed = QFileInfo(file.fileName()).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    QString folder, folderType, fileDate, fileSize;
    // A zero timer fires from within openFile's modal loop, the only time the dialog can be
    // reached.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without a modal QFileDialog the fields stay empty and the expectations below fail.
        if (!dialog) return;
        folder = dialog->directory().absolutePath();
        const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // The model fills its rows asynchronously, so this waits up to 30 seconds for the file's
        // row to appear before reading any column.
        if (view && QTest::qWaitFor([&] { return rowOf(view, QStringLiteral("eleves.xlsx")).isValid(); }, 30000)) {
            const QModelIndex sub = rowOf(view, QStringLiteral("Sauvegardes"));
            // Column 2 holds the type; column 1 the size and column 3 the date.
            folderType = sub.siblingAtColumn(2).data().toString();
            const QModelIndex sheet = rowOf(view, QStringLiteral("eleves.xlsx"));
            fileSize = sheet.siblingAtColumn(1).data().toString();
            fileDate = sheet.siblingAtColumn(3).data().toString();
        }
        // Rejecting makes openFile return an empty string, which the call below checks.
        dialog->reject();
    });
    EXPECT_EQ(FileChooser::openFile(nullptr, QStringLiteral("Choisir un fichier Excel")), QString());
    qputenv("HOME", oldHome);

    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(folderType, QStringLiteral("Dossier"));
    EXPECT_EQ(fileDate, changed);
    EXPECT_EQ(fileSize, QStringLiteral("2,0 ko"));
}

}  // namespace
}  // namespace tav
