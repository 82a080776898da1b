#pragma once

#include <QLineEdit>
#include <QPixmap>

#include <optional>

namespace tav {

// One mark cell of the marks table: centred, "—" while empty, only digits, "." and "," can be typed.
// It asks for a save (submitted) when the user presses Enter, and when it loses the focus with a text
// that says something else than the stored mark. Enter, Down and Up also ask to move to the same cell
// of the next or previous pupil, so that a column is typed from the keyboard alone (Enter stays on a
// mark that was refused or could not be written).
//
// The text follows the stored mark only when that mark changes (or after a save), so a refresh of the
// table never touches what is being typed. A refused text outlines the field in red until it holds a mark
// that can be written or the stored one again: the refusal shows even while its message waits behind
// another bar; Escape puts the stored mark back. objectName "gradeField" unless named.
class GradeField : public QLineEdit {
    Q_OBJECT
public:
    explicit GradeField(QWidget* parent = nullptr);

    // The stored score; the text becomes its text only when it differs from the one held.
    void setValue(const std::optional<double>& score);
    // The stored score, and its text whatever was typed (after a save).
    void showSaved(const std::optional<double>& score);
    std::optional<double> value() const { return m_value; }
    // Whether the text asks for something else than the stored mark.
    bool isDirty() const;
    // The text was refused: losing the focus with that same text does not ask again, and the field shows red.
    void markRefused();
    bool isRefused() const { return m_refused.has_value(); }

    QSize sizeHint() const override;

signals:
    void submitted(const QString& text);
    void moveRequested(int rows);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::optional<double> m_value;
    std::optional<QString> m_refused;
};

// Pictures of a mark field as it shows a text, for the rows that paint their marks until they need
// fields: one field, never shown ("gradeFieldLook"), drawn once per text. The pictures depend on the
// theme alone (set once at start), so every table shares them.
class GradeFieldLook {
public:
    explicit GradeFieldLook(QWidget* parent);

    // The size of a mark field, as the layout gives it.
    QSize size() const;
    QPixmap picture(const QString& text);

private:
    GradeField* m_field;
    mutable QSize m_size;
};

}  // namespace tav
