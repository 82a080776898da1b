#pragma once

#include "data/models/parent_model.h"
#include "presentation/widgets/lists/row_list_view.h"

#include <optional>
#include <vector>

namespace tav {

class GuardianListModel;

// The guardians found by the wizard's search, one card each: the name and, in grey, "Père  •  77…".
// The chosen guardian's card is pale blue with a blue border and a tick; the others light grey with a
// person. A click (or Enter or Space on the current card) picks a guardian; picking it again keeps it.
// Model/view: a school's 1,500 guardians cost only the cards on screen. objectName "guardianList".
class GuardianList : public RowListView {
    Q_OBJECT

public:
    explicit GuardianList(QWidget* parent = nullptr);

    void setGuardians(std::vector<ParentModel> guardians);
    const std::vector<ParentModel>& guardians() const;
    // The id of the card drawn as chosen (none: no card).
    void setChosenId(const std::optional<QString>& id);
    // The second line of a card: the relationship, two spaces, "•", two spaces, the phone.
    static QString detailLine(const ParentModel& guardian);

    QSize sizeHint() const override;

signals:
    void picked(const tav::ParentModel& guardian);

private:
    GuardianListModel* m_model;
};

}  // namespace tav
