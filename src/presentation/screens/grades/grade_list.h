#pragma once

#include "data/models/grade_model.h"
#include "presentation/widgets/lists/painted_row_list.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tav {

class GradeField;
class GradeFieldLook;

// One pupil of the marks table: the stored marks, and the average that the table worked out from them.
struct GradeLine {
    QString pupilId;
    QString name;
    std::optional<double> devoir;
    std::optional<double> composition;
    std::optional<double> average;
    // What the row shows of the average: set by the list.
    QString averageText;
    QColor averageColour;
    QString appreciation;
};

// The pupils of the marks table, painted (PaintedRowList): the name, the devoir and composition marks (as their
// fields look), the average in bold (blue from 10, red below, a grey "—" without marks) and the appreciation in
// grey. A row's two mark fields ("devoirField", "compositionField") are made when the row needs them, and each
// follows its stored mark only when that mark changes: what is being typed stays. Enter on a mark written, or on
// one left as it was, goes to the same mark of the next pupil.
// objectName "gradeList".
class GradeList : public PaintedRowList {
    Q_OBJECT
public:
    // "Élève", "Devoir", "Composition", "Moyenne", "Appréciation".
    static QList<ListColumn> listColumns();

    // `look` paints the marks of the rows without fields.
    GradeList(GradeFieldLook* look, QWidget* parent = nullptr);

    // The pupils in order with their stored marks; the fields made follow the marks that changed.
    void setLines(std::vector<GradeLine> lines);
    const GradeLine* row(const QString& pupilId) const;
    // The stored mark of one type, shown by the pupil's field whatever it holds (after a save).
    void showSaved(const QString& pupilId, GradeType type, const std::optional<double>& score);
    // Every field made shows its stored mark whatever it holds (another subject or term).
    void showAllSaved();

    // A pupil's field of one type, made with its row's other one if the row had none.
    GradeField* field(const QString& pupilId, GradeType type);
    // The field if made, else null.
    GradeField* openedField(const QString& pupilId, GradeType type) const;
    // Where a pupil's mark is painted (or its field lies), in the list's coordinates.
    QRect markRect(const QString& pupilId, GradeType type) const;

signals:
    // A field asks for its text to be written (Enter, or leaving it changed).
    void markSubmitted(const QString& pupilId, tav::GradeType type, const QString& text);

protected:
    int rowHeight(int row) const override;
    void paintRow(QPainter& painter, int row, const QRect& rect, bool live) override;
    QWidget* makeLine(int row) override;
    void updateLine(QWidget* line, int row) override;
    bool keepsLine(const QWidget* line) const override;
    CutText cutText(int row) const override;

private:
    struct Cells {
        QRect name;
        QRect devoir;
        QRect composition;
        QRect average;
        QRect appreciation;
    };
    Cells cellsOf(int row, const QRect& rect) const;

    GradeFieldLook* m_look;
    std::vector<GradeLine> m_lines;
};

}  // namespace tav
