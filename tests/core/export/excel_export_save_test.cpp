#include "core/export/excel_export.h"
#include "platform/error/error.h"
#include "sheet_reader.h"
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
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
    }
    void TearDown() override {
        // Give the folders back their rights so that the temporary home can be removed.
        QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", m_oldHome);
    }
    QString root() const { return m_home.path() + "/Documents/Le Tavelune"; }
    QString exports() const { return root() + "/Exports"; }
    static QString today() { return QDate::currentDate().toString("yyyyMMdd"); }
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
    ASSERT_FALSE(QFileInfo::exists(root()));
    const QString first = ExcelExport::save(pupils("PREMIER"), "Notes/T1");
    EXPECT_EQ(QDir::fromNativeSeparators(first), exports() + "/Notes_T1_" + today() + ".xlsx");
    ASSERT_TRUE(QFileInfo::exists(first));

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
        QDir(root()).removeRecursively();
        if (!c.block()) {
            QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            continue;
        }
        const QStringList before = QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            ExcelExport::save(pupils("X"), "Paiements");
            ADD_FAILURE() << "the save should have failed";
        } catch (const Error& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_FALSE(QFileInfo(target).isFile());
        EXPECT_EQ(QDir(exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QFile(exports()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(ExcelExportSaveTest, OpensTheFileThroughTheSystemHandler) {
    test::UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString path = ExcelExport::save(pupils("A"), "Eleves");
    ExcelExport::openFile(path);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

}  // namespace
}  // namespace tav
