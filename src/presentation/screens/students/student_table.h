#pragma once

#include "data/models/class_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/record_table_model.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace tav {

// The pupils screen's table: one row per pupil (avatar, name with the birth line, matricule, class, sex,
// age, status pill, document button), drawn by the kit's DataTableView. The class names come from the
// class list it is given; the document button is the last column (kDocumentColumn).
class StudentTable : public RecordTable<StudentModel> {
public:
    static constexpr int kDocumentColumn = 7;

    explicit StudentTable(QObject* parent = nullptr);

    // The classes whose names the rows show; the rows are redrawn.
    void setClasses(const std::vector<ClassModel>& classes);

    // "Non affecté" without a class, "Classe supprimée" for a class that is not in the list, else its name.
    static QString className(const StudentModel& pupil, const QHash<QString, QString>& namesById);
    QString className(const StudentModel& pupil) const { return className(pupil, m_classNames); }
    // "Né le 5/02/2014" or "Née le …"; empty without a birth date.
    static QString birthLine(const StudentModel& pupil);
    // "12 ans", or "—" without a birth date.
    static QString ageText(const StudentModel& pupil, const QDate& today = QDate::currentDate());

private:
    QHash<QString, QString> m_classNames;
};

}  // namespace tav
