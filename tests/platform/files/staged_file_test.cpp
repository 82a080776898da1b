// Writing a file in place: through a staged file renamed over the target, whatever stands there.
#include "platform/files/staged_file.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <memory>
#include <vector>

namespace tav::files {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illisible)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString failureOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const WriteError& e) {
        return e.message();
    }
    return QString();
}

class ReplaceWithTest : public ::testing::Test {
protected:
    QString at(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ReplaceWithTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
    replaceWith(at("a.xlsx"), "premier");
    EXPECT_EQ(contentOf(at("a.xlsx")), "premier");
    replaceWith(at("a.xlsx"), "second");
    EXPECT_EQ(contentOf(at("a.xlsx")), "second");
    EXPECT_EQ(everything(m_dir.path()), QStringList{"a.xlsx"});
}

#ifndef Q_OS_WIN
// A link standing where the file goes is replaced by the file: what it pointed at is not touched. (Windows
// makes shortcuts, not links, for programs that are not run as its administrator.)
TEST_F(ReplaceWithTest, ALinkInPlaceOfTheFileIsReplacedNotFollowed) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("ailleurs.txt");
    put(outside, "à garder");
    ASSERT_TRUE(QFile::link(outside, at("a.xlsx")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("absent.txt"), at("b.xlsx")));  // a dangling one

    replaceWith(at("a.xlsx"), "nouveau");
    replaceWith(at("b.xlsx"), "autre");
    EXPECT_FALSE(QFileInfo(at("a.xlsx")).isSymLink());
    EXPECT_EQ(contentOf(at("a.xlsx")), "nouveau");
    EXPECT_EQ(contentOf(outside), "à garder");
    EXPECT_FALSE(QFileInfo(at("b.xlsx")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("absent.txt")));
    EXPECT_EQ(everything(elsewhere.path()), QStringList{"ailleurs.txt"});
}
#endif

TEST_F(ReplaceWithTest, WhatMayNotBeReplacedIsRefusedInFrenchAndKept) {
    put(at("lecture.xlsx"), "protégé");
    QFile(at("lecture.xlsx")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QDir().mkpath(at("dossier.xlsx"));

    EXPECT_EQ(failureOf([&] { replaceWith(at("lecture.xlsx"), "x"); }),
              QStringLiteral("le fichier existant est en lecture seule"));
    EXPECT_EQ(contentOf(at("lecture.xlsx")), "protégé");
    EXPECT_EQ(failureOf([&] { replaceWith(at("dossier.xlsx"), "x"); }), QStringLiteral("un dossier porte déjà ce nom"));
    EXPECT_TRUE(failureOf([&] { replaceWith(at("absent/a.xlsx"), "x"); }).startsWith("le dossier "));
    EXPECT_EQ(everything(m_dir.path()), (QStringList{"dossier.xlsx", "lecture.xlsx"}));
    QFile(at("lecture.xlsx")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A rename that must not replace anything: whatever stands at the new name stays, a dangling link, a FIFO or a
// folder included (links and FIFOs where the system has them), and the file keeps its name.
TEST_F(ReplaceWithTest, ARenameToANewNameReplacesNothing) {
    put(at("nouvelle.png"), "image");
    put(at("fichier.png"), "à garder");
    QStringList taken{"fichier.png", "dossier.png"};
#ifndef Q_OS_WIN
    ASSERT_TRUE(QFile::link(at("absent.png"), at("lien.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo.png")).constData(), 0600), 0);
    taken << "lien.png" << "fifo.png";
#endif
    QDir().mkpath(at("dossier.png"));
    for (const QString& name : taken) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(renameNew(at("nouvelle.png"), at(name)));
        EXPECT_EQ(contentOf(at("nouvelle.png")), "image");
    }
    EXPECT_EQ(contentOf(at("fichier.png")), "à garder");
    ASSERT_TRUE(renameNew(at("nouvelle.png"), at("libre.png")));
    EXPECT_EQ(contentOf(at("libre.png")), "image");
    taken << "libre.png";
    taken.sort();
    EXPECT_EQ(everything(m_dir.path()), taken);
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo(at("lien.png")).isSymLink());
#endif
}

// On a disk with no room left, the cause is said in French and no piece of the file is left.
TEST_F(ReplaceWithTest, AFullDiskIsNamedAndLeavesNothing) {
    const QString disk = at("disque");
    QDir().mkpath(disk);
    const testing::ChildOutcome outcome = testing::runInChild([&] {
        if (!testing::mountTinyDisk(disk, 64)) return testing::kCannotSetUp;
        const QString message = failureOf([&] { replaceWith(disk + "/gros.xlsx", QByteArray(256 * 1024, 'x')); });
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        const QStringList left = everything(disk);
        if (!left.isEmpty()) std::fprintf(stderr, "left: %s\n", left.join(' ').toUtf8().constData());
        return message == QStringLiteral("le disque est plein") && left.isEmpty() ? 0 : 1;
    });
    if (outcome.exitCode == testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
}

// Staged files keep no handle once written: thousands can wait for their rename.
TEST(StagedFileTest, AFinishedFileHoldsNoHandle) {
    QTemporaryDir dir;
    const int before = testing::openFileCount();
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (int i = 0; i < 300; ++i) {
        staged.push_back(std::make_unique<StagedFile>(dir.path()));
        staged.back()->append("image");
        staged.back()->finish(false);
    }
    // The folder's scratch lock, one for all of them.
    EXPECT_LE(testing::openFileCount(), before + 1);
    ASSERT_TRUE(staged.front()->moveTo(dir.filePath("placée.png")));
    staged.clear();  // the others were never placed: they go
    EXPECT_EQ(everything(dir.path()), QStringList{"placée.png"});
    EXPECT_EQ(contentOf(dir.filePath("placée.png")), "image");
}

}  // namespace
}  // namespace tav::files
