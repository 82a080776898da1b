#include "data/repositories/student_repository.h"

#include "data/models/person_name.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/row_conversions.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tav {

namespace {

// The row's texts are moved, not copied: a list of thousands of pupils touches each text once.
StudentModel toModel(StudentsTableData&& row) {
    return StudentModel{
        .id = std::move(row.id),
        .matricule = std::move(row.matricule),
        .firstName = std::move(row.firstName),
        .lastName = std::move(row.lastName),
        .gender = GenderX::fromValue(row.gender),
        .birthDate = toDateTime(row.birthDate),
        .birthPlace = std::move(row.birthPlace),
        .birthCertificate = std::move(row.birthCertificate),
        .nationality = std::move(row.nationality),
        .classId = std::move(row.classId),
        .parentId = std::move(row.parentId),
        .parent2Id = std::move(row.parent2Id),
        .photo = std::move(row.photo),
        .status = StudentStatusX::fromValue(row.status),
        .enrollmentDate = toDateTime(row.enrollmentDate),
        .academicYear = std::move(row.academicYear),
        .previousSchool = std::move(row.previousSchool),
        .isRepeating = row.isRepeating,
        .scholarshipPercent = row.scholarshipPercent,
        .medicalNotes = std::move(row.medicalNotes),
        .notes = std::move(row.notes),
        .createdAt = toDateTime(row.createdAt),
    };
}

std::vector<StudentModel> toModels(std::vector<StudentsTableData> rows) {
    std::vector<StudentModel> models;
    models.reserve(rows.size());
    for (StudentsTableData& row : rows) models.push_back(toModel(std::move(row)));
    return models;
}

StudentsTableCompanion toCompanion(const StudentModel& s) {
    return StudentsTableCompanion{
        .id = s.id,
        .matricule = s.matricule,
        .firstName = s.firstName,
        .lastName = s.lastName,
        .gender = GenderX::value(s.gender),
        .birthDate = toSqlDateTime(s.birthDate),
        .birthPlace = s.birthPlace,
        .birthCertificate = s.birthCertificate,
        .nationality = s.nationality,
        .classId = s.classId,
        .parentId = s.parentId,
        .parent2Id = s.parent2Id,
        .photo = s.photo,
        .status = StudentStatusX::value(s.status),
        .enrollmentDate = sql::DateTime(s.enrollmentDate),
        .academicYear = s.academicYear,
        .previousSchool = s.previousSchool,
        .isRepeating = s.isRepeating,
        .scholarshipPercent = s.scholarshipPercent,
        .medicalNotes = s.medicalNotes,
        .notes = s.notes,
        .createdAt = sql::DateTime(s.createdAt),
        .updatedAt = nowStamp(),
    };
}

}  // namespace

std::vector<StudentModel> StudentRepository::getAll(const std::optional<QString>& academicYear,
                                                    const std::optional<QString>& classId) {
    const auto& t = m_db.studentsTable();
    sql::Expr where;
    if (academicYear) where = t.academicYear == *academicYear;
    if (classId) where = where.isEmpty() ? (t.classId == *classId) : (where && t.classId == *classId);
    std::vector<StudentModel> pupils;
    // Counted first (by the index, at little cost): a list grown as it is read moves every record it
    // already holds each time it grows.
    aggregateEach(m_db, t, QStringLiteral("COUNT(*)"), where, QString(), [&](const sql::SqlValue* v) {
        pupils.reserve(std::size_t(std::max<qint64>(0, aggregateInteger(v[0], t, t.id.def()))));
    });
    // A year holds up to tens of thousands of pupils: each row becomes its record as it is read, with no
    // list of row records made and converted afterwards.
    auto select = m_db.select(t);
    if (!where.isEmpty()) select.where(where);
    select.orderBy({t.lastName.asc(), t.firstName.asc()}).each([&](StudentsTableData&& row) {
        pupils.push_back(toModel(std::move(row)));
    });
    return pupils;
}

std::vector<StudentListItem> StudentRepository::listItems(const std::optional<QString>& academicYear) {
    const auto& t = m_db.studentsTable();
    const QString from = QStringLiteral(" FROM %1").arg(sql::quoteIdentifier(t.aliasedName()));
    std::vector<sql::SqlValue> args;
    if (academicYear) args.emplace_back(*academicYear);
    const QString table = t.tableName();
    std::vector<StudentListItem> items;
    // Both reads see the same rows.
    m_db.transaction([&] {
        // The year's order, as getAll's: the year's index holds the names in SQLite's order, so the row
        // numbers in that order are read from the index alone, and each row read below goes to its place.
        QString ordered = QStringLiteral("SELECT rowid") + from;
        if (academicYear) ordered += QStringLiteral(" WHERE %1 = ?").arg(t.academicYear.qualifiedName());
        ordered += QStringLiteral(" ORDER BY %1, %2;").arg(t.lastName.qualifiedName(), t.firstName.qualifiedName());
        QHash<qint64, qint32> placeOf;
        m_db.customSelectEach(ordered, args, [&](const sql::SqlValue* v) {
            placeOf.insert(std::get<qint64>(v[0]), qint32(placeOf.size()));
        });
        const auto count = std::size_t(placeOf.size());

        // Nine columns of twenty-three, and no date converted until a row is drawn. The rows are read in
        // stored order, straight through the table ("+" keeps SQLite off the year's index): walking that
        // index looks each of a year's 20,000 rows up in the table, several times the cost of reading them
        // all in a row.
        QString statement =
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, rowid")
                .arg(t.id.qualifiedName(), t.matricule.qualifiedName(), t.firstName.qualifiedName(),
                     t.lastName.qualifiedName(), t.gender.qualifiedName(), t.birthDate.qualifiedName(),
                     t.classId.qualifiedName(), t.status.qualifiedName(), t.scholarshipPercent.qualifiedName()) +
            from;
        if (academicYear) statement += QStringLiteral(" WHERE +%1 = ?").arg(t.academicYear.qualifiedName());
        // A stored NULL where the column forbids one is refused as reading the whole record refuses it.
        const auto required = [&](const sql::SqlValue& v, const sql::ColumnDef& def) -> QString {
            if (sql::isNull(v)) sql::throwMissing({table, def});
            return sql::readText(v, {table, def});
        };
        // Read in stored order, then each row moved once to its place: no list grown as it is read (each
        // growth copies megabytes) and no sort.
        items.reserve(count);
        std::vector<qint32> to;
        to.reserve(count);
        std::vector<bool> taken(count, false);
        qint32 unplaced = qint32(count);
        // A year has a few dozen classes for its thousands of pupils: the pupils of a class share one text.
        QSet<QString> classIds;
        m_db.customSelectEach(statement + QLatin1Char(';'), args, [&](const sql::SqlValue* v) {
            StudentListItem item{
                .id = required(v[0], t.id.def()),
                .matricule = required(v[1], t.matricule.def()),
                .firstName = required(v[2], t.firstName.def()),
                .lastName = required(v[3], t.lastName.def()),
                .gender = GenderX::fromValue(required(v[4], t.gender.def())),
                .status = StudentStatusX::fromValue(required(v[7], t.status.def())),
            };
            if (!sql::isNull(v[5])) item.birthDate = sql::readDateTime(v[5], {table, t.birthDate.def()});
            if (!sql::isNull(v[6])) {
                const QString classId = sql::readText(v[6], {table, t.classId.def()});
                const auto known = classIds.constFind(classId);
                item.classId = known != classIds.cend() ? *known : *classIds.insert(classId);
            }
            if (sql::isNull(v[8])) sql::throwMissing({table, t.scholarshipPercent.def()});
            item.scholarshipPercent = sql::readInteger(v[8], {table, t.scholarshipPercent.def()});
            // Within one read both statements see the same rows; a damaged index that lists a row wrongly
            // still loses no pupil: one it does not place goes after the others.
            qint32 at = placeOf.value(std::get<qint64>(v[9]), -1);
            if (at < 0 || taken[std::size_t(at)])
                at = unplaced++;
            else
                taken[std::size_t(at)] = true;
            to.push_back(at);
            items.push_back(std::move(item));
        });
        // Places the index gave to no row read are closed up.
        std::vector<qint32> shift(std::size_t(unplaced), 0);
        qint32 gaps = 0;
        for (std::size_t p = 0; p < shift.size(); ++p) {
            if (p < taken.size() && !taken[p]) ++gaps;
            shift[p] = gaps;
        }
        if (gaps > 0)
            for (qint32& at : to) at -= shift[std::size_t(at)];
        // Row i goes to place to[i]: each cycle of the permutation is followed once.
        for (std::size_t start = 0; start < items.size(); ++start) {
            while (std::size_t(to[start]) != start) {
                const std::size_t target = std::size_t(to[start]);
                std::swap(items[start], items[target]);
                std::swap(to[start], to[target]);
            }
        }
    });
    return items;
}

std::vector<StudentModel> StudentRepository::search(const QString& query, const std::optional<QString>& academicYear) {
    if (query.trimmed().isEmpty()) return getAll(academicYear);
    const auto& t = m_db.studentsTable();
    // Bound as a value: quotes cannot change the statement; "%" and "_" keep their LIKE meaning.
    const QString pattern = QLatin1Char('%') + query.toLower() + QLatin1Char('%');
    auto select = m_db.select(t).where(t.firstName.lower().like(pattern) || t.lastName.lower().like(pattern) ||
                                       t.matricule.lower().like(pattern));
    if (academicYear) select.where(t.academicYear == *academicYear);
    return toModels(select.get());
}

std::optional<StudentModel> StudentRepository::getById(const QString& id) {
    const auto& t = m_db.studentsTable();
    auto row = m_db.select(t).where(t.id == id).getSingleOrNull();
    if (!row) return std::nullopt;
    return toModel(std::move(*row));
}

std::vector<StudentModel> StudentRepository::getAmong(const QStringList& ids,
                                                      const std::optional<QString>& academicYear) {
    if (ids.isEmpty()) return {};
    const auto& t = m_db.studentsTable();
    // By primary key only: with the year in the statement SQLite walks the whole year through its index
    // (20,000 rows for six names); the few rows found are kept to the year here.
    std::vector<StudentModel> pupils =
        toModels(m_db.select(t).where(t.id.isIn(std::vector<QString>(ids.cbegin(), ids.cend()))).get());
    if (academicYear)
        std::erase_if(pupils, [&](const StudentModel& pupil) { return pupil.academicYear != *academicYear; });
    return pupils;
}

QHash<QString, QString> StudentRepository::namesAmong(const QStringList& ids,
                                                      const std::optional<QString>& academicYear) {
    QHash<QString, QString> names;
    if (ids.isEmpty()) return names;
    const auto& t = m_db.studentsTable();
    const QString name = t.tableName();
    const sql::Expr where = t.id.isIn(std::vector<QString>(ids.cbegin(), ids.cend()));
    const QString columns = QStringLiteral("%1, %2, %3, %4")
                                .arg(t.id.qualifiedName(), t.academicYear.qualifiedName(), t.firstName.qualifiedName(),
                                     t.lastName.qualifiedName());
    const auto read = [&](const QString& source) {
        m_db.customSelectEach(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3;").arg(columns, source, where.sql()), where.args(),
            [&](const sql::SqlValue* v) {
                if (academicYear && sql::readText(v[1], {name, t.academicYear.def()}) != *academicYear) return;
                names.insert(sql::readText(v[0], {name, t.id.def()}),
                             PersonName::fullName(sql::readText(v[2], {name, t.firstName.def()}),
                                                  sql::readText(v[3], {name, t.lastName.def()})));
            });
    };
    // By identifier, from the narrow index of the names alone: hundreds of absent pupils then read a few
    // index pages instead of their whole rows, scattered over the table. SQLite would take the primary key's
    // index (one row per identifier) and read each row from the table; a file where the names' index could
    // not be made reads them that way.
    const QString table = sql::quoteIdentifier(t.aliasedName());
    try {
        read(table + QStringLiteral(" INDEXED BY ") + QString::fromLatin1(AppDatabase::kStudentNamesIndex));
    } catch (const sql::SqlError&) {
        names.clear();
        read(table);
    }
    return names;
}

std::vector<StudentModel> StudentRepository::latestEnrolled(const std::optional<QString>& academicYear, int count) {
    const auto& t = m_db.studentsTable();
    auto select = m_db.select(t);
    if (academicYear) select.where(t.academicYear == *academicYear);
    return toModels(select.orderBy({t.enrollmentDate.desc(), t.lastName.asc(), t.firstName.asc()}).limit(count).get());
}

qint64 StudentRepository::count(const std::optional<QString>& academicYear) {
    const auto& t = m_db.studentsTable();
    sql::Expr where;
    if (academicYear) where = t.academicYear == *academicYear;
    qint64 pupils = 0;
    aggregateEach(m_db, t, QStringLiteral("COUNT(*)"), where, QString(),
                  [&](const sql::SqlValue* v) { pupils = aggregateInteger(v[0], t, t.id.def()); });
    return pupils;
}

std::vector<QString> StudentRepository::enrolledIds(const QString& academicYear, const QString& classId) {
    const auto& t = m_db.studentsTable();
    std::vector<QString> others;
    for (const StudentStatus status : {StudentStatus::parti, StudentStatus::diplome, StudentStatus::suspendu})
        others.push_back(StudentStatusX::value(status));
    std::vector<QString> ids;
    aggregateEach(m_db, t, t.id.qualifiedName(),
                  t.academicYear == academicYear && t.classId == classId && t.status.isNotIn(others), QString(),
                  [&](const sql::SqlValue* v) {
                      ids.push_back(sql::readText(v[0], {t.tableName(), t.id.def()}));
                  });
    return ids;
}

DashboardStats StudentRepository::headcounts(const std::optional<QString>& academicYear) {
    const auto& t = m_db.studentsTable();
    // Every stored text other than these three reads as "inscrit"; any sex but "F" (either case) reads as "M".
    // Counted per stored (status, sex) pair, in the order of the (year, status, sex) index: each pair's test
    // runs once rather than once per pupil, and a year of 20,000 pupils makes a handful of groups.
    std::vector<sql::SqlValue> args;
    for (const StudentStatus status : {StudentStatus::parti, StudentStatus::diplome, StudentStatus::suspendu})
        args.emplace_back(StudentStatusX::value(status));
    args.emplace_back(GenderX::value(Gender::f));
    const QString columns = QStringLiteral("%1 IN (?, ?, ?), upper(%2) = ?, COUNT(*)")
                                .arg(t.status.qualifiedName(), t.gender.qualifiedName());
    sql::Expr where;
    if (academicYear) where = t.academicYear == *academicYear;
    args.insert(args.end(), where.args().begin(), where.args().end());
    QString statement =
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + sql::quoteIdentifier(t.aliasedName());
    if (!where.isEmpty()) statement += QStringLiteral(" WHERE ") + where.sql();
    statement += QStringLiteral(" GROUP BY %1, %2;").arg(t.status.qualifiedName(), t.gender.qualifiedName());
    // A test is 1 when it holds, 0 or NULL (a NULL stored) when not.
    const auto holds = [](const sql::SqlValue& v) {
        const auto* n = std::get_if<qint64>(&v);
        return n && *n != 0;
    };
    DashboardStats stats;
    m_db.customSelectEach(statement, args, [&](const sql::SqlValue* v) {
        const qint64 count = aggregateInteger(v[2], t, t.id.def());
        if (!holds(v[0])) stats.enrolledStudents += count;
        if (holds(v[1])) {
            stats.girls += count;
        } else {
            stats.boys += count;
        }
    });
    return stats;
}

QHash<QString, qint64> StudentRepository::enrolledByClass() {
    const auto& t = m_db.studentsTable();
    QHash<QString, qint64> counts;
    aggregateEach(
        m_db, t, t.classId.qualifiedName() + QStringLiteral(", COUNT(*)"),
        t.classId.isNotNull() && t.status == StudentStatusX::value(StudentStatus::inscrit),
        QStringLiteral("GROUP BY ") + t.classId.qualifiedName(), [&](const sql::SqlValue* v) {
            counts.insert(sql::readText(v[0], {t.tableName(), t.classId.def()}), aggregateInteger(v[1], t, t.id.def()));
        });
    return counts;
}

std::vector<StudentModel> StudentRepository::getByParent(const QString& parentId) {
    const auto& t = m_db.studentsTable();
    return toModels(m_db.select(t).where(t.parentId == parentId || t.parent2Id == parentId).get());
}

void StudentRepository::save(const StudentModel& student) {
    m_db.insertOrUpdate(m_db.studentsTable(), toCompanion(student));
}

QString StudentRepository::nextMatricule(const QString& academicYear) {
    const QString prefix = QStringLiteral("ELV-") + academicYear.section(QLatin1Char('-'), 0, 0) + QLatin1Char('-');
    // One statement reads the highest number in use: only the matricule column of the matching rows is
    // looked at, and nothing is brought out but the answer. The number is the piece after the last "-"
    // (rtrim drops every character but "-" from the end), ASCII digits only; a number too large to be
    // followed by another (CAST stops at the largest integer) is passed over.
    const auto rows = m_db.customSelect(
        QStringLiteral("SELECT max(CAST(tail AS INTEGER)) FROM ("
                       " SELECT substr(matricule, length(rtrim(matricule, replace(matricule, '-', ''))) + 1) AS tail"
                       " FROM students_table WHERE matricule LIKE ?)"
                       " WHERE tail <> '' AND tail NOT GLOB '*[^0-9]*'"
                       " AND CAST(tail AS INTEGER) < 9223372036854775807"),
        {prefix + QLatin1Char('%')});
    qint64 highest = 0;
    if (!rows.empty()) {
        if (const auto* n = std::get_if<qint64>(&rows.front().values()[0]); n && *n > 0) highest = *n;
    }
    return prefix + QString::number(highest + 1).rightJustified(4, QLatin1Char('0'));
}

}  // namespace tav
