#pragma once

#include "data/models/grade_model.h"
#include "presentation/widgets/column_row.h"

#include <optional>

class QLabel;

namespace tav {

class ElidedLabel;
class GradeField;

// One pupil of the marks table: the name, the devoir and composition fields, the average in bold (blue
// from 10, red below, a grey "—" without marks) and the appreciation in grey. The fields are made once
// with the row and kept across refreshes. Children: "gradeRowName", "devoirField", "compositionField",
// "gradeRowAverage", "gradeRowAppreciation". objectName "gradeRow".
class GradeRow : public ColumnRow {
    Q_OBJECT
public:
    // The table's columns: "Élève", "Devoir", "Composition", "Moyenne", "Appréciation".
    static QList<ColumnSpec> columnSpecs();

    GradeRow(const QString& pupilId, const QList<ColumnSpec>& columns, QWidget* parent = nullptr);

    const QString& pupilId() const { return m_pupilId; }
    void setName(const QString& name);
    // The stored marks: the fields follow them when they change, the average and appreciation always.
    void showMarks(const GradeModel* devoir, const GradeModel* composition);
    GradeField* field(GradeType type) const;
    std::optional<double> average() const { return m_average; }
    QString averageText() const;
    QColor averageColour() const;
    QString appreciation() const;

private:
    QString m_pupilId;
    ElidedLabel* m_name;
    GradeField* m_devoir;
    GradeField* m_composition;
    QWidget* m_averageCell;
    QLabel* m_appreciation;
    std::optional<double> m_average;
};

}  // namespace tav
