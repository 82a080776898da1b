#pragma once

#include "platform/state/state.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace tav {

class FlowLayout;

// The family of a pupil in the payment details: the guardian's other pupils (of every year and status)
// as pills, blue and ticked when settled, red with what each still owes; and the family's debt when the
// family is behind. Takes no room when the guardian has no other pupil.
// Children: "familyCount", "familyDebt", one "siblingPill" per other pupil. objectName "siblingsBlock".
class SiblingsBlock : public QWidget {
    Q_OBJECT
public:
    SiblingsBlock(state::Container& container, const QString& parentId, const QString& pupilId,
                  QWidget* parent = nullptr);

private:
    void refresh();

    state::Watcher m_watch;
    QString m_parentId;
    QString m_pupilId;
    QLabel* m_count;
    QLabel* m_debt;
    QWidget* m_pills;
    FlowLayout* m_flow;
};

}  // namespace tav
