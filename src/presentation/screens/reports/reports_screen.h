#pragma once

#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"

#include "presentation/screens/grades/class_term_page.h"

#include <optional>
#include <vector>

class QLabel;

namespace tav {

class BusyButton;
class EmptyState;
class RankingTable;
class ReportBatch;

// The section "Bulletins": for a class and a term, "Calculer les moyennes" ranks the enrolled pupils
// from their marks; each card then prints on its own (open, save or print), or the whole class's cards
// are written at once into "Bulletins/<class>_T<term>" ("Générer les N bulletins"). The cards are
// emptied by any change of class or term. The term is the one of the marks screen.
//
// Children: "classChoice", "termChoice", "computeButton", "batchButton", "batchProgress", "reportsBody",
// "reportsComputing", "ranking", "noCards" (an EmptyState); the page is "reportsPage", and the whole
// screen a StatePane whose empty page reads "Créez d'abord une classe". objectName "reportsScreen".
class ReportsScreen : public ClassTermPage {
    Q_OBJECT
public:
    explicit ReportsScreen(state::Container& container, QWidget* parent = nullptr);

    const std::optional<QString>& selectedClassId() const { return m_classId; }
    const std::vector<ReportCard>& cards() const { return m_cards; }
    // Made when first needed: a class's cards computed, or asked for (a table and its figures most openings
    // never show).
    RankingTable* ranking() const;
    ReportBatch* batch() const { return m_batch; }
    // While "Calculer les moyennes" reads the class's marks (on a worker).
    bool isComputing() const { return m_computing; }

    void compute();
    void printOne(const ReportCard& card);
    void printAll();

private:
    void refresh();
    void showCards();
    void setCards(std::vector<ReportCard> cards);
    std::optional<ClassModel> selectedClass() const;
    const StudentModel* pupilOf(const QString& pupilId) const;

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<QString> m_classId;
    std::vector<ClassModel> m_classes;
    std::vector<StudentModel> m_pupils;  // the class's, enrolled
    std::vector<ReportCard> m_cards;
    bool m_computing = false;
    int m_term = 0;
    QString m_batchFolder;

    BusyButton* m_compute;
    BusyButton* m_batchButton;
    QLabel* m_progress;
    QWidget* m_computingPane;
    mutable RankingTable* m_ranking = nullptr;
    EmptyState* m_empty;
    ReportBatch* m_batch;
};

}  // namespace tav
