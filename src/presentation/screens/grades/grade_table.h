#pragma once

#include "data/models/grade_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "platform/state/state.h"
#include "presentation/screens/grades/grade_field.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace tav {

class GradeField;
class GradeList;
class Pill;

// The marks of one class in one subject and term: a header line (the subject in bold, its coefficient,
// the class average at the right end), the grey note on the composition's weight, and one row per
// enrolled pupil of the class with a devoir and a composition field (GradeList). Each field writes its mark as
// soon as it is confirmed (Enter or leaving the field); a blank field deletes it. Only the rows change on a
// refresh of the pupils: a field being typed in keeps its text, cursor and focus.
//
// Children: "gradeTableSubject", "gradeTableCoefficient", "gradeTableClassAverage", "gradeTableNote",
// "gradeTableLoading", "gradeTableError", "gradeTableNoPupils" (these three made when first shown), "gradeList".
// objectName "gradeTable".
class GradeTable : public QWidget {
    Q_OBJECT
public:
    enum class SaveOutcome { Unchanged, Saved, Deleted, Refused, Failed };

    explicit GradeTable(state::Container& container, QWidget* parent = nullptr);
    ~GradeTable() override;

    // Shows a class's subject in a term; the marks are read again only when the subject or the term
    // changes (what was typed for the previous one is written first).
    void show(const QString& classId, const SubjectModel& subject, int term);
    const QString& classId() const { return m_classId; }
    const std::optional<SubjectModel>& subject() const { return m_subject; }
    int term() const { return m_term; }

    // Writes a pupil's mark of one type from a field's text: the save path of every field.
    SaveOutcome saveGrade(const QString& pupilId, GradeType type, const QString& text);
    // Writes every field whose text is not yet stored; a text that cannot be stored is said in a
    // message bar. Runs before the table changes subject or term and before the screen goes.
    void flushPending();

    bool isLoading() const { return m_loading; }
    GradeList* list() const { return m_list; }
    QStringList pupilIds() const;
    std::optional<double> classAverage() const { return m_classAverage; }
    QString classAverageText() const;
    const QHash<QString, GradeModel>& marks(GradeType type) const {
        return type == GradeType::composition ? m_compositions : m_devoirs;
    }

private:
    struct Written {
        SaveOutcome outcome;
        QString error = {};
    };
    // The write of saveGrade, without a word to the user.
    Written write(const QString& pupilId, GradeType type, const QString& text);
    QString pupilName(const QString& pupilId) const;
    void refresh();
    void load();
    // The marks read for the table's subject and term: the rows show them, the spinner goes.
    void takeMarks(const std::vector<GradeModel>& grades);
    // The rows show the pupils and the marks held, and the class average follows.
    void syncRows();
    void showState();
    void addPane(QWidget* pane);
    QWidget* loadingPane();
    QLabel* noteLabel(QLabel*& slot, const QString& name, const QString& text);
    void say(const QString& text);
    QHash<QString, GradeModel>& marksOf(GradeType type) {
        return type == GradeType::composition ? m_compositions : m_devoirs;
    }

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_classId;
    std::optional<SubjectModel> m_subject;
    int m_term = 0;
    std::optional<QString> m_loadedYear;
    int m_loads = 0;  // the marks read so far, so that one change reads them once
    bool m_loading = true;
    std::optional<QString> m_loadError;
    std::vector<StudentModel> m_pupils;
    QHash<QString, GradeModel> m_devoirs;
    QHash<QString, GradeModel> m_compositions;
    std::optional<double> m_classAverage;

    QLabel* m_subjectName;
    Pill* m_coefficient;
    QLabel* m_classAverageLabel;
    QWidget* m_loadingPane = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_noPupils = nullptr;
    GradeFieldLook m_look;
    GradeList* m_list;
};

}  // namespace tav
