#pragma once

#include "presentation/widgets/inputs/choice_row.h"

class QAbstractButton;

namespace tav {

// The tabs across the top of a page, under its title ("Mon compte", "Établissement", "Utilisateurs",
// "Sauvegarde"): each tab is its label above a bottom line. The chosen tab has its label bold in the
// accent colour and its line in the same colour; the others have a grey label of medium weight and no
// visible line. A click chooses a tab; with the keyboard on the row, Left and Right move the choice.
//
//   auto* tabs = new TabRow({QStringLiteral("Mon compte"), QStringLiteral("Établissement")}, this);
//   page->setBarBottom(tabs);
//   connect(tabs, &TabRow::currentChanged, this, [this](int index) { showTab(index); });
//
// currentChanged follows the user's choices only (not setCurrentIndex). Tabs are named "tab_0",
// "tab_1", ...; objectName "tabRow" unless named.
class TabRow : public ChoiceRow {
    Q_OBJECT
public:
    explicit TabRow(const QStringList& labels, QWidget* parent = nullptr);

    QAbstractButton* tab(int index) const { return button(index); }
    // Whether the chosen tab shows where the keyboard is (the application's rule for every ring).
    bool showsFocusMark() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace tav
