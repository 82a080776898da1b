// Restores cut off at any moment (a power cut, a killed process), then a start: the school is found either as it
// was or as restored, never a mix, and none of its files is lost.
#include "backup_fixture.h"
#include "core/backup/backup_service.h"
#include "cut_off_child.h"
#include "file_operations.h"
#include "platform/error/error.h"
#include "platform/files/scratch_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace tav;
using namespace tav::test;

namespace {

using Cut = std::function<bool(const FileOperation&)>;
using Match = std::function<bool(const FileOperation&)>;

// Cut just before the `n`th operation (from 1) that matches, or just after it.
Cut before(Match matches, int n = 1) {
    return [matches = std::move(matches), n, seen = 0](const FileOperation& op) mutable {
        return !op.done && matches(op) && ++seen == n;
    };
}
Cut after(Match matches, int n = 1) {
    return [matches = std::move(matches), n, seen = 0](const FileOperation& op) mutable {
        return op.done && matches(op) && ++seen == n;
    };
}
Match renamedTo(const QString& suffix) {
    return [suffix = QFile::encodeName(suffix)](const FileOperation& op) {
        return op.isRename() && op.to.endsWith(suffix);
    };
}
Match renamedInto(const QString& folder) {
    return [prefix = QFile::encodeName(folder) + '/'](const FileOperation& op) {
        return op.isRename() && op.to.startsWith(prefix);
    };
}
Match removedIn(const QString& folder) {
    return [prefix = QFile::encodeName(folder) + '/'](const FileOperation& op) {
        return op.isRemoval() && op.from.startsWith(prefix);
    };
}
Match removed(const QString& suffix) {
    return [suffix = QFile::encodeName(suffix)](const FileOperation& op) {
        return op.isRemoval() && op.from.endsWith(suffix);
    };
}

// Bytes of a picture, different for each name and origin, a few kilobytes.
QByteArray pictureBytes(const QString& origin, const QString& name) {
    QByteArray bytes = (origin + " " + name + "\n").toUtf8();
    quint32 seed = quint32(qHash(origin + name));
    const int size = 2048 + int(seed % 4096);
    while (bytes.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        bytes.append(char(seed >> 24));
    }
    return bytes;
}

enum class Found { Old, Restored, Neither };

// What a start finds after a restore was cut off.
struct Finding {
    Found database = Found::Neither;
    int picturesLost = 0;  // pictures of the school that the state found should hold, and that are gone or changed
    bool mixed = false;    // anything else than exactly the old school or exactly the restored one
    QStringList scratch;   // the program's files still there
};

// A school's Documents folder before a restore: its database and a side file of it, pictures that the archive
// replaces, pictures it does not hold; and the archive, with pictures of new names.
class SchoolAtRestore {
public:
    SchoolAtRestore(int replaced, int kept, int added) {
        m_oldDatabase = schoolDatabase("avant");
        m_newDatabase = schoolDatabase("archive");
        QStringList oldNames{"signature.png", "cachet.png", "logo.png"};
        QStringList newNames{"signature.png", "cachet.png", "nouvelle.png"};
        for (int i = 0; i < replaced + kept; ++i) oldNames << QStringLiteral("photo_%1.png").arg(i, 4, 10, QChar('0'));
        for (int i = 0; i < replaced; ++i) newNames << QStringLiteral("photo_%1.png").arg(i, 4, 10, QChar('0'));
        for (int i = 0; i < added; ++i) newNames << QStringLiteral("nouvelle_%1.png").arg(i, 4, 10, QChar('0'));
        for (const QString& name : oldNames) m_oldPictures.insert(name, pictureBytes("ancienne", name));
        for (const QString& name : newNames) m_newPictures.insert(name, pictureBytes("archive", name));

        std::vector<std::pair<QString, QByteArray>> entries{
            {"letavelune.db", m_newDatabase},
            {"manifest.json",
             QStringLiteral(R"({"schoolName": "Archive", "schemaVersion": 13, "checksum": "%1"})")
                 .arg(QString::fromLatin1(QCryptographicHash::hash(m_newDatabase, QCryptographicHash::Sha256).toHex()))
                 .toUtf8()}};
        for (const QString& name : newNames) entries.emplace_back("assets/" + name, m_newPictures.value(name));
        writeFile(archive(), craftArchive(entries));
        reset();
    }

    QString docs(const QString& relative = {}) const { return QDir(m_docs.path()).filePath(relative); }
    QString images() const { return docs("Le Tavelune/Images"); }
    QString archive() const { return m_elsewhere.filePath("sauvegarde.tavelune"); }
    const BackupService& service() const { return m_service; }
    int pictureCount() const { return int(m_newPictures.size()); }
    // The renames that put the archive's pictures in place: one for a new name, two for one replaced.
    int placingRenames() const {
        int renames = 0;
        for (const QString& name : m_newPictures.keys()) renames += m_oldPictures.contains(name) ? 2 : 1;
        return renames;
    }

    // The school as it was before the restore, and nothing else.
    void reset() {
        for (const QString& name :
             QDir(docs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = docs(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        writeFile(m_service.databaseFile(), m_oldDatabase);
        writeFile(m_service.databaseFile() + "-wal", "journal de la base en cours");
        for (auto it = m_oldPictures.cbegin(); it != m_oldPictures.cend(); ++it)
            writeFile(QDir(images()).filePath(it.key()), it.value());
    }

    // What the program does when it starts: the cut-off restores settled, then the clean-up.
    void start() const {
        m_service.finishCutOffRestores();
        m_service.removeLeftovers();
    }

    // A restore in a child process, killed at the moment `cut` says. False when it ran to its end instead.
    bool restoreCutOff(const Cut& cut) const {
        Child child([&] {
            watchFileOperations([cut](const FileOperation& op) mutable {
                if (cut(op)) killSelf();
            });
            m_service.restore(archive());
        });
        return child.endsKilled();
    }

    // A start in a child process, killed at the moment `cut` says.
    bool startCutOff(const Cut& cut) const {
        Child child([&] {
            watchFileOperations([cut](const FileOperation& op) mutable {
                if (cut(op)) killSelf();
            });
            start();
        });
        return child.endsKilled();
    }

    Finding find() const {
        Finding found;
        const QByteArray live = readFile(m_service.databaseFile());
        found.database = live == m_oldDatabase ? Found::Old : live == m_newDatabase ? Found::Restored : Found::Neither;
        QMap<QString, QByteArray> expected = m_oldPictures;
        if (found.database == Found::Restored)
            for (auto it = m_newPictures.cbegin(); it != m_newPictures.cend(); ++it)
                expected.insert(it.key(), it.value());
        const QMap<QString, QByteArray> pictures = snapshot(images());
        for (auto it = m_oldPictures.cbegin(); it != m_oldPictures.cend(); ++it)
            if ((found.database == Found::Neither || expected.value(it.key()) == it.value()) &&
                pictures.value(it.key()) != it.value())
                ++found.picturesLost;
        // The side file belongs to the old database: beside it, and gone with it.
        const bool sideFile = readFile(m_service.databaseFile() + "-wal") == "journal de la base en cours";
        found.mixed =
            found.database == Found::Neither || pictures != expected || sideFile != (found.database == Found::Old);
        found.scratch = scratchIn(docs());
        return found;
    }

private:
    QTemporaryDir m_docs;
    QTemporaryDir m_elsewhere;
    BackupService m_service{m_docs.path()};
    QByteArray m_oldDatabase;
    QByteArray m_newDatabase;
    QMap<QString, QByteArray> m_oldPictures;
    QMap<QString, QByteArray> m_newPictures;
};

const char* nameOf(Found found) {
    switch (found) {
        case Found::Old:
            return "the old school";
        case Found::Restored:
            return "the restored school";
        case Found::Neither:
            break;
    }
    return "neither database";
}

}  // namespace

// A restore killed at each of its steps, then a start (itself killed midway in some cases, then started again):
// the school is found whole, as it was before the restore or as restored, never a mix, and nothing of the
// program's own is left.
TEST(RestoreCutOff, AStartFindsTheOldSchoolOrTheRestoredOneWhateverTheMomentOfTheCut) {
    SchoolAtRestore school(3, 2, 2);
    const QString images = school.images();
    const QString docs = school.docs();
    const Cut none;
    const struct {
        const char* what;
        Cut restore;
        Cut start;  // a first start cut off too, when set
        Found expected;
    } cases[] = {
        {"its journal written, before it takes its name", before(renamedTo(".journal")), none, Found::Old},
        {"its journal in place, before the first picture moves", before(renamedInto(images)), none, Found::Old},
        {"midway through the pictures: one set aside, its replacement not yet in place", before(renamedInto(images), 4),
         none, Found::Old},
        {"between the pictures and the database, its side file set aside", before(renamedTo("/letavelune.db")), none,
         Found::Old},
        {"just after the database's rename", after(renamedTo("/letavelune.db")), none, Found::Restored},
        {"while the replaced pictures go", before(removedIn(images), 2), none, Found::Restored},
        {"before its journal goes", before(removed(".journal")), none, Found::Restored},
        {"between the pictures and the database, then a start cut off while it puts pictures back",
         before(renamedTo("/letavelune.db")), before(renamedInto(images), 2), Found::Old},
        {"between the pictures and the database, then a start cut off before the journal goes",
         before(renamedTo("/letavelune.db")), before(removed(".journal")), Found::Old},
        {"just after the database's rename, then a start cut off while the replaced pictures go",
         after(renamedTo("/letavelune.db")), before(removedIn(images), 2), Found::Restored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        school.reset();
        ASSERT_TRUE(school.restoreCutOff(c.restore)) << "the restore was not cut off";
        if (c.start) ASSERT_TRUE(school.startCutOff(c.start)) << "the start was not cut off";
        school.start();

        const Finding found = school.find();
        EXPECT_STREQ(nameOf(found.database), nameOf(c.expected));
        EXPECT_EQ(found.picturesLost, 0);
        EXPECT_FALSE(found.mixed);
        EXPECT_EQ(found.scratch, QStringList());
    }
    // And a restore that nothing cuts off still restores.
    school.reset();
    EXPECT_FALSE(school.restoreCutOff(before(renamedTo(".nulle-part"))));
    EXPECT_STREQ(nameOf(school.find().database), nameOf(Found::Restored));
    EXPECT_FALSE(school.find().mixed);
    EXPECT_EQ(school.find().scratch, QStringList());
}

// Another copy of the program stopped between its pictures and its database: its journal is its own business
// while it runs. A start leaves everything as it is, and a restore is refused; once that copy is gone, the
// next start puts the school back as it was.
TEST(RestoreCutOff, AnotherCopysRestoreUnderWayIsLeftAlone) {
    SchoolAtRestore school(2, 1, 1);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child other([&] {
        watchFileOperations([&](const FileOperation& op) {
            if (!op.done && renamedTo("/letavelune.db")(op)) {
                if (::write(ready[1], "!", 1) != 1) killSelf();
                for (;;) ::pause();
            }
        });
        school.service().restore(school.archive());
    });
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    const QMap<QString, QByteArray> midway = snapshot(school.docs());

    EXPECT_EQ(school.service().finishCutOffRestores().journals, 0);
    school.service().removeLeftovers();
    try {
        school.service().restore(school.archive());
        ADD_FAILURE() << "a second restore went ahead";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Une autre restauration est en cours ; attendez qu'elle se "
                                                 "termine, ou fermez le programme partout où il est ouvert, puis "
                                                 "relancez-le"));
    }
    EXPECT_EQ(snapshot(school.docs()), midway);

    other.kill();
    school.start();
    const Finding found = school.find();
    EXPECT_STREQ(nameOf(found.database), nameOf(Found::Old));
    EXPECT_EQ(found.picturesLost, 0);
    EXPECT_FALSE(found.mixed);
    EXPECT_EQ(found.scratch, QStringList());
    ::close(ready[0]);
    ::close(ready[1]);
}

// Another copy of the program, its connection open on the database, writes while a restore runs: at each step
// from the restore's safety copy to its database's rename, and once it is over. Each write waits, then fails with
// a message, or lands in a database the school keeps (the safety copy or the restored one): none is lost without
// a word. Before, a write between the copy and the rename went into the replaced file, and nowhere else.
TEST(RestoreCutOff, AnotherCopysWriteDuringARestoreFailsOrIsKept) {
    SchoolAtRestore school(2, 1, 1);
    const QString live = school.service().databaseFile();
    // The program's database as it runs, in rollback-journal mode: no write-ahead log beside it.
    QFile::remove(live + "-wal");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(live.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_extended_result_codes(other, 1);
    sqlite3_busy_timeout(other, 200);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE autre_copie (n INTEGER);", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto write = [other](int n) {
        return sqlite3_exec(other, QByteArray("INSERT INTO autre_copie VALUES (" + QByteArray::number(n) + ");"),
                            nullptr, nullptr, nullptr);
    };

    const QString backups = school.docs("Le Tavelune/Sauvegardes");
    const Match moments[] = {
        renamedInto(backups),   // after the safety copy took its name
        renamedTo(".journal"),  // after the journal took its name
        renamedInto(school.images()),
        renamedTo("/letavelune.db"),  // after the database's rename
    };
    Child restore([&] {
        int next = 0;
        watchFileOperations([&](const FileOperation& op) {
            if (next < int(std::size(moments)) && op.done && moments[next](op)) {
                ++next;
                ::raise(SIGSTOP);
            }
        });
        school.service().restore(school.archive());
    });
    std::map<int, int> written;  // each write, and what SQLite answered
    for (int n = 1; n <= int(std::size(moments)); ++n) {
        ASSERT_TRUE(restore.stops()) << "the restore did not reach step " << n;
        written[n] = write(n);
        restore.resume();
    }
    ASSERT_FALSE(restore.endsKilled());
    written[0] = write(0);
    sqlite3_close(other);

    // The numbers found in the restored database and in the safety copy.
    const auto numbersIn = [](const QString& path) {
        std::set<int> found;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT n FROM autre_copie;",
                [](void* into, int, char** values, char**) {
                    static_cast<std::set<int>*>(into)->insert(QByteArray(values[0]).toInt());
                    return 0;
                },
                &found, nullptr);
        }
        sqlite3_close(db);
        return found;
    };
    const QStringList copies = QDir(backups).entryList({"avant_restauration_*.db"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const std::set<int> kept = numbersIn(QDir(backups).filePath(copies.first()));
    const std::set<int> restored = numbersIn(live);
    for (const auto& [n, answer] : written) {
        SCOPED_TRACE(n);
        if (answer == SQLITE_OK)
            EXPECT_TRUE(kept.count(n) || restored.count(n)) << "a write said done is in neither database";
        else
            EXPECT_TRUE(answer == SQLITE_BUSY || answer == SQLITE_READONLY_DBMOVED) << answer;
    }
    // The writes under way were held off, and the one after was refused: the file it has open is gone.
    for (int n = 1; n <= int(std::size(moments)); ++n) EXPECT_EQ(written[n], SQLITE_BUSY) << n;
    EXPECT_EQ(written[0], SQLITE_READONLY_DBMOVED);
    EXPECT_EQ(school.find().database, Found::Restored);
}

namespace {

// The Documents folder of `files` once the pictures a restore set aside are back under their own names, and
// nothing else changed.
QMap<QString, QByteArray> setAsideBack(const QMap<QString, QByteArray>& files) {
    static const QRegularExpression aside(QRegularExpression::anchoredPattern(
        "(Le Tavelune/Images/)\\.letavelune-[0-9a-f]{12}-[0-9a-f]{12}\\.aside/(?:[0-9]+/)?([^/]*)"));
    QMap<QString, QByteArray> back = files;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().contains(".aside")) continue;
        back.remove(it.key());
        if (const auto match = aside.match(it.key()); match.hasMatch() && it.value() != "<dossier>")
            back.insert(match.captured(1) + match.captured(2), it.value());
    }
    return back;
}

QStringList withoutSetAside(QStringList names) {
    names.removeIf([](const QString& name) { return name.contains(".aside"); });
    return names;
}

}  // namespace

// A journal that cannot be read (a damaged disk) is not acted upon: it stays, with every file of its owner, so that
// none it names is lost; the pictures its restore set aside go back under their names all the same; and no restore
// goes ahead meanwhile.
TEST(RestoreCutOff, AJournalThatCannotBeReadKeepsEverythingItsOwnerLeft) {
    SchoolAtRestore school(2, 1, 1);
    ASSERT_TRUE(school.restoreCutOff(before(renamedTo("/letavelune.db"))));
    const QStringList journals = QDir(school.docs()).entryList({".letavelune-*.journal"}, QDir::Hidden | QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    const QByteArray text = readFile(school.docs(journals.first()));
    writeFile(school.docs(journals.first()), text.left(text.size() / 2));
    const QMap<QString, QByteArray> left = setAsideBack(snapshot(school.docs()));
    ASSERT_NE(left, snapshot(school.docs()));

    school.start();
    EXPECT_EQ(snapshot(school.docs()), left);
    EXPECT_EQ(school.find().picturesLost, 0);
    // Starting again would not help: the refusal says what is left, and where.
    try {
        school.service().restore(school.archive());
        ADD_FAILURE() << "restored over a journal left";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Une restauration interrompue n'a pas pu être reprise "
                                                             ": son journal ") +
                                           journals.first()))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(school.docs()))) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(school.docs()), left);
}

namespace {

using JournalEdit = std::function<void(QJsonObject&)>;

// The journal's pictures, one of them changed: the first that replaced a file, or the first that did not.
JournalEdit onPicture(bool replacing, std::function<void(QJsonObject&)> change) {
    return [replacing, change = std::move(change)](QJsonObject& root) {
        QJsonArray pictures = root["pictures"].toArray();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QJsonObject picture = pictures[i].toObject();
            if (picture["aside"].isNull() == replacing) continue;
            change(picture);
            pictures[i] = picture;
            break;
        }
        root["pictures"] = pictures;
    };
}

// Every picture of the journal changed.
JournalEdit onEveryPicture(std::function<void(QJsonObject&)> change) {
    return [change = std::move(change)](QJsonObject& root) {
        QJsonArray pictures = root["pictures"].toArray();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QJsonObject picture = pictures[i].toObject();
            change(picture);
            pictures[i] = picture;
        }
        root["pictures"] = pictures;
    };
}

// More pictures in the journal, each made by `make` from one of the journal's pictures that replaced a file (the
// first only, when `once`), under a staged name of the journal's owner that no file bears.
JournalEdit addPictures(std::function<void(QJsonObject& picture, const QString& setAsideFolder)> make,
                        bool once = false) {
    return [make = std::move(make), once](QJsonObject& root) {
        QJsonArray pictures = root["pictures"].toArray();
        const QString database = root["database"].toString();
        const QString setAsideFolder = database.chopped(4) + ".aside";
        QJsonArray added = pictures;
        int n = 0;
        for (const QJsonValue& value : pictures) {
            QJsonObject picture = value.toObject();
            if (picture["aside"].isNull()) continue;
            picture["staged"] = database.left(25) + QStringLiteral("%1.tmp").arg(++n, 12, 10, QChar('f'));
            make(picture, setAsideFolder);
            added.append(picture);
            if (once) break;
        }
        root["pictures"] = added;
    };
}

JournalEdit setField(const char* key, QJsonValue value) {
    return [key, value](QJsonObject& root) { root[key] = value; };
}
JournalEdit dropField(const char* key) {
    return [key](QJsonObject& root) { root.remove(key); };
}

// A member written twice in the journal's text: `member` and its value, inserted before the first `before`, or
// before the last.
std::function<void(SchoolAtRestore&, const QString&)> writtenTwice(const char* before, const char* member,
                                                                   bool last = false) {
    return [before, member, last](SchoolAtRestore&, const QString& path) {
        QByteArray text = readFile(path);
        const qsizetype at = last ? text.lastIndexOf(before) : text.indexOf(before);
        ASSERT_GE(at, 0);
        text.insert(at, member);
        writeFile(path, text);
    };
}

}  // namespace

// Journals edited after a restore was cut off just before its database's rename: each that is not whole and sound
// is left as it is with every file of the Documents folder, at the start and at a restore, which is refused with
// the journal's name and folder; each that is settles the restore. Either way the school's pictures are all back
// under their names: what the restore set aside is the school's only copy, and goes only when a sound journal
// says its restore took place. Acted on, the first ones lost the set-aside pictures or moved a backup over a side
// file of the database; read as they parse, the last ones cost the school its set-aside pictures.
TEST(RestoreCutOff, AnEditedJournalNeverCostsTheSchoolItsPictures) {
    SchoolAtRestore school(2, 1, 2);
    const QString backups = school.docs("Le Tavelune/Sauvegardes");
    const QString archiveOfTheSchool = QDir(backups).filePath("Ecole_2025.tavelune");
    const auto replaceJournal = [](const QString& path, const std::function<void()>& make) {
        QFile::remove(path);
        make();
    };
    const QJsonValue none;
    const struct {
        const char* what;
        JournalEdit edit;                                           // on the journal's fields, when set
        std::function<void(SchoolAtRestore&, const QString&)> raw;  // on the journal's file, when set
        bool sound = false;                                         // settled, rather than left
    } cases[] = {
        {"no owner", dropField("owner")},
        {"no database", dropField("database")},
        {"no safety copy", dropField("safetyCopy")},
        {"no pictures", dropField("pictures")},
        {"no side files", dropField("sideFiles")},
        {"a picture without its name", onPicture(true, [](QJsonObject& p) { p.remove("name"); })},
        {"a picture without its staged file", onPicture(true, [](QJsonObject& p) { p.remove("staged"); })},
        {"a picture without its file", onPicture(false, [](QJsonObject& p) { p.remove("file"); })},
        {"a picture without its aside", onPicture(true, [](QJsonObject& p) { p.remove("aside"); })},
        {"an owner that is a number", setField("owner", 12)},
        {"a database that is a number", setField("database", 3)},
        {"a safety copy that is null", setField("safetyCopy", none)},
        {"pictures that are an object", setField("pictures", QJsonObject{})},
        {"side files that are a text", setField("sideFiles", "letavelune.db-wal")},
        {"a picture that is a text",
         [](QJsonObject& root) {
             QJsonArray pictures = root["pictures"].toArray();
             pictures.prepend("signature.png");
             root["pictures"] = pictures;
         }},
        {"a picture's name that is a number", onPicture(false, [](QJsonObject& p) { p["name"] = 1; })},
        {"a staged name that is null", onPicture(true, [](QJsonObject& p) { p["staged"] = QJsonValue(); })},
        {"an aside that is a number", onPicture(true, [](QJsonObject& p) { p["aside"] = 0; })},
        {"a side file that is a number", setField("sideFiles", QJsonArray{7})},
        {"a picture's name with a folder in it",
         onPicture(false, [](QJsonObject& p) { p["name"] = "../" + p["name"].toString(); })},
        {"a picture's name in a folder below",
         onPicture(true, [](QJsonObject& p) { p["name"] = "sous-dossier/" + p["name"].toString(); })},
        {"a staged name with a folder in it",
         onPicture(true, [](QJsonObject& p) { p["staged"] = "Le Tavelune/" + p["staged"].toString(); })},
        {"a staged name of another owner",
         onPicture(true, [](QJsonObject& p) { p["staged"] = p["staged"].toString().replace(12, 12, "aaaaaaaaaaaa"); })},
        {"a side file set aside over the school's backup archive", setField("safetyCopy", "Ecole_2025.tavelune")},
        {"a side file that is not the database's", setField("sideFiles", QJsonArray{"letavelune.db-autre"})},
        {"an empty aside", onPicture(true, [](QJsonObject& p) { p["aside"] = ""; })},
        {"an aside under another picture's name",
         onPicture(true, [](QJsonObject& p) { p["aside"] = "autre-" + p["name"].toString(); })},
        {"one picture twice",
         [](QJsonObject& root) {
             QJsonArray pictures = root["pictures"].toArray();
             pictures.append(pictures.first());
             root["pictures"] = pictures;
         }},
        {"the pictures written twice, the real list then an empty one",
         {},
         writtenTwice("}", ",\"pictures\":[]", true)},
        {"a picture's aside written twice, then null", {}, writtenTwice("\"aside\":\"", "\"aside\":null,")},
        {"entries named as where other entries' pictures wait, with no aside",
         addPictures([](QJsonObject& p, const QString& setAsideFolder) {
             p["name"] = setAsideFolder + "/" + p["aside"].toString();
             p["aside"] = QJsonValue();
         })},
        {"cut in half",
         {},
         [](SchoolAtRestore&, const QString& path) {
             const QByteArray text = readFile(path);
             writeFile(path, text.left(text.size() / 2));
         }},
        {"a link to a journal",
         {},
         [&](SchoolAtRestore& s, const QString& path) {
             const QString elsewhere = s.archive() + ".journal";
             writeFile(elsewhere, readFile(path));
             replaceJournal(path, [&] { ASSERT_TRUE(QFile::link(elsewhere, path)); });
         }},
        {"a FIFO",
         {},
         [&](SchoolAtRestore&, const QString& path) {
             replaceJournal(path, [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); });
         }},
        {"a folder",
         {},
         [&](SchoolAtRestore&, const QString& path) {
             replaceJournal(path, [&] { ASSERT_TRUE(QDir().mkpath(path + "/dedans")); });
         }},
        {"renamed to another owner",
         {},
         [](SchoolAtRestore&, const QString& path) {
             ASSERT_TRUE(QFile::rename(path, QFileInfo(path).dir().filePath(".letavelune-bbbbbbbbbbbb.journal")));
         }},
        // Sound, as far as a journal alone can tell: settled, the file system showing what took place.
        {"no pictures at all", setField("pictures", QJsonArray{}), {}, true},
        {"every aside null", onEveryPicture([](QJsonObject& p) { p["aside"] = QJsonValue(); }), {}, true},
        {"an entry named as the folder where the pictures wait, with no aside",
         addPictures(
             [](QJsonObject& p, const QString& setAsideFolder) {
                 p["name"] = setAsideFolder;
                 p["aside"] = QJsonValue();
             },
             true),
         {},
         true},
        {"an entry for a school picture the restore never touched, with no aside",
         [](QJsonObject& root) {
             QJsonArray pictures = root["pictures"].toArray();
             QJsonObject picture = pictures.last().toObject();
             picture["name"] = "logo.png";
             picture["staged"] = root["database"].toString().left(25) + "eeeeeeeeeeee.tmp";
             picture["aside"] = QJsonValue();
             pictures.append(picture);
             root["pictures"] = pictures;
         },
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        school.reset();
        ASSERT_TRUE(school.restoreCutOff(before(renamedTo("/letavelune.db"))));
        writeFile(archiveOfTheSchool, "l'archive de l'école");
        const QStringList journals = files::journalEntries(school.docs());
        ASSERT_EQ(journals.size(), 1);
        const QString path = school.docs(journals.first());
        if (c.edit) {
            QJsonObject root = QJsonDocument::fromJson(readFile(path)).object();
            ASSERT_TRUE(root.contains("pictures"));
            c.edit(root);
            writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
        }
        if (c.raw) c.raw(school, path);
        const QString journal = files::journalEntries(school.docs()).value(0);
        const QStringList names = withoutSetAside(everything(school.docs()));
        const QMap<QString, QByteArray> left = setAsideBack(snapshot(school.docs()));

        const SettledRestores settled = school.service().finishCutOffRestores();
        school.service().removeLeftovers();
        EXPECT_EQ(school.find().picturesLost, 0);
        EXPECT_EQ(school.find().database, Found::Old);
        if (c.sound) {
            EXPECT_EQ(files::journalEntries(school.docs()), QStringList());
            EXPECT_EQ(scratchIn(school.docs()), QStringList());
            EXPECT_FALSE(school.service().cutOffRestoreNotice(settled).has_value());
            continue;
        }
        EXPECT_EQ(everything(school.docs()), names);
        EXPECT_EQ(snapshot(school.docs()), left);
        // Said at the start, and again by a restore refused, with the journal's name and its folder.
        const std::optional<QString> notice = school.service().cutOffRestoreNotice(settled);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->startsWith(
            QString::fromUtf8(
                "Une restauration interrompue n'a pas pu être reprise : son journal %1, dans le dossier %2, "
                "est illisible.")
                .arg(journal, QDir::toNativeSeparators(school.docs()))))
            << notice->toStdString();
        try {
            school.service().restore(school.archive());
            ADD_FAILURE() << "restored over a journal left";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), *notice);
        }
        EXPECT_EQ(everything(school.docs()), names);
        EXPECT_EQ(snapshot(school.docs()), left);
    }
}

// A restore cut off just after its database's rename, its journal then emptied of pictures or gone: nothing sound
// says which pictures it replaced, so none is removed. Each goes back beside its own name, which the archive's
// picture has taken, under a plain name (numbered when that one is taken too), and the start says so.
TEST(RestoreCutOff, PicturesSetAsideThatNoSoundJournalNamesStayBesideTheirNames) {
    SchoolAtRestore school(2, 1, 1);
    const QStringList replaced{"cachet.png", "photo_0000.png", "photo_0001.png", "signature.png"};
    const struct {
        const char* what;
        std::function<void(const QString& journal)> edit;
    } cases[] = {
        {"its journal emptied of pictures",
         [](const QString& journal) {
             QJsonObject root = QJsonDocument::fromJson(readFile(journal)).object();
             root["pictures"] = QJsonArray();
             writeFile(journal, QJsonDocument(root).toJson(QJsonDocument::Compact));
         }},
        {"its journal gone", [](const QString& journal) { QFile::remove(journal); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        school.reset();
        const QMap<QString, QByteArray> before = snapshot(school.images());
        writeFile(QDir(school.images()).filePath("cachet (avant restauration).png"), "un autre cachet");
        ASSERT_TRUE(school.restoreCutOff(after(renamedTo("/letavelune.db"))));
        c.edit(school.docs(files::journalEntries(school.docs()).value(0)));
        ASSERT_TRUE(school.service().hasCutOffRestores());

        const SettledRestores settled = school.service().finishCutOffRestores();
        school.service().removeLeftovers();
        EXPECT_EQ(school.find().database, Found::Restored);
        const QMap<QString, QByteArray> pictures = snapshot(school.images());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString beside = it.key() == "cachet.png" ? "cachet (avant restauration 2).png"
                                   : replaced.contains(it.key())
                                       ? QString(it.key()).replace(".png", " (avant restauration).png")
                                       : it.key();
            EXPECT_EQ(pictures.value(beside), it.value()) << beside.toStdString();
        }
        EXPECT_EQ(readFile(QDir(school.images()).filePath("cachet (avant restauration).png")), "un autre cachet");
        EXPECT_EQ(scratchIn(school.docs()), QStringList());
        EXPECT_EQ(
            school.service().cutOffRestoreNotice(settled),
            QString::fromUtf8("Une restauration interrompue avait mis de côté 4 images de l'école ; d'autres "
                              "fichiers ont pris leurs noms depuis, elles sont donc gardées sous un nom finissant "
                              "par « (avant restauration) » dans le dossier %1 (par exemple « cachet.png » sous "
                              "le nom « cachet (avant restauration 2).png »). Rien n'a été effacé")
                .arg(QDir::toNativeSeparators(school.images())));
        QFile::remove(QDir(school.images()).filePath("cachet (avant restauration).png"));
    }
}

namespace {

// Restores of an archive killed with SIGKILL from outside at moments spread over their whole run, at moments spread
// over the part that follows the journal (the pictures placed, the database replaced, the journal settled), and at
// chosen steps (the child stops itself there, then is killed); each followed by a start. Prints the figures.
void cutRestoresAtSpreadMoments(SchoolAtRestore& school, int wholeMoments, int laterMoments, int picturesMoments,
                                int betweenMoments) {
    const Cut journalNamed = after(renamedTo(".journal"));
    // How long a whole restore takes here, and its part after the journal, once the archive and the disk are
    // warm: the shorter of two.
    qint64 wholeMs = std::numeric_limits<qint64>::max();
    qint64 laterMs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 2; ++run) {
        school.reset();
        QElapsedTimer clock;
        clock.start();
        Child whole([&] { school.service().restore(school.archive()); });
        ASSERT_FALSE(whole.endsKilled());
        wholeMs = std::min(wholeMs, clock.elapsed());
        ASSERT_EQ(school.find().database, Found::Restored);

        school.reset();
        Child later([&] {
            watchFileOperations([stop = journalNamed](const FileOperation& op) mutable {
                if (stop(op)) ::raise(SIGSTOP);
            });
            school.service().restore(school.archive());
        });
        ASSERT_TRUE(later.stops());
        clock.restart();
        later.resume();
        ASSERT_FALSE(later.endsKilled());
        laterMs = std::min(laterMs, clock.elapsed());
    }

    struct Moment {
        QString when;
        Cut stop;             // the child stops itself here first, when set
        bool resume = false;  // and goes on
        qint64 delayMs = 0;   // killed this long after its start, or after it went on
    };
    std::vector<Moment> moments;
    for (int i = 0; i < wholeMoments; ++i) {
        const qint64 at = wholeMs * (2 * i + 1) / (2 * wholeMoments);
        moments.push_back({QStringLiteral("%1 ms after its start").arg(at), {}, false, at});
    }
    for (int i = 0; i < laterMoments; ++i) {
        const qint64 at = laterMs * (2 * i + 1) / (2 * laterMoments);
        moments.push_back({QStringLiteral("%1 ms after its journal").arg(at), journalNamed, true, at});
    }
    const int renames = school.placingRenames();
    for (int i = 1; i <= picturesMoments; ++i) {
        const int n = renames * i / (picturesMoments + 1);
        moments.push_back(
            {QStringLiteral("before rename %1 into Images").arg(n), before(renamedInto(school.images()), n)});
    }
    // Between the pictures and the database: before its side file is set aside, or before its own rename.
    for (int i = 0; i < betweenMoments; ++i) {
        if (i % 2)
            moments.push_back({"before the database's rename", before(renamedTo("/letavelune.db"))});
        else
            moments.push_back({"before its side file is set aside", before(renamedTo(".db-wal"))});
    }

    std::map<QString, int> phases;
    std::map<QString, int> states;
    int lost = 0;
    int mixed = 0;
    int left = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.when.toStdString());
        school.reset();
        {
            Child cut([&] {
                if (moment.stop) {
                    watchFileOperations([stop = moment.stop](const FileOperation& op) mutable {
                        if (stop(op)) ::raise(SIGSTOP);
                    });
                }
                school.service().restore(school.archive());
            });
            if (moment.stop) ASSERT_TRUE(cut.stops()) << "the restore did not reach its step";
            if (moment.resume) cut.resume();
            std::this_thread::sleep_for(std::chrono::milliseconds(moment.delayMs));
            const bool wasRunning = cut.running();
            cut.kill();
            // Where the restore was when it was killed, read from the disk.
            const QStringList journals =
                QDir(school.docs()).entryList({".letavelune-*.journal"}, QDir::Hidden | QDir::Files);
            QString phase = !wasRunning                                 ? "ended before it could be killed"
                            : school.find().database == Found::Restored ? "killed once its journal had gone"
                                                                        : "killed before its journal was written";
            if (!journals.isEmpty()) {
                const QJsonObject journal = QJsonDocument::fromJson(readFile(school.docs(journals.first()))).object();
                const bool staged = QFileInfo::exists(school.docs(journal.value("database").toString()));
                bool allPlaced = true;
                for (const QJsonValue& picture : journal.value("pictures").toArray())
                    allPlaced = allPlaced && QFileInfo::exists(school.images() + "/" + picture["name"].toString()) &&
                                !QFileInfo::exists(school.docs(picture["staged"].toString()));
                phase = !staged     ? "killed after the database's rename"
                        : allPlaced ? "killed between the pictures and the database"
                                    : "killed while placing the pictures";
            }
            ++phases[phase];
        }
        school.start();
        const Finding found = school.find();
        ++states[nameOf(found.database)];
        lost += found.picturesLost;
        mixed += found.mixed ? 1 : 0;
        left += int(found.scratch.size());
        EXPECT_EQ(found.picturesLost, 0);
        EXPECT_FALSE(found.mixed);
        EXPECT_EQ(found.scratch, QStringList());
    }

    std::printf(
        "Restore of %d pictures (%lld ms, %lld ms of it after its journal), killed at %zu moments (%d spread "
        "over its run, %d over its part after the journal, %d at steps while placing pictures, %d at steps "
        "between the pictures and the database), each followed by a start:\n",
        school.pictureCount(), static_cast<long long>(wholeMs), static_cast<long long>(laterMs), moments.size(),
        wholeMoments, laterMoments, picturesMoments, betweenMoments);
    for (const auto& [phase, count] : phases) std::printf("  %s: %d\n", qPrintable(phase), count);
    for (const auto& [state, count] : states) std::printf("  found %s: %d\n", qPrintable(state), count);
    std::printf("  pictures lost: %d, mixed states: %d, program's files left: %d\n", lost, mixed, left);
}

}  // namespace

// A small restore killed at spread moments: the suite's own check.
TEST(RestoreCutOff, ARestoreKilledAtSpreadMomentsLosesNothing) {
    SchoolAtRestore school(12, 6, 12);
    cutRestoresAtSpreadMoments(school, 3, 3, 2, 2);
}

// The figures for 2,000 pictures; several minutes on a slow disk: run with --gtest_also_run_disabled_tests.
TEST(RestoreCutOff, DISABLED_ARestoreOf2000PicturesKilledAtSpreadMomentsLosesNothing) {
    SchoolAtRestore school(1000, 500, 997);
    cutRestoresAtSpreadMoments(school, 16, 12, 4, 4);
}
