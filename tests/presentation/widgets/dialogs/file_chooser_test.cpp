#include "presentation/widgets/dialogs/file_chooser.h"

#include "presentation/support/widget_fixtures.h"
#include "support/home.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <numeric>

namespace tav {
namespace {

// The row of `name` under the view's root, once the folder has been read.
QModelIndex rowOf(const QTreeView* view, const QString& name) {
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
    tav::testing::setHome(home.path().toUtf8());
    const QString documents = tav::files::documentsFolder();
    ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/Sauvegardes")));
    QFile file(documents + QStringLiteral("/eleves.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    const QString changed = QFileInfo(file.fileName()).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    QString folder, folderType, fileDate, fileSize;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        folder = dialog->directory().absolutePath();
        const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view && QTest::qWaitFor([&] { return rowOf(view, QStringLiteral("eleves.xlsx")).isValid(); }, 30000)) {
            const QModelIndex sub = rowOf(view, QStringLiteral("Sauvegardes"));
            folderType = sub.siblingAtColumn(2).data().toString();
            const QModelIndex sheet = rowOf(view, QStringLiteral("eleves.xlsx"));
            fileSize = sheet.siblingAtColumn(1).data().toString();
            fileDate = sheet.siblingAtColumn(3).data().toString();
        }
        dialog->reject();
    });
    EXPECT_EQ(FileChooser::openFile(nullptr, QStringLiteral("Choisir un fichier Excel")), QString());
    tav::testing::setHome(oldHome);

    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(folderType, QStringLiteral("Dossier"));
    EXPECT_EQ(fileDate, changed);
    EXPECT_EQ(fileSize, QStringLiteral("2,0 ko"));
}

// Each column of the detail view shows its whole text once the folder is read, in both dialogs and among
// long names: the size, type and date columns as wide as their texts (and headers), the name column the rest
// of the view. Names too long for the dialog widen it, as far as its screen allows (the test's screen is
// narrower than the dialog already: there the names have all the room the other columns leave).
TEST(FileChooser, EveryColumnShowsItsWholeTextAtTheOpening) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    tav::testing::setHome(home.path().toUtf8());
    const QString documents = tav::files::documentsFolder();
    ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/Sauvegardes de l'année 2025-2026")));
    const QStringList names{QStringLiteral("eleves.xlsx"), QStringLiteral("Bulletins du premier trimestre CM2 A.pdf"),
                            QStringLiteral("releve.csv"), QStringLiteral("Reçus de paiement d'octobre.zip"),
                            QStringLiteral("note")};
    for (const QString& name : names) {
        QFile file(documents + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(150000, 'x'));
    }

    struct Look {
        QList<int> widths, needed;  // per column: the width it has, the width its texts and header need
        int view = 0;               // the width the columns share
        bool screenFull = false;    // the dialog is as wide as its screen, or wider
        bool namesWhole() const { return widths.value(0) >= needed.value(0); }
        bool othersWhole() const {
            for (int column = 1; column < widths.size(); ++column)
                if (widths[column] < needed[column]) return false;
            return widths.size() == 4;
        }
        bool namesTakeTheRest() const { return std::accumulate(widths.begin(), widths.end(), 0) >= view; }
    };
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "enregistrer" : "ouvrir");
        Look look;
        QString tip;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            if (!view) return;
            const auto fits = [&] {
                if (!rowOf(view, names[1]).isValid() || !rowOf(view, names.last()).isValid()) return false;
                look = {};
                const QHeaderView* header = view->header();
                for (int column = 0; column < header->count(); ++column) {
                    look.widths << header->sectionSize(column);
                    look.needed << qMax(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column),
                                        header->sectionSizeHint(column));
                }
                look.view = view->viewport()->width();
                look.screenFull = dialog->frameGeometry().width() >= dialog->screen()->availableGeometry().width();
                return look.othersWhole() && (look.namesWhole() || (look.screenFull && look.namesTakeTheRest()));
            };
            if (!QTest::qWaitFor(fits, 30000)) ADD_FAILURE() << "the columns never fitted the folder";
            tip = rowOf(view, names[1]).data(Qt::ToolTipRole).toString();
            dialog->reject();
        });
        if (save)
            FileChooser::saveFile(nullptr, QStringLiteral("Enregistrer l'export"),
                                  documents + QStringLiteral("/export.xlsx"));
        else
            FileChooser::openFile(nullptr, QStringLiteral("Choisir un fichier"));

        ASSERT_EQ(look.widths.size(), 4);
        for (int column = 1; column < 4; ++column) EXPECT_GE(look.widths[column], look.needed[column]) << column;
        if (!look.screenFull) {
            EXPECT_GE(look.widths[0], look.needed[0]);
        }
        EXPECT_TRUE(look.namesTakeTheRest());
        // A name cut for want of room shows whole under the pointer.
        EXPECT_EQ(tip, names[1]);
    }
    tav::testing::setHome(oldHome);
}

// A folder reached by its path typed in the name field and Enter (which says nothing of the folder entered) is
// fitted as one opened from the list: its type column shows "Classeur…" whole, not cut to the width the first folder
// gave it.
TEST(FileChooser, AFolderTypedInFitsItsColumnsToo) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    tav::testing::setHome(home.path().toUtf8());
    const QString documents = tav::files::documentsFolder();
    const QString exports = documents + QStringLiteral("/Le Tavelune/Exports");
    ASSERT_TRUE(QDir().mkpath(exports));
    for (const QString& name : {QStringLiteral("Eleves_20261216.xlsx"), QStringLiteral("Paiements_20261216.pdf")}) {
        QFile file(exports + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    QList<int> widths, needed;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!view || !name) return;
        // The Documents folder first, read and fitted: its one folder has a short type.
        if (!QTest::qWaitFor([&] { return rowOf(view, QStringLiteral("Le Tavelune")).isValid(); }, 30000))
            ADD_FAILURE() << "the Documents folder was never read";
        QTest::qWait(50);
        // Typed as a user types it: the name field's completion reads the folder meanwhile, so that it is read
        // already when Enter goes there.
        QTest::keyClicks(name, QStringLiteral("Le Tavelune/Exports/"));
        auto* files = dialog->findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
        if (!QTest::qWaitFor([&] { return files && files->rowCount(files->index(exports)) == 2; }, 30000))
            ADD_FAILURE() << "the folder typed in was never read";
        QTest::qWait(50);
        QTest::keyClick(name, Qt::Key_Return);
        const auto fits = [&] {
            if (!rowOf(view, QStringLiteral("Eleves_20261216.xlsx")).isValid()) return false;
            widths.clear();
            needed.clear();
            const QHeaderView* header = view->header();
            for (int column = 1; column < header->count(); ++column) {
                widths << header->sectionSize(column);
                needed << qMax(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column),
                               header->sectionSizeHint(column));
            }
            for (int i = 0; i < widths.size(); ++i)
                if (widths[i] < needed[i]) return false;
            return !widths.isEmpty();
        };
        if (!QTest::qWaitFor(fits, 30000)) ADD_FAILURE() << "the columns never fitted the folder typed in";
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    FileChooser::openFile(nullptr, QStringLiteral("Choisir un fichier Excel"));
    tav::testing::setHome(oldHome);

    EXPECT_EQ(shown, QDir(exports).absolutePath());
    ASSERT_EQ(widths.size(), 3);
    for (int column = 0; column < 3; ++column) EXPECT_GE(widths[column], needed[column]) << column + 1;
}

}  // namespace
}  // namespace tav
