#include "core/backup/restore_journal.h"

#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "platform/error/error.h"
#include "platform/files/file_system.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace tav {

namespace {

using Json = nlohmann::ordered_json;

// A journal names a few hundred bytes per picture: far below this for any school.
constexpr qint64 kMaxJournalBytes = 64 * 1024 * 1024;
// How many pictures a start settles between two reports of how far it is.
constexpr int kProgressStep = 100;

const QString kScratchEnding = QStringLiteral(".tmp");
const QString kAsideEnding = QStringLiteral(".aside");

QString folderProblem(const QString& folder) {
    return QStringLiteral(
               "Les changements du dossier %1 ne peuvent pas être écrits sur "
               "le disque")
        .arg(QDir::toNativeSeparators(folder));
}

// What reading a journal checks beyond each member's own value: the owner its name gives, and that no file is
// named twice.
struct Reading {
    QString owner;
    QSet<QString> scratch;   // the owner's scratch files
    QSet<QString> pictures;  // the pictures' names
    QSet<QString> asides;    // where replaced pictures wait

    static bool once(QSet<QString>& seen, const QString& name) {
        if (seen.contains(name)) return false;
        seen.insert(name);
        return true;
    }
    bool ownScratch(const QString& name) { return files::scratchOwner(name) == owner && once(scratch, name); }
};

std::optional<QString> textOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// A member of a journal, or of one of its pictures: its key, its value as written, and whether a value read back
// is what a restore writes there (taking it into the record when it is).
template <class Record>
struct Member {
    const char* key;
    std::function<Json(const Record&)> write;
    std::function<bool(const Json&, Record&, Reading&)> read;
};

// A member holding a text that `check` accepts.
template <class Record>
Member<Record> textMember(const char* key, QString Record::*field,
                          std::function<bool(const QString&, const Record&, Reading&)> check) {
    return {key, [field](const Record& record) { return Json((record.*field).toStdString()); },
            [field, check = std::move(check)](const Json& value, Record& record, Reading& reading) {
                const std::optional<QString> text = textOf(value);
                if (!text || !check(*text, record, reading)) return false;
                record.*field = *text;
                return true;
            }};
}

// Where a replaced picture waits in the set-aside folder: under its own name, or, for a second picture whose name
// differs from an earlier one's only in case (one file on Windows), in a numbered folder below ("2/Photo.png").
bool isAsideOf(const QString& aside, const QString& name) {
    if (aside == name) return true;
    static const QRegularExpression numbered(
        QRegularExpression::anchoredPattern(QStringLiteral("([2-9]|[1-9][0-9]+)/(.*)")));
    const auto match = numbered.match(aside);
    return match.hasMatch() && match.captured(2) == name;
}

const std::vector<Member<RestoreJournal::Picture>>& pictureMembers() {
    using Picture = RestoreJournal::Picture;
    static const std::vector<Member<Picture>> members{
        textMember<Picture>("name", &Picture::name,
                            [](const QString& name, const Picture&, Reading& reading) {
                                return backup_files::isPictureName(name) && Reading::once(reading.pictures, name);
                            }),
        textMember<Picture>(
            "staged", &Picture::staged,
            [](const QString& staged, const Picture&, Reading& reading) { return reading.ownScratch(staged); }),
        textMember<Picture>("file", &Picture::file, [](const QString&, const Picture&, Reading&) { return true; }),
        // No file stood at the picture's name: written as null, never left out.
        {"aside",
         [](const Picture& picture) { return picture.aside ? Json(picture.aside->toStdString()) : Json(nullptr); },
         [](const Json& value, Picture& picture, Reading& reading) {
             if (value.is_null()) {
                 picture.aside.reset();
                 return true;
             }
             const std::optional<QString> aside = textOf(value);
             if (!aside || !isAsideOf(*aside, picture.name) || !Reading::once(reading.asides, *aside)) return false;
             picture.aside = aside;
             return true;
         }},
    };
    return members;
}

template <class Record>
Json writeMembers(const std::vector<Member<Record>>& members, const Record& record) {
    Json object = Json::object();
    for (const Member<Record>& member : members) object[member.key] = member.write(record);
    return object;
}

template <class Record>
bool readMembers(const std::vector<Member<Record>>& members, const Json& object, Record& record, Reading& reading) {
    if (!object.is_object()) return false;
    for (const Member<Record>& member : members) {
        const auto found = object.find(member.key);
        if (found == object.end() || !member.read(*found, record, reading)) return false;
    }
    return true;
}

const std::vector<Member<RestoreJournal::Contents>>& journalMembers() {
    using Contents = RestoreJournal::Contents;
    static const std::vector<Member<Contents>> members{
        textMember<Contents>(
            "owner", &Contents::owner,
            [](const QString& owner, const Contents&, Reading& reading) { return owner == reading.owner; }),
        textMember<Contents>(
            "database", &Contents::stagedDatabase,
            [](const QString& database, const Contents&, Reading& reading) { return reading.ownScratch(database); }),
        textMember<Contents>(
            "safetyCopy", &Contents::safetyCopy,
            [](const QString& copy, const Contents&, Reading&) { return backup_files::isSafetyCopyName(copy); }),
        {"pictures",
         [](const Contents& contents) {
             Json list = Json::array();
             for (const RestoreJournal::Picture& picture : contents.pictures)
                 list.push_back(writeMembers(pictureMembers(), picture));
             return list;
         },
         [](const Json& value, Contents& contents, Reading& reading) {
             if (!value.is_array()) return false;
             for (const Json& item : value) {
                 RestoreJournal::Picture picture;
                 if (!readMembers(pictureMembers(), item, picture, reading)) return false;
                 contents.pictures.push_back(std::move(picture));
             }
             return true;
         }},
        // The database's side files, named as they stood beside it.
        {"sideFiles",
         [](const Contents& contents) {
             Json list = Json::array();
             for (const QString& name : contents.sideFiles) list.push_back(name.toStdString());
             return list;
         },
         [](const Json& value, Contents& contents, Reading&) {
             if (!value.is_array()) return false;
             for (const Json& item : value) {
                 const std::optional<QString> name = textOf(item);
                 if (!name || !name->startsWith(BackupService::kDatabaseEntry) ||
                     !backup_files::sideFileSuffixes().contains(name->mid(BackupService::kDatabaseEntry.size())) ||
                     contents.sideFiles.contains(*name))
                     return false;
                 contents.sideFiles << *name;
             }
             return true;
         }},
    };
    return members;
}

// JSON text whose objects each hold a key once, at every level; nothing for any other text. (A key written twice
// would otherwise be read as its last value: a journal whose list of pictures was followed by an empty one read as
// a restore without pictures.)
std::optional<Json> parseWithoutRepeats(const QByteArray& text) {
    std::vector<std::set<std::string>> keys;
    bool repeated = false;
    Json parsed = Json::parse(
        text.begin(), text.end(),
        [&keys, &repeated](int, Json::parse_event_t event, Json& value) {
            switch (event) {
                case Json::parse_event_t::object_start:
                    keys.emplace_back();
                    break;
                case Json::parse_event_t::key:
                    if (!keys.back().insert(value.get<std::string>()).second) repeated = true;
                    break;
                case Json::parse_event_t::object_end:
                    keys.pop_back();
                    break;
                default:
                    break;
            }
            return true;
        },
        false);
    if (parsed.is_discarded() || repeated) return std::nullopt;
    return parsed;
}

// What the user reads of a journal left in the Documents folder: at start, and when a restore is refused.
QString leftJournalText(const QString& folder, const QString& name, bool readable) {
    const QString where = QDir::toNativeSeparators(folder);
    if (!readable) {
        return QStringLiteral(
                   "Une restauration interrompue n'a pas pu être reprise : son journal %1, dans le dossier %2, est "
                   "illisible. Rien n'a été effacé ; ne supprimez rien et faites vérifier ce dossier avant toute autre "
                   "restauration")
            .arg(name, where);
    }
    return QStringLiteral(
               "Une restauration interrompue n'a pas pu être terminée : son journal %1 est resté dans le dossier %2, "
               "avec les fichiers qu'il nomme ; rien n'a été effacé. Faites vérifier ce dossier avant toute autre "
               "restauration")
        .arg(name, where);
}

// The staged database whose restore set pictures aside in a folder of that name; nothing for another name.
std::optional<QString> stagedDatabaseOf(const QString& folderName) {
    if (!folderName.endsWith(kAsideEnding)) return std::nullopt;
    const QString staged = folderName.chopped(kAsideEnding.size()) + kScratchEnding;
    if (!files::scratchOwner(staged)) return std::nullopt;
    return staged;
}

// The set-aside folders in the Images folder, of any owner.
QStringList setAsideFolders(const QString& images) {
    QStringList found;
    const QStringList names = QDir(images).entryList({QStringLiteral(".letavelune-*") + kAsideEnding},
                                                     QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (stagedDatabaseOf(name) && !QFileInfo(QDir(images).filePath(name)).isSymLink()) found << name;
    return found;
}

// "photo.png" -> "photo (avant restauration).png", then "photo (avant restauration 2).png": a plain name beside a
// picture's own, one that Windows accepts.
QString besideName(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(u'.');
    QString stem = dot > 0 ? name.left(dot) : name;
    const QString ending = dot > 0 ? name.mid(dot) : QString();
    const QString mark =
        n == 1 ? QStringLiteral(" (avant restauration)") : QStringLiteral(" (avant restauration %1)").arg(n);
    while (stem.size() > 1 && backup_files::windowsNameProblem(stem + mark + ending)) stem.chop(1);
    return stem + mark + ending;
}

// Puts back the school's pictures still waiting in a restore's set-aside folder, then removes the folder. Each
// goes to its own name: over what stands there when the restore is known undone (`undone`: what took the name is
// then its own copy of the archive), beside it under a plain name when something else took it. Never removed.
// False when one could not move.
bool returnSetAside(const QString& images, const QString& folderName, bool undone, SettledRestores* settled) {
    const QDir folder(QDir(images).filePath(folderName));
    if (!folder.exists()) return true;
    // The numbered folders first, the highest first: what stood at a name before the restore waits in the folder
    // itself and goes back last, over what the restore set aside there after it (its own copy of a case twin).
    QStringList levels;
    const QStringList numbered = folder.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<std::pair<int, QString>> byNumber;
    for (const QString& name : numbered) {
        bool number = false;
        const int n = name.toInt(&number);
        if (number && n >= 2 && QString::number(n) == name) byNumber.emplace_back(n, name);
    }
    std::sort(byNumber.begin(), byNumber.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& numberedFolder : byNumber) levels << folder.filePath(numberedFolder.second);
    levels << folder.path();

    bool returned = true;
    for (const QString& level : levels) {
        const QStringList names =
            QDir(level).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const QString from = QDir(level).filePath(name);
            if (QFileInfo(from).isDir() && !QFileInfo(from).isSymLink()) continue;
            const QString own = QDir(images).filePath(name);
            if (!files::entryExists(own) || (undone && files::isPlainFile(own))) {
                returned = files::renameOver(from, own) && returned;
                continue;
            }
            bool moved = false;
            for (int n = 1; n <= 100 && !moved; ++n) {
                const QString beside = QDir(images).filePath(besideName(name, n));
                if (files::entryExists(beside)) continue;
                moved = bool(files::renameNew(from, beside));
                if (moved && settled) settled->keptBeside.emplace_back(name, QFileInfo(beside).fileName());
            }
            returned = moved && returned;
        }
        if (level != folder.path()) QDir().rmdir(level);
    }
    QDir().rmdir(folder.path());
    return returned;
}

}  // namespace

RestoreJournal::RestoreJournal(Folders folders, QString stagedDatabase, QString safetyCopy,
                               std::vector<Picture> pictures, QStringList sideFiles)
    : m_folders(std::move(folders)),
      m_path(QDir(m_folders.documents).filePath(files::journalName())),
      m_contents{files::journalOwner(files::journalName()).value_or(QString()), std::move(stagedDatabase),
                 std::move(safetyCopy), std::move(pictures), std::move(sideFiles)} {}

QString RestoreJournal::setAsideFolder(const QString& stagedDatabase) {
    QString name = stagedDatabase;
    if (name.endsWith(kScratchEnding)) name.chop(kScratchEnding.size());
    return name + kAsideEnding;
}

QString RestoreJournal::documentsPath(const QString& name) const {
    return QDir(m_folders.documents).filePath(name);
}
QString RestoreJournal::imagesPath(const QString& name) const {
    return QDir(m_folders.images).filePath(name);
}
QString RestoreJournal::backupsPath(const QString& name) const {
    return QDir(m_folders.backups).filePath(name);
}
QString RestoreJournal::asidePath(const QString& aside) const {
    return QDir(imagesPath(setAsideFolder(m_contents.stagedDatabase))).filePath(aside);
}
QString RestoreJournal::sideFileAside(const QString& sideFile) const {
    return backupsPath(m_contents.safetyCopy + sideFile.mid(BackupService::kDatabaseEntry.size()));
}

void RestoreJournal::run(const std::vector<files::StagedFile*>& staged) {
    for (files::StagedFile* file : staged) file->keep();
    try {
        write();
        placePictures();
        replaceDatabase();
    } catch (...) {
        // Undone; what could not be is left with the journal for the next start.
        settle();
        throw;
    }
    settle();
}

void RestoreJournal::write() {
    const std::string dumped = writeMembers(journalMembers(), m_contents).dump();
    const QByteArray text(dumped.data(), qsizetype(dumped.size()));
    // This copy's locks stay taken while the journal lives: no other copy settles it meanwhile. The Images
    // folder's first: a folder that refuses it is named as the cause, not the journal.
    try {
        m_holds = {files::holdScratchFolder(m_folders.images)};
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Les images ne peuvent pas être écrites dans le dossier %1 (%2)")
                        .arg(QDir::toNativeSeparators(m_folders.images), e.message()));
    }
    try {
        m_holds.push_back(files::holdScratchFolder(m_folders.documents));
        files::StagedFile file(m_folders.documents);
        file.append(text);
        file.finish();
        if (!file.moveTo(m_path)) throw files::WriteError(QStringLiteral("le fichier ne peut pas prendre son nom"));
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Le journal de la restauration ne peut pas être écrit (%1)").arg(e.message()));
    }
}

void RestoreJournal::placePictures() {
    // The set-aside folder and its numbered folders, before the first picture goes there.
    QStringList folders;
    for (const Picture& picture : m_contents.pictures) {
        if (!picture.aside) continue;
        const QString folder = QFileInfo(asidePath(*picture.aside)).absolutePath();
        if (folders.contains(folder)) continue;
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Le dossier %1 ne peut pas être créé").arg(QDir::toNativeSeparators(folder)));
        folders << folder;
    }
    for (const Picture& picture : m_contents.pictures) {
        const QString target = imagesPath(picture.name);
        if (picture.aside) {
            // Never over anything: what waits there is the school's.
            if (const files::Renamed setAside = files::renameNew(target, asidePath(*picture.aside)); !setAside) {
                throw Error(QStringLiteral("L'image « %1 » en place ne peut pas être remplacée : %2")
                                .arg(backup_files::shortName(picture.name), setAside.failure));
            }
        }
        // Never over a file that came meanwhile: it would be lost, since the journal does not name it.
        if (const files::Renamed placed = files::renameNew(documentsPath(picture.staged), target); !placed) {
            const QString images = QDir::toNativeSeparators(m_folders.images);
            QString failure = placed.failure;
            if (placed.otherDisk) {
                failure = QStringLiteral(
                              "le dossier %1 est sur un autre disque que le dossier %2, où la restauration prépare "
                              "les images. Remettez le dossier %1 sur le même disque que %2, ou renommez-le pour "
                              "qu'un nouveau soit créé, puis recommencez la restauration")
                              .arg(images, QDir::toNativeSeparators(m_folders.documents));
            }
            throw Error(QStringLiteral("L'image « %1 » ne peut pas être écrite dans %2 : %3")
                            .arg(backup_files::shortName(picture.name), images, failure));
        }
    }
    for (const QString& folder : folders)
        if (!files::syncFolder(folder)) throw Error(folderProblem(folder));
    if (!files::syncFolder(m_folders.images)) throw Error(folderProblem(m_folders.images));
    if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
}

void RestoreJournal::replaceDatabase() {
    for (const QString& sideFile : m_contents.sideFiles) {
        if (const files::Renamed aside = files::renameOver(documentsPath(sideFile), sideFileAside(sideFile)); !aside) {
            throw Error(QStringLiteral("Le fichier %1 ne peut pas être mis de côté : %2")
                            .arg(QDir::toNativeSeparators(documentsPath(sideFile)), aside.failure));
        }
    }
    // A side file left beside the new database would be applied to it at its next opening.
    if (!m_contents.sideFiles.empty()) {
        if (!files::syncFolder(m_folders.backups)) throw Error(folderProblem(m_folders.backups));
        if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
    }
    const QString live = documentsPath(BackupService::kDatabaseEntry);
    if (const files::Renamed replaced = files::renameOver(documentsPath(m_contents.stagedDatabase), live); !replaced) {
        throw Error(QStringLiteral("La base de données %1 ne peut pas être remplacée : %2")
                        .arg(QDir::toNativeSeparators(live), replaced.failure));
    }
}

bool RestoreJournal::settle(const Progress& progress, bool tidy, SettledRestores* settled) {
    const std::vector<Picture>& pictures = m_contents.pictures;
    const int total = int(pictures.size());
    int done = 0;
    const auto tell = [&progress, &done, total] {
        if (progress && (++done % kProgressStep == 0 || done == total)) progress(done, total);
    };
    if (progress) progress(0, total);
    const bool replaced = !files::entryExists(documentsPath(m_contents.stagedDatabase));
    bool settledAll = true;
    if (replaced) {
        // The new database on the disk before the pictures it replaced go.
        if (!files::syncFolder(m_folders.documents)) return false;
        for (const Picture& picture : pictures) {
            if (picture.aside && files::entryExists(asidePath(*picture.aside)))
                settledAll = QFile::remove(asidePath(*picture.aside)) && settledAll;
            tell();
        }
        // One that cannot go now goes at the next start, as the journal says: not beside its name.
        if (!settledAll) return false;
    } else {
        // Backwards: the last picture placed is the first taken back.
        for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
            const QString target = imagesPath(it->name);
            if (it->aside) {
                // Still aside: it goes back over the archive's picture, or over nothing yet placed.
                if (files::entryExists(asidePath(*it->aside)))
                    settledAll = files::renameOver(asidePath(*it->aside), target) && settledAll;
            } else if (!files::entryExists(documentsPath(it->staged)) && files::isPlainFile(target) &&
                       files::fileIdentity(target) == it->file) {
                // The staged picture has been placed (the very file stands at its name) where nothing stood: it goes.
                settledAll = QFile::remove(target) && settledAll;
            }
            tell();
        }
        for (const QString& sideFile : m_contents.sideFiles) {
            const QString aside = sideFileAside(sideFile);
            const QString live = documentsPath(sideFile);
            if (files::entryExists(aside) && !files::entryExists(live))
                settledAll = files::renameOver(aside, live) && settledAll;
        }
    }
    // What else waits aside, which the journal does not name, goes back to its name all the same.
    settledAll =
        returnSetAside(m_folders.images, setAsideFolder(m_contents.stagedDatabase), !replaced, settled) && settledAll;
    // All of it on the disk before the journal that says where it was goes.
    if (!settledAll || !files::syncFolder(m_folders.images) || !files::syncFolder(m_folders.documents) ||
        (!replaced && !m_contents.sideFiles.empty() && !files::syncFolder(m_folders.backups)))
        return false;
    if (!QFile::remove(m_path) && files::entryExists(m_path)) return false;
    // Only once the journal is gone: until then the staged database's name tells whether it was put in place.
    if (!replaced && tidy) {
        QFile::remove(documentsPath(m_contents.stagedDatabase));
        for (const Picture& picture : pictures) QFile::remove(documentsPath(picture.staged));
    }
    m_holds.clear();
    return true;
}

std::optional<RestoreJournal> RestoreJournal::read(const Folders& folders, const QString& name) {
    const std::optional<QString> owner = files::journalOwner(name);
    if (!owner) return std::nullopt;
    const std::optional<QByteArray> bytes =
        files::readPlainFile(QDir(folders.documents).filePath(name), kMaxJournalBytes);
    if (!bytes) return std::nullopt;
    const std::optional<Json> root = parseWithoutRepeats(*bytes);
    if (!root) return std::nullopt;
    // Only names the journal's owner could have written, each once: its own scratch files, pictures' names, the
    // database's side files beside its safety copy. Anything else and the journal is not acted upon.
    Reading reading{*owner, {}, {}, {}};
    Contents contents;
    if (!readMembers(journalMembers(), *root, contents, reading)) return std::nullopt;
    RestoreJournal journal(folders, {}, {}, {}, {});
    journal.m_contents = std::move(contents);
    journal.m_path = QDir(folders.documents).filePath(name);
    return journal;
}

SettledRestores RestoreJournal::settleLeftJournals(const Folders& folders, const Progress& progress) {
    SettledRestores settled;
    QSet<QString> journalsOwn;  // the set-aside folders whose journals could be read: theirs to settle
    for (const QString& name : files::journalEntries(folders.documents)) {
        const std::optional<QString> owner = files::journalOwner(name);
        const std::shared_ptr<files::OwnerClaim> claim =
            owner ? files::claimLeftOwner(folders.documents, *owner) : nullptr;
        if (!claim) continue;
        std::optional<RestoreJournal> journal = read(folders, name);
        if (!journal) continue;
        journalsOwn.insert(setAsideFolder(journal->m_contents.stagedDatabase));
        if (journal->settle(progress, false, &settled)) ++settled.journals;
    }
    // The pictures set aside by a restore whose journal cannot be read, or is gone: back to their names, over the
    // restore's own copies while its staged database stands (it was not put in place).
    for (const QString& folder : setAsideFolders(folders.images)) {
        if (journalsOwn.contains(folder)) continue;
        const QString staged = *stagedDatabaseOf(folder);
        const std::shared_ptr<files::OwnerClaim> claim =
            files::claimLeftOwner(folders.documents, *files::scratchOwner(staged));
        if (!claim) continue;
        const bool undone = files::isPlainFile(QDir(folders.documents).filePath(staged));
        if (returnSetAside(folders.images, folder, undone, &settled)) files::syncFolder(folders.images);
    }
    return settled;
}

bool RestoreJournal::anyIn(const QString& documents) {
    return !files::journalEntries(documents).isEmpty();
}

bool RestoreJournal::anyLeft(const Folders& folders) {
    return anyIn(folders.documents) || !setAsideFolders(folders.images).isEmpty();
}

std::optional<QString> RestoreJournal::leftNotice(const QString& documents) {
    // Only the folder is needed to tell a journal that can be read from one that cannot.
    const Folders folders{documents, {}, {}};
    for (const QString& name : files::journalEntries(documents)) {
        const std::optional<QString> owner = files::journalOwner(name);
        if (name != files::journalName() && !(owner && files::claimLeftOwner(documents, *owner))) continue;
        return leftJournalText(documents, name, read(folders, name).has_value());
    }
    return std::nullopt;
}

std::optional<QString> RestoreJournal::keptBesideNotice(const QString& images, const SettledRestores& settled) {
    if (settled.keptBeside.empty()) return std::nullopt;
    const QString where = QDir::toNativeSeparators(images);
    const auto& [name, beside] = settled.keptBeside.front();
    if (settled.keptBeside.size() == 1) {
        return QStringLiteral(
                   "Une restauration interrompue avait mis de côté l'image « %1 » de l'école ; un autre fichier a pris "
                   "son nom depuis, elle est donc gardée sous le nom « %2 » dans le dossier %3. Rien n'a été effacé")
            .arg(name, beside, where);
    }
    return QStringLiteral(
               "Une restauration interrompue avait mis de côté %1 images de l'école ; d'autres fichiers ont pris "
               "leurs noms depuis, elles sont donc gardées sous un nom finissant par « (avant restauration) » dans "
               "le dossier %2 (par exemple « %3 » sous le nom « %4 »). Rien n'a été effacé")
        .arg(qint64(settled.keptBeside.size()))
        .arg(where, name, beside);
}

std::optional<QString> RestoreJournal::refusal(const QString& documents) {
    if (const std::optional<QString> left = leftNotice(documents)) return left;
    if (anyIn(documents)) {
        return QStringLiteral(
            "Une autre restauration est en cours ; attendez qu'elle se termine, ou fermez le "
            "programme partout où il est ouvert, puis relancez-le");
    }
    return std::nullopt;
}

}  // namespace tav
