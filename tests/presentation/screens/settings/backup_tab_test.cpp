// The tab "Sauvegarde": its texts, writing archives here and elsewhere, and restoring one.
#include "presentation/screens/settings/backup_tab.h"
#include "core/backup/backup_service.h"
#include "platform/zip/zip_writer.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/restart_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/settings/backup_dialogs.h"
#include "presentation/screens/settings/backup_history_card.h"
#include "presentation/screens/settings/backup_status_card.h"
#include "presentation/screens/settings/backup_texts.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/screens/settings/settings_world.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/restart_page.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/startup_router.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/labels/elided_label.h"
#include "support/url_recorder.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

namespace tav {
namespace {

using testing::settle;

// A fixed reference instant, so that the age titles and the crafted manifests do not depend on
// when the tests run. For example, kNow.addDays(-7) lands exactly on the boundary where the title
// reaches "7 jours" and the status turns late.
const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 0));

TEST(BackupTexts, SizesDatesAndTitles) {
    // The expected size texts work in three bands. Below 1024 the byte count is shown as is, in
    // "o". From 1024 up to 1048575 the value is in Ko, with no decimals: 1536 bytes is 1.5 Ko and
    // shows as "2 Ko", and 1048575 still reads "1024 Ko". From 1048576 the value is in Mo with one
    // decimal, so 2444057 / 1048576 ≈ 2.33 gives "2.3 Mo".
    const std::pair<qint64, const char*> sizes[] = {{0, "0 o"},          {1023, "1023 o"},     {1024, "1 Ko"},
                                                    {1536, "2 Ko"},      {1048575, "1024 Ko"}, {1048576, "1.0 Mo"},
                                                    {1572864, "1.5 Mo"}, {2444057, "2.3 Mo"}};
    // Streaming the byte count into the failure message names the row that failed, since every row
    // runs through the same assertion.
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(BackupTexts::size(bytes), QString::fromUtf8(text)) << bytes;

    // dateTime writes the day without padding and the French month name in full, and pads hours
    // and minutes to two digits: 9:07 on the 5th becomes "5 mars 2026 à 09h07".
    EXPECT_EQ(BackupTexts::dateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), QStringLiteral("5 mars 2026 à 09h07"));
    EXPECT_EQ(BackupTexts::dateTime(QDateTime(QDate(2025, 12, 24), QTime(23, 59))),
              QStringLiteral("24 décembre 2025 à 23h59"));

    // One expectation row: the time of the last backup (nullopt when there is none), the title it
    // should produce and whether it counts as late.
    struct Age {
        std::optional<QDateTime> last;
        const char* title;
        bool late;
    };
    // The rows are measured against kNow, 10:00 on 16 March. One hour earlier still reads "today".
    // Whole days are counted, so seven days less one hour gives "6 jours" and is not late, while
    // exactly seven days is late. Having no backup at all is late as well. A time two days ahead,
    // as after a clock was put back, is shown as "today" rather than as a negative count.
    const Age ages[] = {
        {std::nullopt, "Aucune sauvegarde", true},
        {kNow.addSecs(-3600), "Sauvegardé aujourd'hui", false},
        {kNow.addDays(-1), "Dernière sauvegarde il y a 1 jour", false},
        {kNow.addDays(-2), "Dernière sauvegarde il y a 2 jours", false},
        {kNow.addDays(-6), "Dernière sauvegarde il y a 6 jours", false},
        {kNow.addDays(-7).addSecs(3600), "Dernière sauvegarde il y a 6 jours", false},
        {kNow.addDays(-7), "Dernière sauvegarde il y a 7 jours", true},
        {kNow.addDays(2), "Sauvegardé aujourd'hui", false},  // a clock put back
    };
    for (const Age& age : ages) {
        EXPECT_EQ(BackupTexts::statusTitle(age.last, kNow), QString::fromUtf8(age.title));
        EXPECT_EQ(BackupTexts::isLate(age.last, kNow), age.late) << age.title;
    }
    // Without a date the detail says that the data exists only on this computer. With a date it is
    // the dateTime text and nothing more.
    EXPECT_EQ(BackupTexts::statusDetail(std::nullopt),
              QStringLiteral("Toutes vos données sont sur cet ordinateur uniquement."));
    EXPECT_EQ(BackupTexts::statusDetail(QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              QStringLiteral("5 mars 2026 à 09h07"));

    // suggestedFileName replaces each slash, colon and space with its own underscore, so ": "
    // becomes two underscores in "A_B__C". It then appends "_", the year and the ".tavelune"
    // extension.
    EXPECT_EQ(BackupTexts::suggestedFileName(QStringLiteral("A/B: C"), QStringLiteral("2026-2027")),
              QStringLiteral("A_B__C_2026-2027.tavelune"));
    EXPECT_EQ(BackupTexts::suggestedFileName(QStringLiteral("A B"), QStringLiteral("2026-2027")),
              QStringLiteral("A_B_2026-2027.tavelune"));
    // fileName keeps only what follows the last backslash, so it handles Windows-style paths.
    EXPECT_EQ(BackupTexts::fileName(QStringLiteral("C:\\Users\\awa\\Le Tavelune\\x.tavelune")),
              QStringLiteral("x.tavelune"));
}

// A fixture that adds two things to the settings fixture. It catches every file URL the tab hands
// to QDesktopServices in m_urls, so the tests can check which folder would have been opened. It
// also has helpers that plant archives with chosen ages in the backup folder.
class BackupTabTest : public testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SettingsTest::TearDown();
    }

    // Only the "directeur" account gets the backup tab, so openBackups signs that account in and
    // opens settings tab 3. It returns null if the content shown there is not a BackupTab.
    BackupTab* openBackups() {
        signIn(QStringLiteral("directeur"));
        openSettings(3);
        return qobject_cast<BackupTab*>(screen->currentContent());
    }
    // Each call builds a new BackupService over the test's documents folder, so list() and
    // inspect() read the disk as it is at that moment.
    BackupService service() const { return BackupService(documents()); }
    QString backupFolder() const { return service().defaultFolder(); }

    // A file in the backup folder (or elsewhere), last modified at `modified`.
    QString writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
        // The bytes are flushed to the file before its modification time is set. A write still
        // buffered at close would otherwise move the time back to now and spoil the age the test
        // asked for.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
        return path;
    }
    // archiveAged writes 1536 bytes, shown as "2 Ko", into the backup folder, with a modification
    // time `seconds` before now. The status and history tests below take each archive's age from
    // that time.
    QString archiveAged(const QString& name, qint64 seconds) {
        return writeFile(QDir(backupFolder()).filePath(name), QByteArray(1536, 'x'),
                         QDateTime::currentDateTime().addSecs(-seconds));
    }
    // waitIdle fails the test if the tab is still busy after kWaitMs. It then settles, so that the
    // outcome of the finished work reaches the labels and the message bar.
    void waitIdle(BackupTab* tab) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->isBusy(); }, tav::testing::kWaitMs));
        settle();
    }
    QString statusTitle() const { return find<QLabel>("backupStatusTitle")->text(); }
    QString count() const { return find<QLabel>("backupCount")->text(); }
    // Tells whether the shared database connection is closed. A confirmed restore closes it; a
    // refused or cancelled one must leave it open.
    bool connectionClosed() { return container->read(databaseProvider)->state() == sql::DatabaseBase::State::Closed; }
    // The flag that makes the shell replace its sections with the restart page.
    bool restartRequired() { return container->read(restartRequiredProvider); }

    test::UrlRecorder m_urls;
};

// With an empty backup folder the tab shows "Aucune sauvegarde" with the local-only detail, late
// styling, a count of "0" and the note for no backups.
TEST_F(BackupTabTest, WithoutArchivesTheStatusIsLateAndTheHistoryEmpty) {
    openBackups();
    EXPECT_EQ(statusTitle(), QStringLiteral("Aucune sauvegarde"));
    EXPECT_EQ(find<QLabel>("backupStatusDetail")->text(),
              QStringLiteral("Toutes vos données sont sur cet ordinateur uniquement."));
    EXPECT_TRUE(find<BackupStatusCard>("backupStatusCard")->isLate());
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_TRUE(find<QLabel>("noBackupNote")->isVisible());
    snap(QStringLiteral("backup_none"));
}

TEST_F(BackupTabTest, TheStatusFollowsTheNewestArchive) {
    struct Case {
        qint64 age;
        const char* title;
        bool late;
    };
    // Ages in seconds, each one minute past a whole-day mark so that no case sits on a boundary.
    // For example, 86400 + 60 is one day, and 7 * 86400 + 60 is the first case counted as late.
    const Case cases[] = {{3600, "Sauvegardé aujourd'hui", false},
                          {86400 + 60, "Dernière sauvegarde il y a 1 jour", false},
                          {6 * 86400 + 60, "Dernière sauvegarde il y a 6 jours", false},
                          {7 * 86400 + 60, "Dernière sauvegarde il y a 7 jours", true}};
    for (const Case& c : cases) {
        // Each pass empties the folder first, so the archive written next is the only one and
        // therefore the newest.
        QDir(backupFolder()).removeRecursively();
        archiveAged(QStringLiteral("ecole.tavelune"), c.age);
        openBackups();
        EXPECT_EQ(statusTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(find<BackupStatusCard>("backupStatusCard")->isLate(), c.late) << c.title;
        // Invalidating lastBackupProvider makes the next pass read the folder again instead of
        // keeping the previous case's result.
        container->invalidate(lastBackupProvider);
    }
}

// Twelve archives one hour apart, plus two files that the count must skip. The history shows ten
// rows but counts all twelve.
TEST_F(BackupTabTest, TheHistoryListsTheTenNewestAndCountsThemAll) {
    // The arg call pads to two digits, giving sauvegarde_00 to sauvegarde_11. sauvegarde_00 has
    // age zero, so it is the newest and must be row 0.
    for (int i = 0; i < 12; ++i)
        archiveAged(QStringLiteral("sauvegarde_%1.tavelune").arg(i, 2, 10, QLatin1Char('0')), i * 3600);
    // A ".db" file and a file with an upper-case extension, both fresh. Since the count must stay
    // at 12, neither counts as an archive even though both are newer than most.
    writeFile(QDir(backupFolder()).filePath(QStringLiteral("avant_restauration_1.db")), "x",
              QDateTime::currentDateTime());
    writeFile(QDir(backupFolder()).filePath(QStringLiteral("autre.TAVELUNE")), "x", QDateTime::currentDateTime());
    openBackups();
    EXPECT_EQ(count(), QStringLiteral("12"));
    auto* history = find<BackupHistoryCard>("backupHistoryCard");
    // Ten restore buttons, one per row, while the count reads 12.
    EXPECT_EQ(history->restoreButtons().size(), 10);
    auto* first = history->findChild<QWidget*>(QStringLiteral("backupRow_0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->findChild<ElidedLabel*>(QStringLiteral("backupRowName"))->text(),
              QStringLiteral("sauvegarde_00.tavelune"));
    const QString detail = first->findChild<ElidedLabel*>(QStringLiteral("backupRowDetail"))->text();
    // Each row's detail ends with the size after the bullet separator. 1536 bytes gives "2 Ko".
    EXPECT_TRUE(detail.endsWith(QStringLiteral("  •  2 Ko"))) << detail.toStdString();
    // There is no row with index 10, so the list stops after ten.
    EXPECT_EQ(history->findChild<QWidget*>(QStringLiteral("backupRow_10")), nullptr);
    snap(QStringLiteral("backup_history"));
}

TEST_F(BackupTabTest, SaveNowWritesAnArchiveOfTheWholeYear) {
    BackupTab* tab = openBackups();
    // The pupils screen narrowed to one pupil: the backup still counts the year's six.
    container->notifier(studentSearchProvider).setState(QStringLiteral("zzz-personne"));
    QTest::mouseClick(find<QPushButton>("backupNowButton"), Qt::LeftButton);
    // As soon as it is clicked, the tab and its button report busy and the other save button is
    // disabled, so a second write cannot start during the first.
    EXPECT_TRUE(tab->isBusy());
    EXPECT_TRUE(find<BusyButton>("backupNowButton")->isBusy());
    EXPECT_FALSE(find<QPushButton>("backupElsewhereButton")->isEnabled());
    waitIdle(tab);

    const auto archives = service().list();
    ASSERT_EQ(archives.size(), 1u);
    // Reading the written archive back through inspect. Its error text, if there is one, goes into
    // the failure message.
    const BackupCheck check = service().inspect(archives.front().path);
    ASSERT_TRUE(check.isUsable()) << check.error.value_or(QString()).toStdString();
    EXPECT_EQ(check.info->studentCount, 6);
    EXPECT_EQ(check.info->academicYear, QStringLiteral("2026-2027"));
    // The bar reports the size of the file actually on disk, formatted by BackupTexts::size.
    EXPECT_EQ(bar(),
              QStringLiteral("Sauvegarde créée : ") + BackupTexts::size(QFileInfo(archives.front().path).size()));
    EXPECT_EQ(statusTitle(), QStringLiteral("Sauvegardé aujourd'hui"));
    EXPECT_EQ(count(), QStringLiteral("1"));
    // A fresh archive in the backup folder clears needsBackupProvider.
    EXPECT_FALSE(container->read(needsBackupProvider).value());
    snap(QStringLiteral("backup_saved"));

    // The bar's action opens the folder that holds the archive.
    auto* action = window.findChild<QPushButton*>(QStringLiteral("messageBarAction"));
    ASSERT_NE(action, nullptr);
    // The action button in the message bar asks for the folder that holds the archive, not for the
    // archive itself.
    QTest::mouseClick(action, Qt::LeftButton);
    ASSERT_EQ(m_urls.opened.size(), 1);
    // The paths are compared as QDir, so different spellings of the same folder still match.
    EXPECT_EQ(QDir(m_urls.opened.front().toLocalFile()), QDir(backupFolder()));
}

// The backup runs on a worker: while it waits for another program's write to end, the window goes on
// answering (a timer of its own keeps firing) and the tab stays busy.
TEST_F(BackupTabTest, TheWindowAnswersWhileABackupRuns) {
    BackupTab* tab = openBackups();
    // What the tab reads before it starts is read before the other program takes the file.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waiting for the school config and the year's pupils to load makes sure those reads
            // happen before the exclusive lock below would hold them up.
            return container->read(schoolConfigProvider).display() == state::Phase::Data &&
                   container->read(yearStudentsProvider).hasValue();
        },
        tav::testing::kWaitMs));
    // A second, independent SQLite connection to the same database file.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &writer), SQLITE_OK);
    // BEGIN EXCLUSIVE locks the file against other connections until COMMIT, so the backup cannot
    // finish while the lock is held.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // ticks is bumped every 10 ms by a timer on the event loop. Reaching 20 shows that the window
    // kept processing events for about 200 ms while the backup waited.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);

    QTest::mouseClick(find<QPushButton>("backupNowButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 20; }, tav::testing::kWaitMs));
    EXPECT_TRUE(tab->isBusy());
    // While the backup is blocked, nothing in the backup folder is listed as an archive.
    EXPECT_TRUE(service().list().empty());

    // Committing and closing the second connection releases the lock, so the waiting backup can
    // complete.
    sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    waitIdle(tab);
    EXPECT_TRUE(bar().startsWith(QStringLiteral("Sauvegarde créée : "))) << bar().toStdString();
    ASSERT_EQ(service().list().size(), 1u);
    EXPECT_TRUE(service().inspect(service().list().front().path).isUsable());
}

TEST_F(BackupTabTest, OpenFolderHandsTheBackupFolderToTheSystem) {
    BackupTab* tab = openBackups();
    // The folder is removed first to check that the button creates it before handing it to the
    // system.
    QDir(backupFolder()).removeRecursively();
    click(tab, "openBackupFolderButton");
    ASSERT_EQ(m_urls.opened.size(), 1);
    // The handler got exactly the local-file URL of the default backup folder.
    EXPECT_EQ(m_urls.opened.front(), QUrl::fromLocalFile(backupFolder()));
    EXPECT_TRUE(QFileInfo(backupFolder()).isDir());  // created when missing
}

TEST_F(BackupTabTest, SaveElsewhereWritesWhereTheUserSaysWithoutTouchingTheHistory) {
    BackupTab* tab = openBackups();
    // A folder outside the backup folder, which the test picks as the save target.
    const QString usb = QDir(documents()).filePath(QStringLiteral("cle-usb"));
    QDir().mkpath(usb);
    const QString target = QDir(usb).filePath(QStringLiteral("copie"));  // no extension added
    // saveAnswers queues the path the next save dialog will return.
    saveAnswers << target;
    click(tab, "backupElsewhereButton");
    waitIdle(tab);
    // The dialog gets its title and a suggested name made of the school name with underscores,
    // followed by the year and the extension.
    EXPECT_EQ(dialogTitles.value(0), QStringLiteral("Enregistrer la sauvegarde"));
    EXPECT_TRUE(suggestions.value(0).endsWith(
        QStringLiteral("/Groupe_Scolaire_Privé_Cheikh_Anta_Diop_de_Sédhiou_2026-2027.tavelune")));
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(service().inspect(target).isUsable());
    // Only "copie" is in the target folder, hidden files included, so writing the archive left
    // nothing else behind.
    EXPECT_EQ(QDir(usb).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copie")});  // no leftover
    EXPECT_TRUE(bar().startsWith(QStringLiteral("Sauvegarde créée : ")));
    // The history counts only the backup folder, so an archive saved elsewhere leaves the count at
    // "0" and the status at "Aucune sauvegarde".
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_EQ(statusTitle(), QStringLiteral("Aucune sauvegarde"));

    // A cancelled dialog does nothing.
    closeBars();
    // With no answer queued, the dialog returns as cancelled: the tab must not go busy and no
    // message may appear.
    click(tab, "backupElsewhereButton");
    EXPECT_FALSE(tab->isBusy());
    EXPECT_EQ(bar(), QString());
}

TEST_F(BackupTabTest, AnUnwritablePlaceIsReportedAndLeavesNoFile) {
    BackupTab* tab = openBackups();
    // A regular file, so no path beneath it can be created.
    const QString notAFolder =
        writeFile(QDir(documents()).filePath(QStringLiteral("fichier")), "x", QDateTime::currentDateTime());
    const QString target = QDir(notAFolder).filePath(QStringLiteral("copie.tavelune"));
    saveAnswers << target;
    click(tab, "backupElsewhereButton");
    waitIdle(tab);
    EXPECT_TRUE(bar().startsWith(QStringLiteral("Sauvegarde impossible : "))) << bar().toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // After the failure the button is enabled again.
    EXPECT_TRUE(find<QPushButton>("backupElsewhereButton")->isEnabled());

    // The same when the backup folder itself cannot be made.
    closeBars();
    // The "Le Tavelune" folder is replaced with a plain file of the same name, and "Save now" must
    // then fail the same way.
    QDir(QDir(documents()).filePath(QStringLiteral("Le Tavelune"))).removeRecursively();
    writeFile(QDir(documents()).filePath(QStringLiteral("Le Tavelune")), "x", QDateTime::currentDateTime());
    click(tab, "backupNowButton");
    waitIdle(tab);
    EXPECT_TRUE(bar().startsWith(QStringLiteral("Sauvegarde impossible : "))) << bar().toStdString();
}

// Runs the settings inside a full AppShell, because a restore makes the shell swap its sections
// for the restart page, and these tests check that swap.
class BackupRestoreTest : public BackupTabTest {
protected:
    // The shell of a signed-in directeur, on the backup tab.
    BackupTab* openInShell() {
        signIn(QStringLiteral("directeur"));
        shell = new AppShell(*container);
        window.setCentralWidget(shell);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Section 13 opens the settings screen, as the cast and the null check below require. Tab
        // 3 is the backup tab.
        shell->selectSection(13);
        screen = qobject_cast<SettingsScreen*>(shell->sectionScreen());
        EXPECT_NE(screen, nullptr);
        QTest::mouseClick(screen->tabs()->tab(3), Qt::LeftButton);
        settle();
        return qobject_cast<BackupTab*>(screen->currentContent());
    }
    // An archive with that manifest and database entry, outside the backup folder.
    QString craft(const QString& name, qint64 schemaVersion, const QByteArray& database, const QString& checksum) {
        // The checksum and the schema version come in as parameters, separate from the database
        // bytes, so that a test can make the manifest disagree with its content.
        BackupInfo info{.schoolName = QStringLiteral("École"),
                        .academicYear = QStringLiteral("2026-2027"),
                        .createdAt = kNow,
                        .schemaVersion = schemaVersion,
                        .studentCount = 3,
                        .appVersion = QStringLiteral("1.0.0"),
                        .checksum = checksum};
        // Both entries are written under the service's own entry names. The file goes into the
        // documents folder, so it never shows up in the history.
        zip::ZipWriter writer;
        writer.add(BackupService::kDatabaseEntry, database);
        writer.add(BackupService::kManifestEntry, info.toManifest());
        const QString path = QDir(documents()).filePath(name);
        writer.save(path);
        return path;
    }
    // The hex SHA-256 of the bytes, in the form craft writes into the manifest's checksum.
    static QString sha(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    AppShell* shell = nullptr;
};

TEST_F(BackupRestoreTest, AFileThatCannotBeRestoredIsRefusedAndNothingChanges) {
    BackupTab* tab = openInShell();
    // A copy taken before any attempt. It is compared byte for byte with the database at the end,
    // to prove that no refusal touched it.
    QFile::copy(databasePath(), databasePath() + QStringLiteral(".avant"));
    zip::ZipWriter noManifest;
    noManifest.add(QStringLiteral("notes.txt"), "bonjour");
    noManifest.save(QDir(documents()).filePath(QStringLiteral("archive.zip")));
    // Only the SQLite header text, not a real database.
    const QByteArray db("SQLite format 3");
    // Five files that must all be refused: a text file with the archive extension, a zip with no
    // manifest, an archive with schema version 14, an archive whose checksum does not match its
    // database, and a path that does not exist.
    const QStringList files{
        writeFile(QDir(documents()).filePath(QStringLiteral("texte.tavelune")), "pas une archive", kNow),
        QDir(documents()).filePath(QStringLiteral("archive.zip")),
        craft(QStringLiteral("recente.tavelune"), 14, db, sha(db)),
        craft(QStringLiteral("abimee.tavelune"), 13, db, sha("autre chose")),
        QDir(documents()).filePath(QStringLiteral("absente.tavelune")),
    };
    for (const QString& file : files) {
        openAnswers << file;
        click(tab, "pickRestoreButton");
        // Each pick must end in the unusable dialog, never in the restore confirmation.
        auto* refusal = waitForDialog<BackupUnusableDialog>();
        ASSERT_NE(refusal, nullptr) << file.toStdString();
        EXPECT_EQ(refusal->title(), QStringLiteral("Sauvegarde inutilisable"));
        // The dialog shows inspect's error text, or "Fichier invalide" when inspect gives none.
        EXPECT_EQ(refusal->findChild<QLabel*>(QStringLiteral("unusableText"))->text(),
                  service().inspect(file).error.value_or(QStringLiteral("Fichier invalide")));
        if (file.endsWith(QStringLiteral("recente.tavelune"))) snap(QStringLiteral("backup_unusable"));
        click(refusal, "unusableClose");
        settle();
    }
    EXPECT_EQ(dialogTitles.value(0), QStringLiteral("Choisir une sauvegarde"));
    // The open dialog has no filter, so a file with any name can be picked. Such files are then
    // refused by inspection rather than hidden.
    EXPECT_EQ(dialogFilters.value(0), QString());
    EXPECT_FALSE(connectionClosed());
    EXPECT_FALSE(restartRequired());
    // The shell still shows the same settings screen and no restart page.
    EXPECT_EQ(shell->sectionScreen(), screen);
    QFile before(databasePath() + QStringLiteral(".avant"));
    QFile after(databasePath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), after.readAll());
}

TEST_F(BackupRestoreTest, CancellingTheConfirmationKeepsTheConnectionAndTheData) {
    BackupTab* tab = openInShell();
    click(tab, "backupNowButton");
    waitIdle(tab);
    // The first history row's restore button goes straight to the confirmation, with no file
    // dialog.
    QTest::mouseClick(find<BackupHistoryCard>("backupHistoryCard")->restoreButtons().front(), Qt::LeftButton);
    auto* question = waitForDialog<RestoreConfirmDialog>();
    ASSERT_NE(question, nullptr);
    snap(QStringLiteral("backup_confirm"));
    click(question, "restoreCancel");
    settle();
    EXPECT_FALSE(connectionClosed());
    EXPECT_FALSE(restartRequired());
    // The four stored users are all still there.
    EXPECT_EQ(storedUsers().size(), 4u);
    EXPECT_FALSE(tab->isBusy());
}

TEST_F(BackupRestoreTest, ARestoreBringsTheArchiveBackAndAsksForARestart) {
    // Pictures of the school, to come back in the Images folder.
    const QString signature = QDir(documents()).filePath(QStringLiteral("signature.png"));
    const QString seal = QDir(documents()).filePath(QStringLiteral("cachet.png"));
    // Two 8×8 images saved as PNG, with their paths stored in the school config, so the backup
    // carries two pictures for the restore to bring back.
    QImage(8, 8, QImage::Format_RGB32).save(signature);
    QImage(8, 8, QImage::Format_RGB32).save(seal);
    SchoolConfigModel config = *storedConfig();
    config.directorSignature = signature;
    config.seal = seal;
    // The config is written straight through m_database before the shell opens, so the tab reads
    // it with the pictures already set.
    m_database.saveConfig(config);

    BackupTab* tab = openInShell();
    click(tab, "backupNowButton");
    waitIdle(tab);
    ASSERT_EQ(service().list().size(), 1u);
    const QString archive = service().list().front().path;

    // A change made after the backup, which the restore takes back.
    UserModel late = testing::sampleUser(QStringLiteral("tardif"), QStringLiteral("1234"));
    // A fifth user saved after the archive was written. The restore must bring the count back to
    // four.
    container->read(userRepositoryProvider).save(late);
    ASSERT_EQ(storedUsers().size(), 5u);

    // openAnswers queues the archive as the answer to the next open dialog.
    openAnswers << archive;
    click(tab, "pickRestoreButton");
    auto* question = waitForDialog<RestoreConfirmDialog>();
    ASSERT_NE(question, nullptr);
    auto* info = question->findChild<InfoLines*>(QStringLiteral("restoreInfoLines"));
    // The confirmation shows the archive's manifest: the configured school name, the year and six
    // pupils.
    EXPECT_EQ(info->value(QStringLiteral("École")), config.name);
    EXPECT_EQ(info->value(QStringLiteral("Année")), QStringLiteral("2026-2027"));
    EXPECT_EQ(info->value(QStringLiteral("Élèves")), QStringLiteral("6"));
    click(question, "restoreConfirm");

    auto* done = waitForDialog<RestoreDoneDialog>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title(), QStringLiteral("Restauration terminée"));
    const BackupInfo restored = *service().inspect(archive).info;
    // The text takes the manifest's createdAt through BackupTexts::dateTime.
    EXPECT_EQ(done->findChild<QLabel*>(QStringLiteral("restoreDoneText"))->text(),
              QStringLiteral("6 élèves restaurés depuis la sauvegarde du ") +
                  BackupTexts::dateTime(restored.createdAt) + QStringLiteral("."));
    // The folder is converted to native separators, so the expected text matches on every
    // platform.
    EXPECT_EQ(done->findChild<QLabel*>(QStringLiteral("restoreDoneImages"))->text(),
              QStringLiteral("2 image(s) restaurée(s) dans ") +
                  QDir::toNativeSeparators(QStringLiteral("Le Tavelune/Images")) +
                  QStringLiteral(". Resélectionnez la signature et le "
                                 "cachet dans les paramètres."));
    // The dialog cannot be dismissed. By the time it shows, the connection is already closed and
    // the restart flag is set.
    EXPECT_FALSE(done->isDismissible());
    EXPECT_TRUE(connectionClosed());
    EXPECT_TRUE(restartRequired());
    EXPECT_TRUE(QFileInfo::exists(QDir(documents()).filePath(QStringLiteral("Le Tavelune/Images/signature.png"))));
    settle();
    snap(QStringLiteral("backup_restored"));
    click(done, "restoreDoneOk");

    // The data on disk is the archive's; the running application only asks for a restart.
    EXPECT_EQ(storedUsers().size(), 4u);
    // After OK the shell shows the restart page. Sections 0, 1, 6 and 13 each still show it when
    // selected.
    EXPECT_NE(qobject_cast<RestartPage*>(shell->sectionScreen()), nullptr);
    for (int section : {0, 1, 6, 13}) {
        shell->selectSection(section);
        EXPECT_NE(qobject_cast<RestartPage*>(shell->sectionScreen()), nullptr) << section;
    }
    // A later invalidation reads nothing: the connection stays closed.
    EXPECT_TRUE(connectionClosed());
}

// With no pictures in the config, the done dialog has no images label at all.
TEST_F(BackupRestoreTest, ARestoreWithoutPicturesShowsNoPictureLine) {
    BackupTab* tab = openInShell();
    click(tab, "backupNowButton");
    waitIdle(tab);
    QTest::mouseClick(find<BackupHistoryCard>("backupHistoryCard")->restoreButtons().front(), Qt::LeftButton);
    click(waitForDialog<RestoreConfirmDialog>(), "restoreConfirm");
    auto* done = waitForDialog<RestoreDoneDialog>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->findChild<QLabel*>(QStringLiteral("restoreDoneImages")), nullptr);
}

TEST_F(BackupRestoreTest, ARestoreThatFailsAfterClosingStillAsksForARestart) {
    BackupTab* tab = openInShell();
    click(tab, "backupNowButton");
    waitIdle(tab);
    const QString archive = service().list().front().path;
    QTest::mouseClick(find<BackupHistoryCard>("backupHistoryCard")->restoreButtons().front(), Qt::LeftButton);
    auto* question = waitForDialog<RestoreConfirmDialog>();
    ASSERT_NE(question, nullptr);
    QFile::remove(archive);  // gone between the check and the restore
    // Clearing the success message from the backup, so that the bar holds only the restore's
    // outcome.
    closeBars();
    click(question, "restoreConfirm");
    // The shell replaces the tab with its restart page: the end of the restore shows in the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar().isEmpty(); }, tav::testing::kWaitMs));
    settle();
    EXPECT_TRUE(bar().startsWith(QStringLiteral("Restauration impossible : "))) << bar().toStdString();
    EXPECT_EQ(bar().count(QStringLiteral("impossible")), 1) << bar().toStdString();  // said once, by the tab
    EXPECT_EQ(shownDialog<RestoreDoneDialog>(), nullptr);
    // The connection was closed before the missing archive was noticed. The shell therefore stays
    // on the restart page, while the stored data keeps its four users.
    EXPECT_TRUE(connectionClosed());
    EXPECT_NE(qobject_cast<RestartPage*>(shell->sectionScreen()), nullptr);
    EXPECT_EQ(storedUsers().size(), 4u);
}

TEST_F(BackupRestoreTest, ADatabaseThatIsNotTheSchoolsIsRefusedBeforeAnythingIsReplaced) {
    BackupTab* tab = openInShell();
    QFile::copy(databasePath(), databasePath() + QStringLiteral(".avant"));
    // Manifest and digest agree, so the check passes; the database inside is no SQLite file.
    const QByteArray garbage(4096, 'z');
    openAnswers << craft(QStringLiteral("trompeuse.tavelune"), 13, garbage, sha(garbage));
    click(tab, "pickRestoreButton");
    auto* question = waitForDialog<RestoreConfirmDialog>();
    ASSERT_NE(question, nullptr);
    closeBars();
    click(question, "restoreConfirm");
    // The tab is gone by now (the restart page took its place): only the window tells the outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar().isEmpty(); }, tav::testing::kWaitMs));
    // A restart is required even though the database file is left unchanged.
    EXPECT_TRUE(restartRequired());
    settle();
    EXPECT_TRUE(
        bar().startsWith(QStringLiteral("Restauration impossible : La base de données de la sauvegarde est "
                                        "inutilisable")))
        << bar().toStdString();
    EXPECT_EQ(shownDialog<RestoreDoneDialog>(), nullptr);
    EXPECT_NE(qobject_cast<RestartPage*>(shell->sectionScreen()), nullptr);
    // The byte-for-byte comparison with the earlier copy shows the database was never replaced.
    QFile before(databasePath() + QStringLiteral(".avant"));
    QFile after(databasePath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), after.readAll());
}

TEST_F(BackupTabTest, AfterARestoreSigningOutLeadsToTheRestartPageNotTheSignIn) {
    signIn(QStringLiteral("directeur"));
    // The container moves into AppRoot, so from here on every read goes through root->container().
    auto* root = new AppRoot(std::move(container));
    window.setCentralWidget(root);
    window.show();
    settle();
    ASSERT_EQ(root->router().target(), StartupTarget::Shell);
    // Closing the database and setting the restart flag recreates the state a restore leaves,
    // without running one.
    root->container().read(databaseProvider)->close();
    root->container().notifier(restartRequiredProvider).require();
    settle();
    auto* shell = qobject_cast<AppShell*>(root->router().currentScreen());
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(qobject_cast<RestartPage*>(shell->sectionScreen()), nullptr);

    // With the restart flag set, signing out sends the router to the Restart target instead of the
    // sign-in.
    root->container().notifier(currentUserProvider).signOut();
    settle();
    EXPECT_EQ(root->router().target(), StartupTarget::Restart);
    EXPECT_NE(qobject_cast<RestartPage*>(root->router().currentScreen()), nullptr);
    snap(QStringLiteral("restart_page"));
}

}  // namespace
}  // namespace tav
