#pragma once

#include "data/models/promotion_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/screens/promotion/promotion_list.h"
#include "presentation/widgets/inputs/choice_combo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tav {

class BusyButton;
class ChoiceCombo;
class InfoStrip;
class PageScaffold;
class Spinner;

// The "Fin d'année" section. For one class of the year it shows each enrolled pupil's three term
// averages and annual average, proposes a decision from the annual average (admis from 10), lets the
// class council choose another one (a derogation, which must be motivated) and the receiving class, saves
// the decisions, and applies the stored ones: the pupils move into their receiving class and the next
// academic year, or leave the school. The director and the teachers save; only the director applies.
//
// A class (its pupils, their stored decisions and their marks) is read on workers while the spinner turns;
// its rows are painted (PromotionList), so that the window answers within a frame even for a class of a
// thousand pupils and more.
//
// Children: "promotionClass", "promotionRecompute", "promotionSave", "promotionApply", "promotionInfo",
// "promotionList", "promotionSpinner", "promotionNoPupil", "promotionLoadError", "promotionNoClass".
// objectName "promotionScreen".
class PromotionScreen : public QWidget {
    Q_OBJECT
public:
    explicit PromotionScreen(state::Container& container, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool hasUnsavedChanges() const { return m_unsaved; }
    PromotionList* list() const { return m_list; }

private:
    void refresh();
    void load(std::function<void()> then = {});
    void startLoad(const QString& year, std::function<void()> then);
    struct ClassRead;
    void takeRead();
    void endLoad();
    void failLoad(const QString& message);
    void clearLoad();
    PromotionLine lineOf(const StudentModel& pupil) const;
    // The pupil's decision, target or reason changed on screen.
    void changed(const QString& studentId);
    void saveDecisions();
    void applyPassage();
    void carryOut(const std::vector<PromotionModel>& pending, const QString& nextYear);
    void showFailures(const QList<PromotionFailure>& failures, const std::vector<StudentModel>& pupils);
    bool stillShown() const;
    bool mayDecide() const;
    bool isDirector() const;
    PromotionDecision decisionOf(const QString& studentId) const;

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_classId;
    std::optional<UserRole> m_role;
    bool m_loading = false;
    bool m_unsaved = false;
    // Pupils whose decision is only proposed, not stored yet: saving them is always offered, so that a
    // class whose proposals are all accepted can be saved (and then applied) as it stands.
    int m_unstored = 0;
    bool m_applying = false;
    std::optional<QString> m_loadError;

    // What the last load found: the class's enrolled pupils in name order, and pupil by pupil.
    std::vector<StudentModel> m_pupils;
    QStringList m_order;
    QHash<QString, AnnualResult> m_results;
    QHash<QString, PromotionDecision> m_decisions;
    QHash<QString, QString> m_reasons;
    QHash<QString, std::optional<QString>> m_targets;

    // The load under way.
    quint64 m_generation = 0;
    bool m_pupilsRead = false;
    QHash<QString, PromotionModel> m_stored;
    std::optional<QHash<QString, AnnualResult>> m_marks;
    std::function<void()> m_afterLoad;

    QStackedWidget* m_pages;
    PageScaffold* m_page;
    ChoiceCombo* m_classChoice;
    QPushButton* m_recompute;
    BusyButton* m_save;
    BusyButton* m_apply;
    InfoStrip* m_info;
    PromotionList* m_list;
    Spinner* m_spinner;
    QLabel* m_noPupil;
    QLabel* m_loadErrorText;
};

}  // namespace tav
