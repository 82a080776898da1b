#pragma once

#include "platform/state/state.h"
#include "presentation/widgets/labels/initials_badge.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;

namespace tav {

class TitledCard;

// A titled card of the dashboard listing a few recent records, one row each: a round badge, a bold name
// (cut with an ellipsis), a grey line under it and a text at the right end; a small grey text when there
// is none. The rows are painted by one "recentRows" widget (a name cut short shows whole as a tooltip);
// the empty text is "recentEmpty".
class RecentCard : public QWidget {
    Q_OBJECT
public:
    // A person's initials in their tone, or (when an icon is given) an arrow on a pale disc.
    struct Badge {
        QString initials;
        InitialsBadge::Tone tone = InitialsBadge::Tone::Sky;
        QIcon icon;
        QColor background;
    };
    struct Row {
        Badge badge;
        QString title;
        QString subtitle;
        QString trailing;
        QColor trailingColour;
        bool trailingBold = false;
    };

    RecentCard(const QString& title, const QString& emptyText, QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows);
    int rowCount() const;
    // What the rows show, in order.
    const QList<Row>& rows() const;

private:
    class RowList;

    TitledCard* m_card;
    RowList* m_rows;
    QLabel* m_empty;
};

// "Dernières inscriptions": the six pupils enrolled last, with their matricule, class and enrolment day.
class RecentEnrolmentsCard : public RecentCard {
    Q_OBJECT
public:
    explicit RecentEnrolmentsCard(state::Container& container, QWidget* parent = nullptr);

private:
    void refresh();
    state::Watcher m_watch;
};

// "Derniers encaissements": the six latest payments, their pupil, wording and amount.
class RecentPaymentsCard : public RecentCard {
    Q_OBJECT
public:
    explicit RecentPaymentsCard(state::Container& container, QWidget* parent = nullptr);

private:
    void refresh();
    state::Watcher m_watch;
};

// "Derniers salaires versés": the six latest salaries, their payee, month, day and amount.
class RecentSalariesCard : public RecentCard {
    Q_OBJECT
public:
    explicit RecentSalariesCard(state::Container& container, QWidget* parent = nullptr);

private:
    void refresh();
    state::Watcher m_watch;
};

}  // namespace tav
