#pragma once

#include "data/models/grade_model.h"
#include "presentation/widgets/column_spec.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tav {

class GradeField;
class GradeFieldLook;

// One pupil of the marks table: the name, the devoir and composition marks, the average in bold (blue
// from 10, red below, a grey "—" without marks) and the appreciation in grey, in the cells of the list's
// columns. A class holds fifty pupils or more and each editor costs its style sheet, so the row paints
// itself and its two marks (as their fields look) and makes the real fields only when they are needed: the
// pointer over the row, a click, the focus coming by Tab, or field(). Once made, the fields stay with the
// row across refreshes, so nothing typed is ever rebuilt.
//
// While painted, the row stands in the Tab chain for its two fields and hands the focus on to them.
// Children once made: "devoirField", "compositionField". objectName "gradeRow".
class GradeRow : public QWidget {
    Q_OBJECT
public:
    // The table's columns: "Élève", "Devoir", "Composition", "Moyenne", "Appréciation".
    static QList<ColumnSpec> columnSpecs();

    // `look` (the table's) paints the marks of a row without fields.
    GradeRow(const QString& pupilId, const QList<ColumnSpec>& columns, GradeFieldLook* look, QWidget* parent = nullptr);

    const QString& pupilId() const { return m_pupilId; }
    void setName(const QString& name);
    const QString& name() const { return m_name; }
    // The stored marks: the fields follow them when they change, the average and appreciation always.
    void showMarks(const GradeModel* devoir, const GradeModel* composition);
    // The stored mark of one type, shown whatever a field holds (after a save, or another subject or term).
    void showSaved(GradeType type, const std::optional<double>& score);
    // The field of one type, made with its sibling if the row had none.
    GradeField* field(GradeType type);
    // The field of one type if made, else null.
    GradeField* openedField(GradeType type) const;
    bool hasFields() const { return m_devoir != nullptr; }
    std::optional<double> average() const { return m_average; }
    QString averageText() const { return m_averageText; }
    QColor averageColour() const { return m_averageColour; }
    QString appreciation() const { return m_appreciation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The fields were just made: the table connects them.
    void fieldsOpened();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Cells {
        QRect name;
        QRect devoir;
        QRect composition;
        QRect average;
        QRect appreciation;
    };
    Cells cells() const;
    int fieldHeight() const;
    void openFields();
    void placeFields();
    std::optional<double>& valueOf(GradeType type) {
        return type == GradeType::composition ? m_compositionValue : m_devoirValue;
    }

    QString m_pupilId;
    QList<ColumnSpec> m_columns;
    GradeFieldLook* m_look;
    QString m_name;
    std::optional<double> m_devoirValue;
    std::optional<double> m_compositionValue;
    GradeField* m_devoir = nullptr;
    GradeField* m_composition = nullptr;
    std::optional<double> m_average;
    QString m_averageText;
    QColor m_averageColour;
    QString m_appreciation;
};

}  // namespace tav
