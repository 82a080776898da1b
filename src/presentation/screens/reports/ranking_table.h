#pragma once

#include "data/models/grade_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/lists/record_table_model.h"

#include <QWidget>

#include <vector>

namespace tav {

class CaptionValue;
class DataTableView;

// The ranking of a class: three figures ("Élèves classés", "Moyenne ≥ 10", "Moyenne de classe"), then one
// row per card in rank order with the rank (rank 1 on an orange badge), the pupil, the general average
// (blue from 10, red below), the mention, the number of subjects and a button that prints the card.
// Children: "rankedCount", "passingCount", "classAverage" (CaptionValues), "rankingTable".
// objectName "rankingTable" for the table, "ranking" for the whole.
class RankingTable : public QWidget {
    Q_OBJECT
public:
    struct Line {
        ReportCard card;
        QString pupilName;
    };

    explicit RankingTable(QWidget* parent = nullptr);

    void setCards(const std::vector<ReportCard>& cards, const std::vector<StudentModel>& pupils);
    const std::vector<Line>& lines() const { return m_model->records(); }
    DataTableView* table() const { return m_table; }
    QString figure(const QString& name) const;

    static QList<ListColumn> listColumns();

signals:
    void printRequested(const ReportCard& card);

private:
    CaptionValue* m_ranked;
    CaptionValue* m_passing;
    CaptionValue* m_average;
    RecordTable<Line>* m_model;
    DataTableView* m_table;
};

}  // namespace tav
