#pragma once

#include <QComboBox>
#include <QVariant>

namespace tav {

// A drop-down list of labelled values in the two ways the screens use one. The value it holds (value())
// is kept apart from the entry it shows, so a value that is not among the entries (a teacher who left,
// a deleted class) stays held until the user picks an entry.
//   Fallback::Placeholder  a held value that is not among the entries shows the grey hint
//                          ("Non désigné", "Choisir une classe", "À choisir");
//   Fallback::FirstEntry   it shows the first entry instead (the timetable's menus, the month of a
//                          payment); that entry is only shown: value() stays what it was.
//
//   auto* teacher = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, this);
//   teacher->setPlaceholder(QStringLiteral("Non désigné"));
//   teacher->addEntry(QStringLiteral("Non désigné"), QVariant());          // an empty QVariant is "none"
//   for (const auto& t : teachers) teacher->addEntry(t.fullName(), t.id);
//   teacher->setValue(klass.mainTeacher ? QVariant(*klass.mainTeacher) : QVariant());
//   connect(teacher, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) { m_teacher = id; });
//
// valueChosen follows the user's picks only, never setValue or setEntries. setEntries keeps the held
// value, and given the entries the list already has, changes nothing. objectName "choiceCombo" unless named.
class ChoiceCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Fallback { Placeholder, FirstEntry };
    struct Entry {
        QString label;
        QVariant value;
    };

    explicit ChoiceCombo(Fallback fallback = Fallback::Placeholder, QWidget* parent = nullptr);

    void setPlaceholder(const QString& hint);
    void setEntries(const QList<Entry>& entries);
    void addEntry(const QString& label, const QVariant& value);
    // An entry that is shown greyed and struck through and cannot be picked (a month already paid).
    void setEntryEnabled(int index, bool enabled);

    void setValue(const QVariant& value);
    QVariant value() const { return m_value; }
    // The value of the entry shown (the first entry under FirstEntry when the held value is not listed);
    // an empty QVariant when the hint shows.
    QVariant shownValue() const;
    int indexOfValue(const QVariant& value) const;
    Fallback fallback() const { return m_fallback; }

    // As wide as its longest entry or hint, following its entries as they change.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A wheel turned over a list the user has not chosen (while scrolling a form or a page) scrolls what
    // holds it instead of changing the value under the pointer.
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

signals:
    void valueChosen(const QVariant& value);

private:
    void showValue();
    void forgetSize();
    QSize contentsSize(bool minimum) const;
    bool popupMade() const;

    Fallback m_fallback;
    QVariant m_value;
    mutable QSize m_size;     // sizeHint() for the entries and hint of now; invalid once they change
    mutable QSize m_minimum;  // minimumSizeHint()
};

}  // namespace tav
