// Archives whose database entry inflates to far more than a school database: read through piece by piece,
// never held in memory, and refused with the live files untouched. The memory test is also run alone (its
// own CTest entry), so that the process's peak is its own.
#include "backup_fixture.h"
#include "core/backup/backup_service.h"
#include "platform/error/error.h"

#include <QDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

using namespace tav;
using namespace tav::test;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The highest resident memory this process has reached so far, in bytes.
qint64 peakMemory() {
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return qint64(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
#endif
}

QByteArray manifest(const QString& checksum) {
    return QStringLiteral(R"({"schoolName": "Bombe", "schemaVersion": 13, "checksum": "%1"})").arg(checksum).toUtf8();
}

QString restoreFailure(const BackupService& service, const QString& path) {
    try {
        service.restore(path);
    } catch (const Error& e) {
        return e.message();
    }
    return QString();
}

class BackupBomb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(docs("letavelune.db"), schoolDatabase("En service"));
        writeFile(docs("Le Tavelune/Images/cachet.png"), "cachet");
    }
    QString docs(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

    QTemporaryDir m_dir;
};

TEST_F(BackupBomb, PeakMemoryStaysFarUnderAHugeEntry) {
    // Its checksum (the SHA-256 of 256 MiB of zeros) and version are right: only the content check refuses
    // it, once it has all been inflated into the temporary file and hashed.
    const qint64 size = 256 * kMiB;
    writeZeroBomb(docs("clé/bombe.tavelune"), size, size,
                  manifest("a6d72ac7690f53be6ae46ba88506bd97302a093f7108472bd9efc3cefda06484"));
    const auto before = snapshot(m_dir.path());
    const BackupService service(m_dir.path());

    const qint64 peakBefore = peakMemory();
    EXPECT_EQ(restoreFailure(service, docs("clé/bombe.tavelune")),
              QString::fromUtf8("La base de données de la sauvegarde est inutilisable : ce n'est pas une base de "
                                "données SQLite"));
    const qint64 growth = peakMemory() - peakBefore;
    EXPECT_LT(growth, 32 * kMiB) << "peak memory grew by " << growth / kMiB << " MiB for a " << size / kMiB
                                 << " MiB entry";
    EXPECT_EQ(snapshot(m_dir.path()), before);
}

TEST_F(BackupBomb, EntriesBeyondTheLimitOrTheirAnnouncedSizeAreRefused) {
    const BackupService service(m_dir.path(), 8 * kMiB);
    writeZeroBomb(docs("clé/annoncee.tavelune"), 64 * kMiB, 64 * kMiB, manifest(QString(64, u'0')));
    writeZeroBomb(docs("clé/menteuse.tavelune"), 64 * kMiB, kMiB, manifest(QString(64, u'0')));
    const auto before = snapshot(m_dir.path());

    const QString tooLarge = QString::fromUtf8(
        "Lecture impossible : L'élément «\u00A0letavelune.db\u00A0» de l'archive est trop volumineux "
        "(67108864 octets annoncés, 8388608 au plus)");
    EXPECT_EQ(service.inspect(docs("clé/annoncee.tavelune")).error, tooLarge);
    EXPECT_EQ(restoreFailure(service, docs("clé/annoncee.tavelune")), tooLarge);

    const QString longer = QString::fromUtf8(
        "Lecture impossible : Lecture de l'élément «\u00A0letavelune.db\u00A0» impossible : L'élément dépasse la "
        "taille "
        "annoncée");
    EXPECT_EQ(service.inspect(docs("clé/menteuse.tavelune")).error, longer);
    EXPECT_EQ(restoreFailure(service, docs("clé/menteuse.tavelune")), longer);
    EXPECT_EQ(snapshot(m_dir.path()), before) << "no temporary file is left behind";
}

}  // namespace
