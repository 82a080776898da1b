// The spreadsheet exports beside their floor, libxlsxwriter writing the same cells by hand: the payment
// journal of a school year (18,000 payments) and the marks of a 60-pupil class with 12 subjects.
#include "core/export/excel_export.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace tav;

// 2,000 pupils in 40 classes. Pupil p belongs to class p % 40, so each class holds 50 pupils.
constexpr int kPupils = 2000;
constexpr int kClasses = 40;
// 18,000 payments over the 2,000 pupils. Payment i goes to pupil i % 2000, so each pupil has nine.
constexpr int kPayments = 18000;
// The marks sheet covers the first 60 pupils, each with an average in all 12 subjects.
constexpr int kClassPupils = 60;
constexpr int kSubjects = 12;

// First names follow p % 10 and last names (p / 10) % 10, so the pairs repeat every 100 pupils.
// The names include accents, spaces, hyphens and apostrophes.
const char* const kFirstNames[] = {"Aïssatou", "Mamadou",  "Fatoumata", "Cheikh Ahmadou", "Ndèye Khady",
                                   "Ousmane",  "Maïmouna", "Serigne",   "Adama",          "Marie-Thérèse"};
const char* const kLastNames[] = {"N'Diaye", "Diallo", "Sow", "Faye", "Mbaye", "Thiam", "Guèye", "Ba", "Kâ", "Sène"};

// Every input that both the exports and the floor read, built once by school().
struct School {
    std::vector<ClassModel> classes;
    std::vector<StudentModel> pupils;
    std::vector<PaymentModel> payments;
    std::vector<SubjectModel> subjects;
    ExcelExport::Averages averages;
};

const School& school() {
    static const School s = [] {
        School d;
        for (int c = 0; c < kClasses; ++c)
            d.classes.push_back(
                ClassModel{.id = QStringLiteral("c%1").arg(c), .name = QStringLiteral("Classe %1").arg(c)});
        for (int p = 0; p < kPupils; ++p) {
            d.pupils.push_back(StudentModel{.id = QStringLiteral("p%1").arg(p),
                                            .matricule = QStringLiteral("ELV-2024-%1").arg(p, 4, 10, QLatin1Char('0')),
                                            .firstName = QString::fromUtf8(kFirstNames[p % 10]),
                                            .lastName = QString::fromUtf8(kLastNames[(p / 10) % 10]),
                                            .classId = QStringLiteral("c%1").arg(p % kClasses)});
        }
        const QDateTime start(QDate(2024, 10, 1), QTime(8, 0));
        for (int i = 0; i < kPayments; ++i) {
            // One payment in nine (i % 9 == 0) is an inscription of 25,000. The other eight are
            // monthly payments of 15,000, whose month is schoolMonths()[i % 9], so only indices 1
            // to 8 of that list are used. Payments are 1,500 seconds apart, so the 18,000 of them
            // span about 312 days.
            const bool monthly = i % 9 != 0;
            PaymentModel pay{
                .id = QString::number(i),
                .studentId = QStringLiteral("p%1").arg(i % kPupils),
                .receiptNumber = QStringLiteral("REC-2024-%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                .type = monthly ? PaymentType::mensualite : PaymentType::inscription,
                .amount = monthly ? 15000 : 25000,
                .month = monthly ? std::optional<qint64>(StudentBalance::schoolMonths()[i % 9]) : std::nullopt,
                .method = PaymentMethodX::values()[i % 5],
                .paidAt = start.addSecs(qint64(i) * 1500),
                .academicYear = QStringLiteral("2024-2025"),
                .receivedBy = QStringLiteral("Mme Coumba Ndoye")};
            // Every fourth payment has a reference and every fiftieth has a note; the others leave
            // those cells blank.
            if (i % 4 == 0) pay.reference = QStringLiteral("OM-%1").arg(880000 + i);
            if (i % 50 == 0) pay.notes = QStringLiteral("Versement fait par l'oncle, reste à régulariser");
            d.payments.push_back(pay);
        }
        for (int j = 0; j < kSubjects; ++j)
            d.subjects.push_back(SubjectModel{.id = QStringLiteral("s%1").arg(j),
                                              .name = QStringLiteral("Matière n°%1").arg(j + 1),
                                              .coefficient = 1 + j % 4});
        // Averages exist for the first 60 pupils only: 5 + ((7p + 3j) % 150) / 10 + 0.0123, which
        // ranges from 5.0123 to 19.9123. Pupil 1 in subject 2 gets 5 + 1.3 + 0.0123 = 6.3123,
        // which the floor's sheet rounds to 6.31.
        for (int p = 0; p < kClassPupils; ++p)
            for (int j = 0; j < kSubjects; ++j)
                d.averages[d.pupils[p].id][d.subjects[j].id] = 5 + ((p * 7 + j * 3) % 150) / 10.0 + 0.0123;
        return d;
    }();
    return s;
}

// Returns a copy of the first 60 pupils, the ones that were given averages.
std::vector<StudentModel> classPupils() {
    const School& s = school();
    return {s.pupils.begin(), s.pupils.begin() + kClassPupils};
}

// ---- The floor: the same cells, prepared once, written straight with libxlsxwriter. ----

using RawCell = std::variant<std::monostate, double, std::string>;
// A floor sheet. The titles fill row 0, each entry of rows fills the next sheet row, and a
// monostate cell is left unwritten.
struct RawSheet {
    std::vector<std::string> titles;
    std::vector<std::vector<RawCell>> rows;  // an empty row stays empty
    std::vector<double> widths;
};

// The floor's sheet: the titles, the rows, and the widths the export gives their columns.
RawSheet cellsOf(const QStringList& titles, const std::function<void(RawSheet&)>& fill) {
    RawSheet sheet;
    for (const QString& t : titles) sheet.titles.push_back(t.toStdString());
    fill(sheet);
    // Each column's width is its longest text among the title and the cells, counted in QString's
    // UTF-16 units, plus 4/7. Numbers are counted as QString::number writes them. For example, the
    // journal's amount column gets 14 + 4/7 from its title "Montant (FCFA)", which is longer than
    // any amount.
    sheet.widths.assign(sheet.titles.size(), 0);
    for (std::size_t c = 0; c < sheet.titles.size(); ++c) {
        std::size_t longest = QString::fromStdString(sheet.titles[c]).size();
        for (const auto& row : sheet.rows) {
            // Rows shorter than the titles, such as the blank row, have nothing in the missing
            // columns.
            if (c >= row.size()) continue;
            if (const auto* s = std::get_if<std::string>(&row[c]))
                longest = std::max<std::size_t>(longest, QString::fromStdString(*s).size());
            if (const auto* d = std::get_if<double>(&row[c]))
                longest = std::max<std::size_t>(longest, QString::number(*d).size());
        }
        sheet.widths[c] = double(longest) + 4.0 / 7.0;
    }
    return sheet;
}

const RawSheet& journalCells() {
    static const RawSheet sheet = cellsOf(
        {"N° reçu", "Date", "Matricule", "Élève", "Classe", "Type", "Mois", "Montant (FCFA)", "Mode", "Référence",
         "Encaissé par", "Remarque"},
        [](RawSheet& raw) {
            const School& s = school();
            std::vector<const PaymentModel*> ordered;
            for (const auto& p : s.payments) ordered.push_back(&p);
            // Puts the newest payment first. The sort is stable, so payments made at the same
            // moment keep their order.
            std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->paidAt > b->paidAt; });
            double total = 0;
            for (const PaymentModel* p : ordered) {
                // Pupil and class are found from the number after the one-letter id prefix, so
                // "p123" gives index 123. This works because school() gives every id its own
                // index.
                const StudentModel& pupil = s.pupils[p->studentId.mid(1).toInt()];
                const ClassModel& cls = s.classes[pupil.classId->mid(1).toInt()];
                auto text = [](const std::optional<QString>& v) { return v ? RawCell(v->toStdString()) : RawCell(); };
                // Twelve cells in the order of the titles; an absent month, reference, recipient
                // or note becomes a blank cell.
                raw.rows.push_back({p->receiptNumber.toStdString(), p->paidAt.toString("dd/MM/yyyy").toStdString(),
                                    pupil.matricule.toStdString(), pupil.fullName().toStdString(),
                                    cls.name.toStdString(), PaymentTypeX::displayName(p->type).toStdString(),
                                    p->month ? text(PaymentModel::monthName(*p->month)) : RawCell(), double(p->amount),
                                    PaymentMethodX::displayName(p->method).toStdString(), text(p->reference),
                                    text(p->receivedBy), text(p->notes)});
                total += double(p->amount);
            }
            // A blank row, then a row with TOTAL in the month column and the sum in the amount
            // column. 2,000 inscriptions at 25,000 and 16,000 monthly payments at 15,000 make
            // 290,000,000.
            raw.rows.push_back({});
            raw.rows.push_back(
                {RawCell(), RawCell(), RawCell(), RawCell(), RawCell(), RawCell(), std::string("TOTAL"), total});
        });
    return sheet;
}

const RawSheet& marksCells() {
    static const RawSheet sheet = [] {
        const School& s = school();
        QStringList titles{"Matricule", "Élève"};
        // Each subject column is titled with its coefficient. The coefficients cycle from 1 to 4,
        // so the twelve add up to 30, from "Matière n°1 (1)" to "Matière n°12 (4)".
        for (const auto& subject : s.subjects)
            titles << subject.name + " (" + QString::number(subject.coefficient) + ")";
        titles << "Moyenne générale"
               << "Rang";
        return cellsOf(titles, [&](RawSheet& raw) {
            for (int p = 0; p < kClassPupils; ++p) {
                const StudentModel& pupil = s.pupils[p];
                std::vector<RawCell> row{pupil.matricule.toStdString(), pupil.fullName().toStdString()};
                double points = 0, coefficients = 0;
                for (const auto& subject : s.subjects) {
                    const double average = s.averages[pupil.id][subject.id];
                    // Each mark is rounded to two decimals, while the general average is computed
                    // from the unrounded marks and rounded only at the end.
                    row.emplace_back(std::round(average * 100) / 100);
                    points += average * double(subject.coefficient);
                    coefficients += double(subject.coefficient);
                }
                row.emplace_back(std::round(points / coefficients * 100) / 100);
                // The rank is the pupil's row position, p + 1.
                row.emplace_back(double(p + 1));
                raw.rows.push_back(std::move(row));
            }
        });
    }();
    return sheet;
}

// One temporary directory serves the whole run, and every floor write overwrites the same
// floor.xlsx in it.
QString floorPath() {
    static QTemporaryDir dir;
    return dir.filePath("floor.xlsx");
}

// The workbook's bytes, as the export gives them: libxlsxwriter writes only to a file, so the floor reads its
// file back in one piece.
QByteArray writeFloor(const RawSheet& sheet) {
    // Titles go in row 0 with a bold header format, and cells go from row 1 on. workbook_close
    // writes the file, which is then read back whole. If the file cannot be opened or is read
    // short, the result is an empty array.
    const QByteArray path = QFile::encodeName(floorPath());
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_font_color(header, 0xFFFFFF);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0x0B2B22);
    for (std::size_t c = 0; c < sheet.titles.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.titles[c].c_str(), header);
    lxw_row_t r = 1;
    for (const auto& row : sheet.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (const auto* s = std::get_if<std::string>(&row[c]))
                worksheet_write_string(ws, r, lxw_col_t(c), s->c_str(), nullptr);
            else if (const auto* d = std::get_if<double>(&row[c]))
                worksheet_write_number(ws, r, lxw_col_t(c), *d, nullptr);
        }
        // r advances for every row, empty ones included, so the journal's blank row stays a blank
        // line above TOTAL.
        ++r;
    }
    // Column widths are set after the cells, using the widths cellsOf computed.
    for (std::size_t c = 0; c < sheet.widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.widths[c], nullptr);
    workbook_close(book);
    QFile file(floorPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return {};
    return bytes;
}

void BM_PaymentJournal_Export(benchmark::State& state) {
    const School& s = school();
    // The export starts from the raw models. The floor's sorting, lookups and text conversion were
    // done once in journalCells, outside its timed loop.
    for (auto _ : state) benchmark::DoNotOptimize(ExcelExport::payments(s.classes, s.payments, s.pupils).size());
}

void BM_PaymentJournal_Floor(benchmark::State& state) {
    const RawSheet& cells = journalCells();
    for (auto _ : state) benchmark::DoNotOptimize(writeFloor(cells).size());
}

void BM_Marks_Export(benchmark::State& state) {
    const School& s = school();
    // The class list is copied once, before timing starts.
    const auto pupils = classPupils();
    for (auto _ : state) benchmark::DoNotOptimize(ExcelExport::grades(s.averages, pupils, s.subjects).size());
}

void BM_Marks_Floor(benchmark::State& state) {
    const RawSheet& cells = marksCells();
    for (auto _ : state) benchmark::DoNotOptimize(writeFloor(cells).size());
}

// Five repetitions of each benchmark, run in the order they are registered.
BENCHMARK(BM_PaymentJournal_Export)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PaymentJournal_Floor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Marks_Export)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Marks_Floor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A workbook of 18,000 rows takes some 22 MB of small blocks, all freed when it is written. Whether glibc
    // then hands them back to the system, to fault them in again at the next workbook (some 80 ms here), hangs
    // on where the top of its heap happens to lie: in this process the floor's heap kept a block above them and
    // never gave anything back, while the export's gave back 22 MB at every run, and the figure swung between
    // 1.1x and 1.6x with the order the two ran in. Both keep their freed memory, as a program working on its
    // next export would.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    tav::bench::initializeTakingTurns(argc, argv);
    // Each entry pairs an export with its floor under a label and a target.
    tav::bench::RatioReporter reporter(
        {{"payment journal, 18000 payments: export", "BM_PaymentJournal_Export", "BM_PaymentJournal_Floor",
          "(target <= 1.5x)"},
         {"marks of a 60-pupil class, 12 subjects: export", "BM_Marks_Export", "BM_Marks_Floor", "(target <= 1.5x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
