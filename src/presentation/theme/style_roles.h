#pragma once

#include <QFont>

class QAbstractButton;
class QLabel;
class QWidget;

// Named looks that screens give to standard widgets, so that a "primary button" or a "page title"
// is the same everywhere.
namespace tav::theme {

// Push-button looks (through the dynamic property `variant`, read by the application style sheet).
enum class ButtonVariant {
    Outlined,  // the default of every QPushButton: white, grey outline, blue text
    Primary,   // filled blue, white text, padding 24 × 12, radius 8
    Text,      // blue text without background or outline, padding 16 × 8
    Danger,    // filled red, white text: the confirm button of a destructive action
    // Filled amber, white text: reminders, "Remplacer", "Enregistrer quand même".
    Warning,
    // Filled navy, white text: a step that cannot be undone ("Appliquer le passage").
    Navy,
};
void setVariant(QAbstractButton* button, ButtonVariant variant);
ButtonVariant variantOf(const QAbstractButton* button);

// A field's outline in the red of errors (line edits, text boxes, combo boxes), until called again with false.
void setInError(QWidget* field, bool inError);

// Text looks for labels (font and colour set on the label itself).
enum class TextStyle {
    Body,        // 14 px, ink
    PageTitle,   // 21 px semi-bold, ink: the title of a top bar
    Title,       // 18 px semi-bold, ink: dialog and card titles
    Heading,     // 15 px semi-bold, ink: section headings
    FieldLabel,  // 13 px medium, grey: the label above a field
    Muted,       // 14 px, grey: secondary text
    Caption,     // 12 px, grey: small notes
    // 12 px semi-bold, grey: the header cells above a table's columns
    ColumnHeader,
};
void setTextStyle(QLabel* label, TextStyle style);

// A text colour that follows the data (a red deficit, a full service): set through the label's own style
// sheet, because a palette set once the application's style sheet has styled the label is put back to
// the earlier one when the label moves to another parent.
void setTextColour(QLabel* label, const QColor& colour);

// The body font at another pixel size and weight.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// A monospaced font (access codes), at a pixel size and weight.
QFont monoFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A top bar: white background without shadow or outline (its title is a PageTitle label, at the start).
void styleTopBar(QWidget* bar);

// Paints the widget as a white card with a thin border and rounded corners, from its paint event.
void paintCard(QWidget* widget, qreal radius = 12);

}  // namespace tav::theme
