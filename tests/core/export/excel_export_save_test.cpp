/*
 * Tests how ExcelExport names, writes and opens a workbook: names made from a stem and the day,
 * saving into Documents/Le Tavelune/Exports while replacing that day's file, failing without
 * leaving any file behind, French messages for a read-only file or a full disk, replacing a link
 * in place of following it, and opening through the desktop handler. Each test points HOME at its
 * own temporary folder, so every path it checks lies below that folder.
 */
#include "core/export/excel_export.h"
#include "platform/error/error.h"
#include "sheet_reader.h"
#include "support/child_process.h"
#include "support/home.h"
#include "support/url_recorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace tav {
namespace {

class ExcelExportSaveTest : public ::testing::Test {
protected:
    // HOME is kept before being redirected, so TearDown can give it back to the tests that follow.
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
    }
    void TearDown() override {
        // Give the folders back their rights so that the temporary home can be removed.
        QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        tav::testing::setHome(m_oldHome);
    }
    // The folder the export is expected to use below the redirected home; every expected path is
    // built from it.
    QString root() const { return m_home.path() + "/Documents/Le Tavelune"; }
    QString exports() const { return root() + "/Exports"; }
    // Saved names carry the current day as yyyyMMdd, so expectations must use it too.
    static QString today() { return QDate::currentDate().toString("yyyyMMdd"); }
    // A one-pupil workbook whose matricule, read back at row 2 and column 1, tells one save from
    // another.
    static QByteArray pupils(const QString& matricule) {
        return ExcelExport::students({}, {}, {StudentModel{.id = "p", .matricule = matricule}});
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

TEST_F(ExcelExportSaveTest, FileNamesAreTheCleanedStemTheDayAndXlsx) {
    const QDate day(2025, 3, 14);
    const std::pair<const char*, const char*> cases[] = {
        {"Notes/T1", "Notes_T1_20250314.xlsx"},
        {"Eleves", "Eleves_20250314.xlsx"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i_20250314.xlsx"},
        {" Présences 6e ", " Présences 6e _20250314.xlsx"},  // not trimmed
        {"", "_20250314.xlsx"},
        {"..", ".._20250314.xlsx"},
    };
    for (const auto& [stem, name] : cases)
        EXPECT_EQ(ExcelExport::fileName(QString::fromUtf8(stem), day), QString::fromUtf8(name)) << stem;
}

TEST_F(ExcelExportSaveTest, SavesInExportsCreatingTheFoldersAndReplacingTheDaysFile) {
    // Neither folder exists yet, so the first save must create both Le Tavelune and Exports.
    ASSERT_FALSE(QFileInfo::exists(root()));
    const QString first = ExcelExport::save(pupils("PREMIER"), "Notes/T1");
    EXPECT_EQ(QDir::fromNativeSeparators(first), exports() + "/Notes_T1_" + today() + ".xlsx");
    ASSERT_TRUE(QFileInfo::exists(first));

    // Same stem on the same day gives the same path: the second save replaces the first, leaves no
    // second or hidden file, and the file read back holds the new matricule.
    const QString second = ExcelExport::save(pupils("SECOND"), "Notes/T1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(QDir(exports()).entryList(QDir::Files | QDir::Hidden), QStringList{"Notes_T1_" + today() + ".xlsx"});
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(test::Workbook(file.readAll()).text(2, 1), "SECOND");
}

// Whatever stops the write, the error comes out and no workbook (whole or partial) is left behind.
TEST_F(ExcelExportSaveTest, AFailedWriteLeavesNoFile) {
    struct Case {
        const char* name;
        std::function<bool()> block;  // false when this machine cannot set it up
    };
    const QString target = exports() + "/Paiements_" + today() + ".xlsx";
    // Three ways to make the write fail: no write right on Exports, Exports being a plain file,
    // and a folder standing at the workbook's own path.
    const Case cases[] = {
        {"read-only Exports folder",
         [&] {
             QDir().mkpath(exports());
             QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             QFile probe(exports() + "/probe");
             if (probe.open(QIODevice::WriteOnly)) {  // running as root: rights do not stop it
                 probe.remove();
                 return false;
             }
             return true;
         }},
        {"Exports is a file",
         [&] {
             QDir().mkpath(root());
             QFile file(exports());
             return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
         }},
        {"the file's name is taken by a folder", [&] { return QDir().mkpath(target + "/inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no Le Tavelune folder, so one case's blocker cannot carry over
        // into the next.
        QDir(root()).removeRecursively();
        if (!c.block()) {
            // The skipped case may have left Exports read-only; rights come back before the next
            // case removes the folders.
            QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            continue;
        }
        // The listing taken before the save lets the check below catch a leftover temporary file
        // as well as the workbook.
        const QStringList before = QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            ExcelExport::save(pupils("X"), "Paiements");
            ADD_FAILURE() << "the save should have failed";
        } catch (const Error& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        // isFile rather than exists: in the third case a folder stands at the target and is
        // expected to stay there.
        EXPECT_FALSE(QFileInfo(target).isFile());
        EXPECT_EQ(QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// What stops a write is said in French, after the file's path, and the file in place stays as it was.
TEST_F(ExcelExportSaveTest, AReadOnlyFileOfTheSameNameIsNamedInFrenchAndKept) {
    const QString target = exports() + "/Eleves_" + today() + ".xlsx";
    QDir().mkpath(exports());
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ancien");
    }
    // Read-only for everyone, so the save must refuse rather than replace the file.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    try {
        ExcelExport::save(pupils("A"), "Eleves");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Le fichier %1 n'a pas pu être enregistré : le fichier existant est en "
                                              "lecture seule")
                                   .arg(QDir::toNativeSeparators(target)));
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ancien");
    // The kept file is still alone: no temporary copy was left beside it.
    EXPECT_EQ(QDir(exports()).entryList(QDir::Files | QDir::Hidden), QStringList{"Eleves_" + today() + ".xlsx"});
    // Write right back so the temporary home can be removed.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A link put in "Exports" under the day's name would lead the export out of the Documents folder: the
// export replaces the link with the workbook.
TEST_F(ExcelExportSaveTest, ALinkInExportsIsReplacedNotFollowed) {
    QTemporaryDir outside;
    const QString victim = outside.filePath("important.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ne pas toucher");
    }
    QDir().mkpath(exports());
    const QString target = exports() + "/Eleves_" + today() + ".xlsx";
    // The day's name in Exports is now a symbolic link to a file outside the home; the save must
    // put the workbook in place of the link.
    ASSERT_TRUE(QFile::link(victim, target));

    const QString path = ExcelExport::save(pupils("LIEN"), "Eleves");
    EXPECT_EQ(QDir::fromNativeSeparators(path), target);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(test::Workbook(written.readAll()).text(2, 1), "LIEN");
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "ne pas toucher");
    // Nothing was created beside the outside file through the link either.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"important.txt"});
}

TEST_F(ExcelExportSaveTest, AFullDiskIsSaidInFrench) {
    QDir().mkpath(exports());
    const QString target = exports() + "/Eleves_" + today() + ".xlsx";
    // The body runs in a child process and reports through its exit code: 0 passes, 1 fails,
    // kCannotSetUp skips the test.
    const testing::ChildOutcome outcome = testing::runInChild([&] {
        if (!testing::mountTinyDisk(exports(), 32)) return testing::kCannotSetUp;
        try {
            // save is given 512 KiB of raw bytes, more than the tiny disk is meant to hold.
            ExcelExport::save(QByteArray(512 * 1024, 'x'), "Eleves");
        } catch (const Error& e) {
            const QString expected = QStringLiteral("Le fichier %1 n'a pas pu être enregistré : le disque est plein")
                                         .arg(QDir::toNativeSeparators(target));
            // Printed so that a failing run shows the message the child actually got.
            std::fprintf(stderr, "%s\n", e.what());
            const bool nothingLeft =
                QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
            // Success needs both the exact French message and an Exports folder left empty.
            return e.message() == expected && nothingLeft ? 0 : 1;
        }
        std::fprintf(stderr, "saved on a full disk\n");
        return 1;
    });
    if (outcome.exitCode == testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
}

TEST_F(ExcelExportSaveTest, OpensTheFileThroughTheSystemHandler) {
    test::UrlRecorder recorder;
    // File URLs now go to the recorder's open slot in place of the system handler, so the test can
    // see the URL without a file being opened.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString path = ExcelExport::save(pupils("A"), "Eleves");
    ExcelExport::openFile(path);
    // Unset before the assertions, so a failing ASSERT cannot return early and leave the handler
    // pointing at a recorder about to be destroyed.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

}  // namespace
}  // namespace tav
