// The system's own rules for files, as another program meets them: a file that another process holds open, a
// folder whose scratch files another running copy owns, and names beyond any code page (the school's Documents
// folder may bear its user's name in any script).
#include "platform/files/file_system.h"
#include "platform/files/scratch_files.h"
#include "platform/files/staged_file.h"
#include "support/child_roles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tav::files {
namespace {

using testing::Child;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illisible)");
}

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Holds a file open as another program does while it shows it (a PDF reader, a spreadsheet): on Windows, read
// and written by others but not deleted or replaced.
const bool holdsOpen = testing::registerChildRole("hold-open", [](const QStringList& arguments) {
#ifdef Q_OS_WIN
    const std::wstring path = QDir::toNativeSeparators(arguments.value(0)).toStdWString();
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    testing::readyThenWait();
    CloseHandle(file);
#else
    QFile file(arguments.value(0));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    testing::readyThenWait();
#endif
    return 0;
});

// A running copy of the program writing in a folder: its lock held, one of its scratch files there.
const bool writesInFolder = testing::registerChildRole("scratch-writer", [](const QStringList& arguments) {
    try {
        StagedFile staged(arguments.value(0));
        staged.append("en cours");
        staged.finish(false);
        testing::readyThenWait();
    } catch (const Error&) {
        return 2;
    }
    return 0;
});

TEST(FileRules, AFileAnotherProgramHoldsOpenIsReplacedWhereTheSystemAllowsItAndNeverHalfWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reçu.pdf"));
    replaceWith(path, "ancien");
    Child reader("hold-open", {path});
    ASSERT_TRUE(reader.ready());
    QString refusal;
    try {
        replaceWith(path, "nouveau");
    } catch (const WriteError& e) {
        refusal = e.message();
    }
#ifdef Q_OS_WIN
    // Windows refuses to replace a file that is open without leave to delete it: the old one stays whole and
    // the user is told why.
    EXPECT_EQ(refusal, QStringLiteral("le fichier existant ne peut pas être remplacé (ouvert par un autre "
                                      "programme ou protégé)"));
    EXPECT_EQ(contentOf(path), "ancien");
#else
    EXPECT_EQ(refusal, QString());
    EXPECT_EQ(contentOf(path), "nouveau");
#endif
    reader.end();
    // Whatever happened, no scratch file stays beside it.
    EXPECT_EQ(everything(dir.path()), QStringList{QStringLiteral("Reçu.pdf")});
    replaceWith(path, "nouveau");
    EXPECT_EQ(contentOf(path), "nouveau");
}

TEST(FileRules, TheScratchFilesOfARunningCopyStayUntilItEnds) {
    QTemporaryDir dir;
    {
        Child other("scratch-writer", {dir.path()});
        ASSERT_TRUE(other.ready());
        const QStringList theirs = everything(dir.path());
        ASSERT_EQ(theirs.size(), 2) << theirs.join(u' ').toStdString();  // their lock and their scratch file
        EXPECT_EQ(removeLeftovers(dir.path()).files, 0);
        EXPECT_EQ(everything(dir.path()), theirs);
        EXPECT_EQ(other.end(), 0);
    }
    // Gone with its process, however it ended: what it left is left over.
    removeLeftovers(dir.path());
    EXPECT_EQ(everything(dir.path()), QStringList());
}

// A file is known again by its identity after a rename into another folder of its disk; a copy of it, or another
// file written at its name, is not. Nothing standing at a name has none.
TEST(FileRules, AFileIsKnownAgainAfterARenameAndOnlyIt) {
    QTemporaryDir dir;
    const QString staged = dir.filePath(QStringLiteral("image.png"));
    const QString placed = dir.filePath(QStringLiteral("Images/image.png"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Images"))));
    replaceWith(staged, "archive");
    const std::optional<QString> identity = fileIdentity(staged);
    ASSERT_TRUE(identity);
    ASSERT_TRUE(renameNew(staged, placed));
    EXPECT_EQ(fileIdentity(placed), identity);
    EXPECT_FALSE(fileIdentity(staged));
    ASSERT_TRUE(QFile::copy(placed, staged));
    EXPECT_NE(fileIdentity(staged), identity);
    replaceWith(placed, "école");
    EXPECT_NE(fileIdentity(placed), identity);
}

TEST(FileRules, NamesBeyondAnyCodePageAreWrittenReadRenamedAndCleanedUp) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Élève Đặng 学校"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = QDir(folder).filePath(QStringLiteral("Bulletin_Ɗiallo_Ŋaari.pdf"));
    const QString second = QDir(folder).filePath(QStringLiteral("Reçu_Đặng.pdf"));
    replaceWith(first, "bulletin");
    EXPECT_EQ(contentOf(first), "bulletin");
    EXPECT_TRUE(renameNew(first, second));
    replaceWith(first, "autre");
    EXPECT_FALSE(renameNew(second, first));
    EXPECT_EQ(contentOf(first), "autre");
    EXPECT_TRUE(renameOver(second, first));
    EXPECT_EQ(contentOf(first), "bulletin");
    EXPECT_TRUE(syncFolder(folder));
    {
        StagedFile dropped(folder);
        dropped.append("abandonné");
    }
    EXPECT_EQ(everything(folder), QStringList{QStringLiteral("Bulletin_Ɗiallo_Ŋaari.pdf")});
}

}  // namespace
}  // namespace tav::files
