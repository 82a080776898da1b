#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;

namespace tav {

// What the rows of exclusive choices share (SegmentedToggle, TabRow): one checkable button per label, exactly
// one chosen. A click chooses; the row is one Tab stop, and while it has the keyboard Left and Right move the choice,
// Home and End to the first and the last (lists::choiceAfter; the buttons themselves take no focus). currentChanged
// follows the user's choices only, not setCurrentIndex.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    int count() const { return int(m_labels.size()); }
    QStringList labels() const { return m_labels; }

signals:
    void currentChanged(int index);

protected:
    ChoiceRow(const QStringList& labels, QWidget* parent);

    // Makes one button per label with `make`, names it `namePrefix` followed by its index, puts it in
    // `layout` and chooses the first.
    using MakeButton = std::function<QAbstractButton*(const QString& label)>;
    void addButtons(QBoxLayout* layout, const QString& namePrefix, const MakeButton& make);
    QAbstractButton* button(int index) const;

    void keyPressEvent(QKeyEvent* event) override;
    // After the choice moved with an arrow key.
    virtual void movedByKey() {}

private:
    void choose(int index);

    QStringList m_labels;
    QButtonGroup* m_group;
    int m_current = 0;
};

}  // namespace tav
