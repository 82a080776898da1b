#pragma once

#include "presentation/screens/payments/family_in_arrears.h"
#include "presentation/widgets/lists/row_list_view.h"

#include <QAbstractListModel>
#include <QSet>

#include <vector>

namespace tav {

// The families of the reminder dialog, as a list model: one card per family, its text in roles.
class FamilyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // Qt::DisplayRole: the guardian's full name, or "Tuteur non renseigné".
        PupilLinesRole = Qt::UserRole + 1,  // QStringList: "Name  ·  matricule  ·  class" per pupil
        PhoneRole,                          // QString: the guardian's phone, empty without a number
        AmountRole,                         // QString: "55 000 F"
        ChildrenRole,                       // QString: "2 enfants", empty for one pupil
        SentRole,                           // bool: reminded during this opening of the dialog
        HasNumberRole,                      // bool: a guardian with a phone
    };

    using QAbstractListModel::QAbstractListModel;

    void setFamilies(std::vector<FamilyInArrears> families);
    void setSent(const QSet<QString>& sent);
    const FamilyInArrears& at(int row) const { return m_families.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<FamilyInArrears> m_families;
    QSet<QString> m_sent;
};

// The list of family cards: a white card per family (blue once reminded) with its pupils, what it owes
// and its WhatsApp button, or "Pas de numéro". The button (a click on it, or Enter or Space on the
// current card) asks for the family's reminder (rowActivated). No widget per card.
// objectName "familyList".
class FamilyListView : public RowListView {
    Q_OBJECT
public:
    explicit FamilyListView(QWidget* parent = nullptr);

    // Where a card's button is drawn, in the view's coordinates; empty for a family without a number.
    QRect buttonRect(int row) const;

protected:
    bool activatesAt(int row, const QPoint& at) const override;
    bool canActivate(int row) const override;
};

}  // namespace tav
