#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace tav {

// The label and value lines of the settings cards ("Identifiant", "Rôle", "Nom", "Ville"...): the labels
// grey in a column of fixed width, the values semi-bold, a long value wrapping within its line. Texts are
// plain. objectName "infoLines" unless named; the values are named "infoValue_<n>" in line order.
class InfoLines : public QWidget {
    Q_OBJECT
public:
    using Line = QPair<QString, QString>;  // label, value

    explicit InfoLines(QWidget* parent = nullptr);

    void setLines(const QList<Line>& lines);
    // The width of the labels' column (170 unless set): narrower in a small dialog.
    void setLabelWidth(int width);
    const QList<Line>& lines() const { return m_lines; }
    // The value shown after that label; empty when there is no such line.
    QString value(const QString& label) const;
    bool hasLine(const QString& label) const;

private:
    QGridLayout* m_grid;
    QList<Line> m_lines;
    int m_labelWidth;
};

}  // namespace tav
