#pragma once

#include "data/models/class_model.h"
#include "data/models/student_list_item.h"
#include "presentation/providers/student_lists.h"
#include "presentation/widgets/lists/record_table_model.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace tav {

// The pupils screen's table: one row per pupil (avatar, name with the birth line, matricule, class, sex,
// age, status pill, document button), drawn by the kit's DataTableView. The class names come from the
// class list it is given; the document button is the last column (kDocumentColumn). The rows point into
// the pupils' list they were given, which the table keeps alive until the next list replaces it. Dates are
// turned into days only for the cells drawn.
class StudentTable : public RecordTable<const StudentListItem*> {
public:
    static constexpr int kDocumentColumn = 7;

    explicit StudentTable(QObject* parent = nullptr);

    // The pupils the rows show, in their order; the same pupils again only redraw the rows.
    void setPupils(StudentList pupils);
    const StudentList& records() const { return m_pupils; }
    const StudentListItem& at(int row) const { return *RecordTable::at(row); }

    // The classes whose names the rows show; the rows are redrawn.
    void setClasses(const std::vector<ClassModel>& classes);

    // "Non affecté" without a class, "Classe supprimée" for a class that is not in the list, else its name.
    static QString className(const StudentListItem& pupil, const QHash<QString, QString>& namesById);
    QString className(const StudentListItem& pupil) const { return className(pupil, m_classNames); }
    // "Né le 5/02/2014" or "Née le …"; empty without a birth date.
    static QString birthLine(const StudentListItem& pupil);
    // "12 ans", or "—" without a birth date.
    static QString ageText(const StudentListItem& pupil, const QDate& today = QDate::currentDate());

private:
    QHash<QString, QString> m_classNames;
    StudentList m_pupils;
};

}  // namespace tav
