// A worker's connection: the application's file is made ready on the calling thread, and each worker reads
// it through a connection of its own.
#include "database/worker_connection.h"

#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <future>

namespace tav {
namespace {

TEST(WorkerConnection, TheFileIsReadyBeforeAnyWorkerAndEachWorkerReadsWhatWasCommitted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letavelune.db"));
    AppDatabase main(path);
    const WorkerConnection connection = WorkerConnection::of(main);
    // Created, at the current schema, by the application's own connection.
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(main.state(), sql::DatabaseBase::State::Open);
    main.customStatement(
        QStringLiteral("INSERT INTO classes_table (id, name, level, cycle, academic_year) "
                       "VALUES ('cls_a', '6e A', '6e', 'college', '2025-2026');"));

    auto names = std::async(std::launch::async, [connection] {
        const std::unique_ptr<AppDatabase> own = connection.open();
        return own->customSelect(QStringLiteral("SELECT name FROM classes_table;"));
    });
    const auto rows = names.get();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].values()[0], sql::SqlValue(QStringLiteral("6e A")));
}

TEST(WorkerConnection, ADatabaseThatCannotOpenGivesItsErrorAndNoConnection) {
    QTemporaryDir dir;
    // A plain file where the database's folder should be.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppDatabase main(dir.filePath(QStringLiteral("not-a-folder/letavelune.db")));
    EXPECT_THROW(WorkerConnection::of(main), std::exception);
}

}  // namespace
}  // namespace tav
