#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace tav {

// The label and value lines of the settings cards ("Identifiant", "Rôle", "Nom", "Ville"...): the labels
// grey in a column of fixed width, the values semi-bold, a long value wrapping within its line. Texts are
// plain, and the values can be selected with the mouse. objectName "infoLines" unless named; the values are
// named "infoValue_<n>" in line order.
//
// Lines of short values that open with a section (the account's) may be painted until the pointer first comes
// over them, when they become the labels that let the mouse select (in the same places): the section opens
// without a widget per text.
class InfoLines : public QWidget {
    Q_OBJECT
public:
    using Line = QPair<QString, QString>;  // label, value
    enum class Drawing { Labels, PaintedUntilPointed };

    explicit InfoLines(Drawing drawing = Drawing::Labels, QWidget* parent = nullptr);

    void setLines(const QList<Line>& lines);
    // The width of the labels' column (170 unless set): narrower in a small dialog.
    void setLabelWidth(int width);
    const QList<Line>& lines() const { return m_lines; }
    // The value shown after that label; empty when there is no such line.
    QString value(const QString& label) const;
    bool hasLine(const QString& label) const;
    // Whether the lines are labels now (the pointer came over them).
    bool isSelectable() const { return m_grid != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    struct Row {
        int top;
        int labelHeight;
        int valueHeight;
    };
    // Where each line goes at that width.
    QList<Row> rowsFor(int width) const;
    void makeGrid();
    void makeLabels();

    QGridLayout* m_grid = nullptr;  // the labels, once made
    QList<Line> m_lines;
    int m_labelWidth;
};

}  // namespace tav
