/*
 * Turns the school's records into single-sheet workbooks: pupils, attendance, marks with general
 * averages and ranks, payments with a total, and unpaid balances. Each export builds a Sheet,
 * whose header row is styled, then appends one row per record as a list of Cells, and finish sizes
 * the columns and returns the workbook's bytes. Related records are joined through id tables built
 * once per export, and enumeration labels and day texts are likewise made once. save names the
 * file after a stem and today's date in the Exports folder, and openFile hands a saved path to the
 * system.
 */
#include "core/export/excel_export.h"

#include "core/pdf/pdf_output.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/money.h"
#include "data/models/ranking.h"
#include "platform/error/error.h"
#include "platform/xlsx/workbook_writer.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <variant>

namespace tav {

namespace {

constexpr char kExportsFolder[] = "Exports";
constexpr quint32 kHeaderText = 0xFFFFFF;  // white
constexpr quint32 kHeaderFill = 0x0B2B22;  // dark green

// One value of a row: nothing (an empty cell), an integer, a real number or a text.
using Cell = std::variant<std::monostate, qint64, double, QString>;

// A missing optional becomes an empty cell rather than an empty text.
Cell text(const std::optional<QString>& value) {
    if (!value) return {};
    return *value;
}

// "DD/MM/YYYY" in local time; nothing for a missing or invalid date. Each day's text is made once per export:
// a year's records meet the same few hundred days thousands of times, and making the text anew for every row
// left the allocator so many small holes to sort through, while the workbook grew, that it took a third of the
// payment journal's time.
class DateCells {
public:
    // A date-time not in local time is converted first, so the day written is the local one. The
    // cache is keyed by the Julian day number, so two times on the same local day share one text.
    Cell operator()(const std::optional<QDateTime>& value) {
        if (!value || !value->isValid()) return {};
        const QDate day = value->timeSpec() == Qt::LocalTime ? value->date() : value->toLocalTime().date();
        auto found = m_days.constFind(day.toJulianDay());
        if (found == m_days.cend()) found = m_days.insert(day.toJulianDay(), PdfTheme::dateCourte(day));
        return *found;
    }

private:
    // Day texts by Julian day number, filled as days are met and kept for the life of this object,
    // which is one export.
    QHash<qint64, QString> m_days;
};

// The one sheet of an export: the header row, then rows appended one below the other.
class Sheet {
public:
    // Writes the titles into row 0 in the header style. The title count fixes how many columns
    // finish sizes, and data rows start at row 1.
    explicit Sheet(const QStringList& titles) : m_columns(static_cast<int>(titles.size())) {
        const auto style =
            m_book.addStyle(xlsx::CellStyle{.bold = true, .fontColour = kHeaderText, .fillColour = kHeaderFill});
        for (int i = 0; i < m_columns; ++i) m_book.writeText(0, i, titles.at(i), style);
    }

    void row(std::initializer_list<Cell> values) { row(values.begin(), values.end()); }
    void row(const std::vector<Cell>& values) { row(values.data(), values.data() + values.size()); }
    // Leaves one row blank, as payments does before its total row.
    void skipRow() { ++m_next; }

    // Every header column sized to its longest value, then the workbook's bytes.
    QByteArray finish() {
        m_book.setAutoWidth(m_columns);
        return m_book.encode();
    }

private:
    // Writes the values left to right from column 0, then moves down one row whether or not any
    // value was written, so an all-empty row still takes a line.
    void row(const Cell* begin, const Cell* end) {
        int column = 0;
        for (const Cell* value = begin; value != end; ++value, ++column) write(column, *value);
        ++m_next;
    }

    // An empty cell matches none of the branches and writes nothing, leaving that spreadsheet cell
    // blank.
    void write(int column, const Cell& value) {
        if (const auto* integer = std::get_if<qint64>(&value))
            m_book.writeInteger(m_next, column, *integer);
        else if (const auto* real = std::get_if<double>(&value))
            m_book.writeReal(m_next, column, *real);
        else if (const auto* string = std::get_if<QString>(&value))
            m_book.writeText(m_next, column, *string);
    }

    xlsx::WorkbookWriter m_book;
    int m_columns;
    int m_next = 1;  // below the header
};

// Records by id; when two share an id, the later one wins.
template <typename T>
QHash<QString, const T*> byId(const std::vector<T>& records) {
    // The table holds pointers into records, so the vector must outlive the table and must not be
    // resized while the table is used.
    QHash<QString, const T*> table;
    table.reserve(static_cast<qsizetype>(records.size()));
    for (const T& record : records) table.insert(record.id, &record);
    return table;
}

template <typename T>
const T* lookup(const QHash<QString, const T*>& table, const std::optional<QString>& id) {
    // An absent id and an id that no record has both give nullptr, which the exports write as
    // empty cells.
    if (!id) return nullptr;
    return table.value(*id, nullptr);
}

template <typename T>
const T* lookup(const QHash<QString, const T*>& table, const QString& id) {
    return table.value(id, nullptr);
}

// The labels of an enumeration once per export rather than once per row.
template <typename E>
std::vector<QString> labelsOf() {
    // Labels are in the order of EnumX<E>::values(), and label reads them by EnumX<E>::index, so
    // the two orders must agree for a value to get its own label.
    std::vector<QString> labels;
    for (const E value : EnumX<E>::values()) labels.push_back(EnumX<E>::displayName(value));
    return labels;
}

template <typename E>
const QString& label(const std::vector<QString>& labels, E value) {
    return labels[static_cast<std::size_t>(EnumX<E>::index(value))];
}

// The local wall-clock time of a date-time in milliseconds, for sorting. Stored dates are local times,
// and reading their local fields asks nothing of the system, whereas their instant since the epoch
// goes through mktime (and a look at the time-zone file) each time, a fair share of a year's journal.
// The two orders differ only within an hour repeated when clocks go back.
qint64 wallClock(const QDateTime& value) {
    // An invalid date-time gets the smallest key, so newestFirst puts it after every dated record.
    if (!value.isValid()) return std::numeric_limits<qint64>::min();
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    // For example, 08:00 and 09:30 on one day give keys 5,400,000 apart, and midnight of a day
    // comes one millisecond after 23:59:59.999 of the day before.
    return local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
}

// The records by one of their dates, newest first; records of one moment keep their order.
template <typename T>
std::vector<const T*> newestFirst(const std::vector<T>& records, QDateTime T::*when) {
    // Each record's key is computed once before sorting instead of at every comparison.
    std::vector<std::pair<qint64, const T*>> keyed;
    keyed.reserve(records.size());
    for (const T& record : records) keyed.emplace_back(wallClock(record.*when), &record);
    // Sorting on a descending key with stable_sort keeps records with equal keys in their input
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const T*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed) ordered.push_back(entry.second);
    return ordered;
}

// Two decimals, as the marks are shown.
double twoDecimals(double value) {
    // For example, 13.2857 times 100 is 1328.57, which rounds to 1329 and gives 13.29.
    return std::round(value * 100.0) / 100.0;
}

}  // namespace

QByteArray ExcelExport::students(const std::vector<ClassModel>& classes, const std::vector<ParentModel>& parents,
                                 const std::vector<StudentModel>& pupils) {
    Sheet sheet({QStringLiteral("Matricule"), QStringLiteral("Prénom"), QStringLiteral("Nom"), QStringLiteral("Sexe"),
                 QStringLiteral("Date de naissance"), QStringLiteral("Lieu de naissance"),
                 QStringLiteral("Acte de naissance"), QStringLiteral("Classe"), QStringLiteral("Statut"),
                 QStringLiteral("Redoublant"), QStringLiteral("Boursier (%)"), QStringLiteral("Nom parent"),
                 QStringLiteral("Prénom parent"), QStringLiteral("Téléphone"), QStringLiteral("Date inscription"),
                 QStringLiteral("Ancienne école"), QStringLiteral("Remarques")});
    // The class and parent tables and the status labels are built once and looked up for each
    // pupil.
    const auto classById = byId(classes);
    const auto parentById = byId(parents);
    const auto statuses = labelsOf<StudentStatus>();
    const QString yes = QStringLiteral("Oui"), no = QStringLiteral("Non");
    const QString male = QStringLiteral("M"), female = QStringLiteral("F");
    DateCells date;
    for (const StudentModel& s : pupils) {
        const ClassModel* schoolClass = lookup(classById, s.classId);
        const ParentModel* parent = lookup(parentById, s.parentId);
        // Seventeen cells match the seventeen titles. Any gender other than Gender::m is written
        // as F, and a missing class or parent leaves its cells empty.
        sheet.row({s.matricule, s.firstName, s.lastName, s.gender == Gender::m ? male : female, date(s.birthDate),
                   text(s.birthPlace), text(s.birthCertificate), schoolClass ? Cell(schoolClass->name) : Cell(),
                   label(statuses, s.status), s.isRepeating ? yes : no, s.scholarshipPercent,
                   parent ? Cell(parent->lastName) : Cell(), parent ? Cell(parent->firstName) : Cell(),
                   parent ? Cell(parent->phone) : Cell(), date(s.enrollmentDate), text(s.previousSchool),
                   text(s.notes)});
    }
    return sheet.finish();
}

QByteArray ExcelExport::attendance(const std::vector<ClassModel>& classes, const std::vector<AttendanceModel>& records,
                                   const std::vector<StudentModel>& pupils) {
    Sheet sheet({QStringLiteral("Date"), QStringLiteral("Matricule"), QStringLiteral("Élève"), QStringLiteral("Classe"),
                 QStringLiteral("Statut"), QStringLiteral("Minutes de retard"), QStringLiteral("Motif"),
                 QStringLiteral("Saisi par")});
    const auto pupilById = byId(pupils);
    const auto classById = byId(classes);
    const auto statuses = labelsOf<AttendanceStatus>();
    DateCells date;

    // Records come newest first by their date. Pupil and class are looked up by the record's own
    // ids, and an unknown one leaves its cells empty.
    for (const AttendanceModel* r : newestFirst(records, &AttendanceModel::date)) {
        const StudentModel* pupil = lookup(pupilById, r->studentId);
        const ClassModel* schoolClass = lookup(classById, r->classId);
        // Minutes of lateness appear only when recorded; otherwise the cell is empty, not zero.
        sheet.row({date(r->date), pupil ? Cell(pupil->matricule) : Cell(), pupil ? Cell(pupil->fullName()) : Cell(),
                   schoolClass ? Cell(schoolClass->name) : Cell(), label(statuses, r->status),
                   r->lateMinutes ? Cell(*r->lateMinutes) : Cell(), text(r->reason), text(r->recordedBy)});
    }
    return sheet.finish();
}

QByteArray ExcelExport::grades(const Averages& averages, const std::vector<StudentModel>& pupils,
                               const std::vector<SubjectModel>& subjects) {
    // The titles are the two identity columns, then one column per subject with its coefficient in
    // brackets, then the general average and the rank.
    QStringList titles{QStringLiteral("Matricule"), QStringLiteral("Élève")};
    for (const SubjectModel& subject : subjects)
        titles.append(subject.name + QStringLiteral(" (") + QString::number(subject.coefficient) + QLatin1Char(')'));
    titles.append(QStringLiteral("Moyenne générale"));
    titles.append(QStringLiteral("Rang"));
    Sheet sheet(titles);

    // General averages over the subjects the pupil has an average in, weighted by their coefficients.
    struct Standing {
        std::size_t pupil;
        double average;
    };
    // general and ranks are indexed by the pupil's position in pupils, and only pupils with a
    // general average enter standings.
    std::vector<std::optional<double>> general(pupils.size());
    std::vector<Standing> standings;
    // A shared empty table for pupils absent from averages, so they read as having no subject
    // average.
    const QHash<QString, double> none;
    for (std::size_t p = 0; p < pupils.size(); ++p) {
        const auto found = averages.constFind(pupils[p].id);
        const QHash<QString, double>& ofPupil = found == averages.cend() ? none : *found;
        qint64 coefficients = 0;
        double points = 0.0;
        for (const SubjectModel& subject : subjects) {
            const auto average = ofPupil.constFind(subject.id);
            // A subject with no average for the pupil, or a non-finite one, counts neither in the
            // points nor in the coefficients.
            if (average == ofPupil.cend() || !std::isfinite(*average)) continue;
            coefficients += subject.coefficient;
            points += *average * static_cast<double>(subject.coefficient);
        }
        // For example, Mathematics at 12 with coefficient 4 and French at 15 with coefficient 3
        // give 93 points over 7, about 13.2857, shown as 13.29. A pupil with no counted subject,
        // or with only coefficient-0 subjects, gets no average and no rank.
        if (coefficients > 0) {
            general[p] = points / static_cast<double>(coefficients);
            standings.push_back(Standing{p, *general[p]});
        }
    }
    sortForRanking(standings, [](const Standing& s) { return s.average; });
    std::vector<std::optional<qint64>> ranks(pupils.size());
    // Each ranked pupil gets its position after sortForRanking plus one, so no two pupils share a
    // rank. Unranked pupils keep an empty rank cell.
    for (std::size_t i = 0; i < standings.size(); ++i) ranks[standings[i].pupil] = static_cast<qint64>(i + 1);

    // One cell vector is reused across rows and cleared at the start of each.
    std::vector<Cell> cells;
    for (std::size_t p = 0; p < pupils.size(); ++p) {
        const StudentModel& pupil = pupils[p];
        const auto found = averages.constFind(pupil.id);
        const QHash<QString, double>& ofPupil = found == averages.cend() ? none : *found;
        cells.clear();
        cells.emplace_back(pupil.matricule);
        cells.emplace_back(pupil.fullName());
        for (const SubjectModel& subject : subjects) {
            const auto average = ofPupil.constFind(subject.id);
            // A subject with no average for this pupil leaves an empty cell.
            if (average == ofPupil.cend())
                cells.emplace_back();
            else
                cells.emplace_back(twoDecimals(*average));
        }
        cells.push_back(general[p] ? Cell(twoDecimals(*general[p])) : Cell());
        cells.push_back(ranks[p] ? Cell(*ranks[p]) : Cell());
        sheet.row(cells);
    }
    return sheet.finish();
}

QByteArray ExcelExport::payments(const std::vector<ClassModel>& classes, const std::vector<PaymentModel>& payments,
                                 const std::vector<StudentModel>& pupils) {
    Sheet sheet({QStringLiteral("N° reçu"), QStringLiteral("Date"), QStringLiteral("Matricule"),
                 QStringLiteral("Élève"), QStringLiteral("Classe"), QStringLiteral("Type"), QStringLiteral("Mois"),
                 QStringLiteral("Montant (FCFA)"), QStringLiteral("Mode"), QStringLiteral("Référence"),
                 QStringLiteral("Encaissé par"), QStringLiteral("Remarque")});
    const auto pupilById = byId(pupils);
    const auto classById = byId(classes);
    const auto types = labelsOf<PaymentType>();
    const auto methods = labelsOf<PaymentMethod>();
    DateCells date;

    // The pupils' names, each built once: a family pays many times in a year.
    QHash<const StudentModel*, QString> names;
    qint64 total = 0;
    // Payments come newest first by paidAt. The class is found through the pupil's own classId, so
    // an unknown pupil leaves both the name and the class empty.
    for (const PaymentModel* p : newestFirst(payments, &PaymentModel::paidAt)) {
        const StudentModel* pupil = lookup(pupilById, p->studentId);
        const ClassModel* schoolClass = pupil ? lookup(classById, pupil->classId) : nullptr;
        Cell name;
        if (pupil) {
            auto known = names.find(pupil);
            if (known == names.end()) known = names.insert(pupil, pupil->fullName());
            name = *known;
        }
        // A payment without a month, or one whose month monthName gives nothing for, gets an empty
        // Mois cell.
        sheet.row({p->receiptNumber, date(p->paidAt), pupil ? Cell(pupil->matricule) : Cell(), name,
                   schoolClass ? Cell(schoolClass->name) : Cell(), label(types, p->type),
                   p->month ? text(PaymentModel::monthName(*p->month)) : Cell(), p->amount, label(methods, p->method),
                   text(p->reference), text(p->receivedBy), text(p->notes)});
        // The running total includes every payment written, whether or not its pupil was found,
        // and is added up through addTo.
        addTo(total, p->amount);
    }
    // A blank row comes next, then a row of six empty cells, so that TOTAL falls in column 6 under
    // Mois and the sum in column 7 under Montant (FCFA).
    sheet.skipRow();
    sheet.row({Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), QStringLiteral("TOTAL"), total});
    return sheet.finish();
}

QByteArray ExcelExport::unpaid(const Balances& balances, const std::vector<ClassModel>& classes,
                               const std::vector<ParentModel>& parents) {
    Sheet sheet({QStringLiteral("Matricule"), QStringLiteral("Élève"), QStringLiteral("Classe"),
                 QStringLiteral("Tuteur"), QStringLiteral("Téléphone"), QStringLiteral("Total dû"),
                 QStringLiteral("Total payé"), QStringLiteral("Reste à payer"), QStringLiteral("Mois impayés")});
    const auto classById = byId(classes);
    const auto parentById = byId(parents);

    std::vector<const std::pair<StudentModel, StudentBalance>*> ordered;
    ordered.reserve(balances.size());
    for (const auto& entry : balances) {
        // Only pupils who still owe something are listed.
        if (entry.second.remaining() > 0) ordered.push_back(&entry);
    }
    // The largest remaining amount comes first, and equal amounts keep their order in balances.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->second.remaining() > b->second.remaining(); });

    for (const auto* entry : ordered) {
        const auto& [pupil, balance] = *entry;
        const ClassModel* schoolClass = lookup(classById, pupil.classId);
        const ParentModel* parent = lookup(parentById, pupil.parentId);
        QStringList months;
        // Each unpaid month is written by name, with a month monthName does not name as an empty
        // string, and the names are joined with commas.
        for (const qint64 month : balance.unpaidMonths())
            months.append(PaymentModel::monthName(month).value_or(QString()));
        sheet.row({pupil.matricule, pupil.fullName(), schoolClass ? Cell(schoolClass->name) : Cell(),
                   parent ? Cell(parent->fullName()) : Cell(), parent ? Cell(parent->phone) : Cell(),
                   balance.totalExpected(), balance.totalPaid(), balance.remaining(),
                   months.join(QStringLiteral(", "))});
    }
    return sheet.finish();
}

QString ExcelExport::fileName(const QString& stem, const QDate& day) {
    // Builds the stem with its reserved characters replaced by PdfOutput::replaceReserved, then an
    // underscore, the day as yyyyMMdd and the .xlsx ending, so exports made on different days get
    // different names.
    return PdfOutput::replaceReserved(stem) + QLatin1Char('_') + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".xlsx");
}

QString ExcelExport::save(const QByteArray& bytes, const QString& stem) {
    // The name carries today's date, and PdfOutput::writeFile writes the file to the Exports
    // folder; its result is returned.
    return PdfOutput::writeFile(bytes, fileName(stem, QDate::currentDate()), QString::fromLatin1(kExportsFolder));
}

void ExcelExport::openFile(const QString& path) {
    // The system's own handler, never a command line built from the path.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)))) return;
    // When no handler opens the file, the error gives its path with native separators so the user
    // can find it.
    throw Error(QStringLiteral("Aucun programme n'a pu ouvrir le classeur.\nIl est enregistré ici :\n") +
                QDir::toNativeSeparators(path));
}

}  // namespace tav
