/*
 * Reads an XLSX pupil sheet into ImportRows without writing anything. readFile loads the file
 * within the reader's archive size cap, read turns thrown failures into a file error, and
 * parseWorkbook takes the first sheet, maps its first row's titles to fields through mapHeader,
 * then runs parseRow on every later row. parseRow reads cells through text, which renders each
 * cell kind as a string, parses gender, dates and phones from those strings, and records errors
 * that keep a line out and warnings that do not. Class names the school does not know are gathered
 * once each, in order of first appearance.
 */
#include "core/import/student_import.h"

#include "platform/sql/date_time.h"

#include <QFile>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <new>

namespace tav {

// The texts of the whole-file errors, returned through ImportResult::fileError by parseWorkbook
// and readFile.
const QString StudentImport::kUnreadable = QStringLiteral("Fichier illisible. Vérifiez qu'il s'agit d'un .xlsx");
const QString StudentImport::kNoSheet = QStringLiteral("Le fichier ne contient aucune feuille");
const QString StudentImport::kTooFewRows =
    QStringLiteral("Le fichier doit contenir une ligne d'en-tête puis au moins un élève");
const QString StudentImport::kNoLastNameColumn = QStringLiteral(
    "Colonne « Nom » introuvable. La première ligne doit contenir les en-têtes : Prénom, Nom, Sexe, "
    "Classe, Téléphone…");
const QString StudentImport::kNoPupil = QStringLiteral("Aucun élève trouvé dans le fichier");
const QString StudentImport::kReadFailedPrefix = QStringLiteral("Lecture impossible : ");

namespace {

// The header names each field accepts, in lower case; a header matches when it equals one or holds one.
const std::array<QStringList, kImportFieldCount>& acceptedHeaders() {
    // Entry f serves columns[f], the column valueOf reads for the field numbered f, so the lists
    // stay in ImportField's order; that order also settles overlaps, since a title goes to the
    // first still unmapped field whose list it contains: "Prénom" holds "nom" too but the
    // first-name field is tried before the last-name one.
    static const std::array<QStringList, kImportFieldCount> names{{
        {"prenom", "prénom", "prenoms", "prénoms", "first name"},
        {"nom", "nom de famille", "last name", "patronyme"},
        {"sexe", "genre", "gender", "m/f"},
        {"date de naissance", "naissance", "ne le", "né le", "nee le", "née le", "birth date", "date naissance"},
        {"lieu de naissance", "lieu naissance", "birth place"},
        {"classe", "class", "niveau"},
        {"nom parent", "nom du parent", "tuteur", "nom tuteur", "parent", "pere", "père", "mere", "mère"},
        {"prenom parent", "prénom parent", "prenom tuteur", "prénom tuteur"},
        {"telephone", "téléphone", "tel", "tél", "contact", "phone", "numero", "numéro", "telephone parent",
         "téléphone parent"},
        {"remarque", "remarques", "observation", "observations", "notes"},
    }};
    return names;
}

// Nothing when the field has no column, the row is null, or the cell is missing or blank after
// trimming, so a cell of spaces counts as empty.
std::optional<QString> valueOf(const xlsx::SheetRow* cells, const ImportColumns& columns, ImportField field) {
    const auto& column = columns[size_t(field)];
    if (!column || !cells) return std::nullopt;
    QString text = StudentImport::text(cells->cell(*column)).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// A part of a typed date: ASCII digits only, within reason.
std::optional<int> wholeNumber(QStringView part) {
    part = part.trimmed();
    // Nine digits at most keeps n within int: 999999999 is below 2^31.
    if (part.isEmpty() || part.size() > 9) return std::nullopt;
    int n = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Midnight of that day in the computer's time zone. Through QTimeZone rather than a local QDateTime,
// which asks the C library for the zone (re-reading its file on some systems) on every conversion.
QDateTime localMidnight(QDate date) {
    // The zone is looked up once and kept for every later call; when it is not valid, a plain
    // local QDateTime is built instead.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? QDateTime(date, QTime(0, 0), zone) : QDateTime(date, QTime(0, 0));
}

std::optional<QDateTime> isoDate(const QString& text) {
    // The ISO form is tried only when the text has at least ten characters and its first dash is
    // fifth, as in "2024-02-05"; "05-02-2024" goes on to the day-month-year parsing.
    if (text.size() < 10 || text.indexOf(u'-') != 4) return std::nullopt;
    // A bare date becomes local midnight; one that is not a real day, such as "2024-02-30", gives
    // nothing here, and parseDate's splitting then refuses 2024 as a day.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) return localMidnight(date);
        return std::nullopt;
    }
    // The time and zone are kept as written; without a zone the time is local.
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dateTime.isValid()) return dateTime;
    return std::nullopt;
}

ImportResult parseWorkbook(const QByteArray& bytes, const QSet<QString>& classNames) {
    // Held in an optional so that it can be built inside the try; only NotWorkbookError is caught
    // here, and other failures reach read's handlers.
    std::optional<xlsx::WorkbookReader> workbook;
    try {
        workbook.emplace(xlsx::WorkbookReader::fromBytes(bytes));
    } catch (const xlsx::NotWorkbookError&) {
        return ImportResult::fileError(StudentImport::kUnreadable);
    }
    if (workbook->sheetNames().isEmpty()) return ImportResult::fileError(StudentImport::kNoSheet);
    // Only the first sheet is read; any other sheet is ignored.
    const xlsx::Sheet sheet = workbook->readSheet(0);
    // Fewer than two rows cannot hold a header and one pupil.
    if (sheet.rowCount() < 2) return ImportResult::fileError(StudentImport::kTooFewRows);

    // The header is always the sheet's first row, even when a title stands there instead.
    const ImportColumns columns = StudentImport::mapHeader(sheet.row(0));
    if (!columns[size_t(ImportField::lastName)]) return ImportResult::fileError(StudentImport::kNoLastNameColumn);
    // The birth-date column's title as written, so that an out-of-range date message names the
    // column the user sees.
    const QString birthDateTitle = StudentImport::columnTitle(sheet.row(0), columns[size_t(ImportField::birthDate)]);

    const KnownClasses classes(classNames);
    ImportResult result;
    for (const xlsx::SheetRow& cells : sheet.rows) {
        if (cells.index == 0) continue;
        auto row = StudentImport::parseRow(&cells, columns, cells.index + 1, classes, birthDateTitle);
        // A row with neither first nor last name is dropped and counts nowhere.
        if (!row) continue;
        // QStringList::contains compares case-sensitively here, so "6e A" and "6E A" are both
        // listed when the school knows neither.
        if (row->className && !classes.contains(*row->className) && !result.unknownClassNames.contains(*row->className))
            result.unknownClassNames.append(*row->className);
        result.rows.push_back(std::move(*row));
    }
    // A sheet whose rows all lack names is a file error rather than an empty result.
    if (result.rows.empty()) return ImportResult::fileError(StudentImport::kNoPupil);
    return result;
}

}  // namespace

ImportResult StudentImport::readFile(const QString& path, const QSet<QString>& classNames) {
    const qint64 cap = xlsx::ReadLimits{}.maxArchiveBytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ImportResult::fileError(kReadFailedPrefix + file.errorString());
    // The size is refused before reading; the message gives the cap in whole megabytes, by integer
    // division.
    if (file.size() > cap) {
        return ImportResult::fileError(
            kReadFailedPrefix +
            QStringLiteral("le fichier est trop volumineux pour un classeur (plus de %1 Mo)").arg(cap / (1024 * 1024)));
    }
    // At most cap + 1 bytes are read, even if the file grew after the size check.
    const QByteArray bytes = file.read(cap + 1);
    if (file.error() != QFileDevice::NoError) return ImportResult::fileError(kReadFailedPrefix + file.errorString());
    return read(bytes, classNames);
}

// Error, bad_alloc and std::exception are caught in that order, each becoming a file error that
// begins with kReadFailedPrefix, so those failures come back as a result rather than as an
// exception.
ImportResult StudentImport::read(const QByteArray& bytes, const QSet<QString>& classNames) {
    try {
        return parseWorkbook(bytes, classNames);
    } catch (const Error& e) {
        return ImportResult::fileError(kReadFailedPrefix + e.message());
    } catch (const std::bad_alloc&) {
        return ImportResult::fileError(kReadFailedPrefix + QStringLiteral("mémoire insuffisante pour lire ce fichier"));
    } catch (const std::exception& e) {
        return ImportResult::fileError(kReadFailedPrefix + QString::fromUtf8(e.what()));
    }
}

// A field keeps the first column that matches it, and each column serves at most one field; a
// later column with an already mapped title is left unread.
ImportColumns StudentImport::mapHeader(const xlsx::SheetRow* header) {
    ImportColumns columns{};
    if (!header) return columns;
    const auto& accepted = acceptedHeaders();
    for (const xlsx::PlacedCell& cell : header->cells) {
        // Lowered because every accepted name is lower case; matching is by containment, so "Nom
        // de l'élève" still maps.
        const QString title = text(&cell.cell).toLower().trimmed();
        if (title.isEmpty()) continue;
        for (size_t f = 0; f < columns.size(); ++f) {
            if (columns[f]) continue;
            const bool matches = std::any_of(accepted[f].begin(), accepted[f].end(),
                                             [&](const QString& name) { return title.contains(name); });
            if (matches) {
                columns[f] = cell.column;
                break;
            }
        }
    }
    return columns;
}

// Empty when there is no header or the field has no column; parseRow then names the column "Date
// de naissance".
QString StudentImport::columnTitle(const xlsx::SheetRow* header, std::optional<int> column) {
    if (!header || !column) return QString();
    return text(header->cell(*column)).trimmed();
}

// A date counts as storable when sql::DateTime accepts it; parseRow refuses the others before
// anything is imported.
bool StudentImport::isStorableDate(const QDateTime& date) {
    return sql::DateTime(date).isValid();
}

std::optional<ImportRow> StudentImport::parseRow(const xlsx::SheetRow* cells, const ImportColumns& columns, int line,
                                                 const KnownClasses& classes, const QString& birthDateTitle) {
    ImportRow row;
    row.line = line;
    row.firstName = valueOf(cells, columns, ImportField::firstName).value_or(QString());
    row.lastName = valueOf(cells, columns, ImportField::lastName).value_or(QString());
    // A row without any name is not a pupil line: nothing is returned and parseWorkbook skips it.
    if (row.firstName.isEmpty() && row.lastName.isEmpty()) return std::nullopt;

    // A missing last name keeps the line out; a missing first name only warns.
    if (row.lastName.isEmpty()) row.errors.append(QStringLiteral("Nom manquant"));
    if (row.firstName.isEmpty()) row.warnings.append(QStringLiteral("Prénom manquant"));

    row.gender = parseGender(valueOf(cells, columns, ImportField::gender));
    // An absent or unrecognised gender only warns; ImportExecutor then writes Gender::m.
    if (!row.gender) row.warnings.append(QStringLiteral("Sexe non reconnu, masculin par défaut"));

    const auto birthDate = valueOf(cells, columns, ImportField::birthDate);
    row.birthDate = parseDate(birthDate);
    // A filled date cell that does not parse warns and the line is imported without a birth date;
    // an empty cell gives neither.
    if (birthDate && !row.birthDate) row.warnings.append(QStringLiteral("Date de naissance illisible"));
    // A date the database cannot hold (a year of 300000) would refuse the line at writing time: it is
    // refused here, where the user sees it before anything is imported.
    if (row.birthDate && !isStorableDate(*row.birthDate)) {
        const QString column = birthDateTitle.isEmpty() ? QStringLiteral("Date de naissance") : birthDateTitle;
        row.errors.append(
            QStringLiteral("Date hors des limites acceptées dans la colonne « %1 » : %2").arg(column, *birthDate));
        // The date is dropped and the error keeps the line out of the import.
        row.birthDate.reset();
    }

    row.className = valueOf(cells, columns, ImportField::className);
    // The match is KnownClasses', the same one parseWorkbook uses for its list of unknown names.
    if (!row.className)
        row.warnings.append(QStringLiteral("Classe non précisée"));
    else if (!classes.contains(*row.className))
        row.warnings.append(QStringLiteral("Classe « ") + *row.className + QStringLiteral(" » inconnue"));

    const auto phone = valueOf(cells, columns, ImportField::parentPhone);
    // parsePhone keeps the digits when at least nine remain after the 221 prefix is removed.
    row.parentPhone = parsePhone(phone);
    if (phone && !row.parentPhone) row.warnings.append(QStringLiteral("Téléphone illisible"));

    row.birthPlace = valueOf(cells, columns, ImportField::birthPlace);
    row.parentFirstName = valueOf(cells, columns, ImportField::parentFirstName);
    row.parentLastName = valueOf(cells, columns, ImportField::parentLastName);
    row.notes = valueOf(cells, columns, ImportField::notes);
    return row;
}

// A null cell gives an empty text; every other cell becomes the text parseRow parses.
QString StudentImport::text(const xlsx::SheetCell* cell) {
    if (!cell) return QString();
    using Kind = xlsx::SheetCell::Kind;
    switch (cell->kind()) {
        case Kind::boolean:
            return cell->boolean() ? QStringLiteral("oui") : QStringLiteral("non");
        case Kind::text:
            return cell->text();
        case Kind::date: {
            const QDate d = cell->date();
            // Dates come out as day/month/year without padding, "5/2/2024", which parseDate reads
            // back in that order.
            return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
        }
        case Kind::real: {
            const double v = cell->real();
            // A phone typed as a number reads as its digits, without ".0".
            if (v == std::trunc(v)) {
                // Whole values below 9e15 in magnitude convert exactly through qint64: 771234567.0
                // gives "771234567"; larger ones are printed in fixed notation with no decimals.
                if (std::fabs(v) < 9e15) return QString::number(qint64(v));
                return QString::number(v, 'f', 0);
            }
            // Other reals get the shortest text that reads back to the same double: 12.5 gives
            // "12.5".
            return QString::number(v, 'g', QLocale::FloatingPointShortest);
        }
        case Kind::integer:
            return QString::number(cell->integer());
        default:
            return cell->toString();
    }
}

std::optional<Gender> StudentImport::parseGender(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->toLower().trimmed();
    // Only the first letter counts after lowering and trimming: "Féminin" and "F" give f,
    // "Masculin" and "Garçon" give m, anything else nothing.
    if (t.startsWith(u'f')) return Gender::f;
    if (t.startsWith(u'm') || t.startsWith(u'g')) return Gender::m;
    return std::nullopt;
}

std::optional<QDateTime> StudentImport::parseDate(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    // The ISO form is tried first; otherwise the text is split on "/", "-" or ".".
    if (auto iso = isoDate(t)) return iso;

    QList<QStringView> parts;
    qsizetype from = 0;
    // The loop runs one step past the end so that the last part is added: "5/2/24" gives "5", "2"
    // and "24"; an empty part between two separators stays and fails wholeNumber.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == u'/' || t[i] == u'-' || t[i] == u'.') {
            parts.append(QStringView(t).mid(from, i - from));
            from = i + 1;
        }
    }
    // Exactly three parts: "5/2" or "5/2/2024/1" give nothing.
    if (parts.size() != 3) return std::nullopt;
    const auto day = wholeNumber(parts[0]);
    const auto month = wholeNumber(parts[1]);
    const auto typedYear = wholeNumber(parts[2]);
    if (!day || !month || !typedYear) return std::nullopt;
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
    int year = *typedYear;
    // Years below 31 fall in the 2000s and 31 to 99 in the 1900s: "24" gives 2024, "95" gives
    // 1995, "0" gives 2000.
    if (year < 31)
        year += 2000;
    else if (year < 100)
        year += 1900;
    // A day beyond the end of its month carries over into the next one (31/02 is 3 March).
    const QDate date = QDate(year, *month, 1).addDays(*day - 1);
    if (!date.isValid()) return std::nullopt;
    return localMidnight(date);
}

std::optional<QString> StudentImport::parsePhone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString digits = importPhoneKey(*text);
    // Fewer than nine digits is refused: "77 12 34" gives nothing, "+221 77 123 45 67" gives
    // "771234567".
    if (digits.size() < 9) return std::nullopt;
    return digits;
}

}  // namespace tav
