#pragma once

#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace tav {

// The school's lists as XLSX workbooks: one sheet "Sheet1", a styled header row (bold white on dark
// green), one row per record, every column sized to its longest value. Dates are "DD/MM/YYYY" texts,
// amounts whole-FCFA integers, an absent value an empty cell. The exports read nothing themselves:
// callers pass the records they hold, which stay unchanged. They keep no state and may run on a
// worker thread. Failures are tav::Error with a French message.
class ExcelExport {
public:
    // Pupil id → subject id → the pupil's average in that subject, out of 20.
    using Averages = QHash<QString, QHash<QString, double>>;
    // Each pupil with its balance, in the pupils' order.
    using Balances = std::vector<std::pair<StudentModel, StudentBalance>>;

    // The pupil list, in the given order, 17 columns.
    static QByteArray students(const std::vector<ClassModel>& classes, const std::vector<ParentModel>& parents,
                               const std::vector<StudentModel>& pupils);
    // The attendance history, newest day first, 8 columns; the class is the record's own.
    static QByteArray attendance(const std::vector<ClassModel>& classes, const std::vector<AttendanceModel>& records,
                                 const std::vector<StudentModel>& pupils);
    // The marks of a class: a column per subject (its average rounded to two decimals), the general
    // average and the rank, one row per pupil in the given order. Ranks go to the pupils with a general
    // average, on the unrounded averages, best first; they are distinct and equal averages keep the
    // pupils' order.
    static QByteArray grades(const Averages& averages, const std::vector<StudentModel>& pupils,
                             const std::vector<SubjectModel>& subjects);
    // The payment journal, newest first, 12 columns, then an empty row and the row "TOTAL" with the
    // sum of the amounts.
    static QByteArray payments(const std::vector<ClassModel>& classes, const std::vector<PaymentModel>& payments,
                               const std::vector<StudentModel>& pupils);
    // The pupils who still owe something, largest remaining amount first, 9 columns.
    static QByteArray unpaid(const Balances& balances, const std::vector<ClassModel>& classes,
                             const std::vector<ParentModel>& parents);

    // "<stem>_<YYYYMMDD>.xlsx", each \ / : * ? " < > | of the stem (and control character) replaced by
    // "_"; the stem is otherwise kept as given.
    static QString fileName(const QString& stem, const QDate& day);
    // Writes the workbook in Documents/Le Tavelune/Exports (created when missing) under fileName(stem,
    // today), replacing a file of that name; a failed write leaves no partial file. Gives the file's path.
    static QString save(const QByteArray& bytes, const QString& stem);
    // Opens a saved workbook with the program the system associates with it.
    static void openFile(const QString& path);
};

}  // namespace tav
