#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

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
class TabRow : public QWidget {
    Q_OBJECT
public:
    explicit TabRow(const QStringList& labels, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    int count() const { return int(m_labels.size()); }
    QStringList labels() const { return m_labels; }
    QAbstractButton* tab(int index) const;
    // Whether the chosen tab shows where the keyboard is (the row was reached with Tab or moved with
    // the arrows).
    bool showsFocusMark() const { return hasFocus() && m_keyboardFocus; }

signals:
    void currentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void choose(int index);

    QStringList m_labels;
    QButtonGroup* m_group;
    int m_current = 0;
    bool m_keyboardFocus = false;
};

}  // namespace tav
