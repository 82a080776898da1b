// What the user is told is there survives a power cut: each file is on the disk under its name before the call
// that made it returns, its folder brought to the disk after its last rename. Without that sync a power cut could
// take the rename back, and the next start would remove the file as a scratch file.
#include "backup_fixture.h"
#include "core/backup/backup_service.h"
#include "file_operations.h"
#include "platform/files/staged_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Every operation on the disk while `work` runs, in order.
std::vector<FileOperation> operationsOf(const std::function<void()>& work) {
    std::vector<FileOperation> seen;
    watchFileOperations([&seen](const FileOperation& op) {
        if (op.done) seen.push_back(op);
    });
    work();
    watchFileOperations({});
    return seen;
}

// Whether the last rename that put a file under a name of `folder` matching `name` is followed by a sync of
// that folder.
bool syncedAfterItsRename(const std::vector<FileOperation>& operations, const QString& folder,
                          const std::function<bool(const QString&)>& name) {
    const QByteArray where = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < qsizetype(operations.size()); ++i) {
        const FileOperation& op = operations[size_t(i)];
        const QString to = QFile::decodeName(op.to);
        if (op.isRename() && QFileInfo(to).absolutePath() == QFileInfo(folder).absoluteFilePath() &&
            name(QFileInfo(to).fileName()))
            renamed = i;
    }
    if (renamed < 0) return false;
    for (qsizetype i = renamed + 1; i < qsizetype(operations.size()); ++i)
        if (operations[size_t(i)].sync && operations[size_t(i)].from == where) return true;
    return false;
}

}  // namespace

TEST(PowerCut, EveryFileTheUserIsToldAboutHasItsFolderOnTheDiskFirst) {
    QTemporaryDir dir;
    const BackupService service(dir.path());
    writeFile(service.databaseFile(), schoolDatabase("En service"));
    const QString images = dir.filePath("Le Tavelune/Images");
    writeFile(QDir(images).filePath("signature.png"), "ancienne signature");
    const QString backups = dir.filePath("Le Tavelune/Sauvegardes");
    const QString chosen = dir.filePath("Clé USB");
    QDir().mkpath(chosen);
    const QString exports = dir.filePath("Le Tavelune/Exports");
    QDir().mkpath(exports);

    const QByteArray school = schoolDatabase("Archive");
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(school, QCryptographicHash::Sha256).toHex());
    const QString archive = dir.filePath("archive.tavelune");
    writeFile(
        archive,
        craftArchive({{"letavelune.db", school},
                      {"manifest.json", QStringLiteral(R"({"schemaVersion": 13, "checksum": "%1"})").arg(sum).toUtf8()},
                      {"assets/signature.png", "signature restaurée"},
                      {"assets/cachet.png", "cachet"}}));
    const auto backup = [&service](const std::optional<QString>& target) {
        return [&service, target] { service.create("2025-2026", {}, {}, QStringLiteral("École"), 12, target); };
    };
    const auto is = [](const char* name) { return [name](const QString& n) { return n == QString::fromUtf8(name); }; };
    const auto endsWith = [](const char* end) { return [end](const QString& n) { return n.endsWith(end); }; };

    const struct {
        const char* what;
        std::function<void()> work;
        QString folder;
        std::function<bool(const QString&)> name;
    } cases[] = {
        {"an archive in the backup folder", backup(std::nullopt), backups, endsWith(".tavelune")},
        {"an archive in a folder the user chose", backup(QDir(chosen).filePath("école.tavelune")), chosen,
         is("école.tavelune")},
        {"a document or an export", [&] { files::replaceWith(QDir(exports).filePath("Eleves.xlsx"), "classeur"); },
         exports, is("Eleves.xlsx")},
        {"a restore's safety copy", [&] { service.restore(archive); }, backups, endsWith(".db")},
        {"a restored picture", [&] { service.restore(archive); }, images, is("cachet.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<FileOperation> operations = operationsOf(c.work);
        EXPECT_TRUE(syncedAfterItsRename(operations, c.folder, c.name));
    }
}
