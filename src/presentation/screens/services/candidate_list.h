#pragma once

#include "data/models/student_model.h"
#include "presentation/widgets/lists/row_list_view.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

#include <vector>

namespace tav {

// The pupils the subscription dialog offers: the year's enrolled pupils whose name or matricule holds the
// search text, each ticked when chosen, and already subscribed pupils ticked, greyed and fixed. The
// choice is kept in the order of ticking and survives a new search. A model, so 2,000 pupils filter as
// one types.
class CandidateModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { MatriculeRole = Qt::UserRole + 1, AlreadyRole, IdRole };

    explicit CandidateModel(QObject* parent = nullptr);

    // The year's pupils (any status: only "inscrit" ones are offered), the pupils holding a running
    // subscription, and the search text.
    void setPupils(const std::vector<StudentModel>& pupils);
    void setAlreadySubscribed(const QSet<QString>& ids);
    void setSearch(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Ticks or unticks a candidate; an already subscribed pupil cannot change. False when nothing changed.
    bool toggle(int row);
    bool toggleId(const QString& id);
    int rowOf(const QString& id) const;
    const QStringList& selected() const { return m_selected; }
    QStringList shownIds() const;

signals:
    void selectionChanged();

private:
    struct Candidate {
        QString id;
        QString name;
        QString matricule;
        bool operator==(const Candidate&) const = default;
    };
    void rebuild();

    std::vector<Candidate> m_all;
    std::vector<int> m_shown;  // indexes into m_all
    QSet<QString> m_already;
    QStringList m_selected;
    QString m_search;
};

// The list of candidates: a check box, the name, and under it the matricule in grey or "Déjà inscrit" in
// blue. A click on a row, or Space on the current one, ticks it (Enter belongs to the form, as on a check box);
// "Aucun élève" when the search finds nobody. objectName "candidateList".
class CandidateList : public RowListView {
    Q_OBJECT
public:
    explicit CandidateList(CandidateModel* model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CandidateModel* m_model;
};

}  // namespace tav
