#pragma once

#include <QFont>

#include <cstddef>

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

// The application's text styles, by name: each is the body face at one pixel size and weight (the two codes, a
// monospaced face), and for a label a colour too (ink unless said). Whatever sets or paints a text takes its font from
// here: font(TextStyle) for a painter or a widget's font, setTextStyle() for a label.
enum class TextStyle {
    Fine,          // 11 px: the smallest print (a lesson's lines in the week, the footer's credit)
    Caption,       // 12 px, grey: small notes, a row's grey second line, a chart's labels
    ColumnHeader,  // 12 px semi-bold, grey: the heading of a table's column or of a day, a pill's text
    Initials,      // 12 px bold: initials in a small mark
    Detail,        // 13 px: a card's or row's lines under its name
    FieldLabel,    // 13 px medium, grey: the label above a field, a figure's caption
    Action,        // 13 px semi-bold: a small button's or chip's label, a small figure in a row
    DetailFigure,  // 13 px bold: an amount at the end of a row of lines
    Body,          // 14 px, ink
    Muted,         // 14 px, grey: secondary text
    Name,          // 14 px medium: a name in a list, a tab not chosen
    RowTitle,      // 14 px semi-bold: the name heading a row or a card, a value shown strong
    Emphasis,      // 14 px bold: an amount in a row, a chosen tab
    Heading,       // 15 px semi-bold: section headings, a card's title
    Figure,        // 15 px bold: a figure in a card
    LargeFigure,   // 16 px bold: a caption's value, the headline of a card
    EmptyTitle,    // 17 px semi-bold: what an empty list says first
    Brand,         // 17 px bold: the product's name
    Title,         // 18 px semi-bold: dialog and card titles
    PageTitle,     // 21 px semi-bold: the title of a top bar
    MarkInitials,  // 22 px bold: the school's initials in the dashboard's mark
    SchoolName,    // 24 px bold: the school's name on the dashboard
    StepTitle,     // 26 px bold: the title of a step of the setup wizard
    Code,          // 13 px bold, monospaced: an access code in a chip
    LargeCode,     // 30 px bold, monospaced: an access code shown to be copied
};
inline constexpr std::size_t kTextStyleCount = std::size_t(TextStyle::LargeCode) + 1;
// The font of a style.
QFont font(TextStyle style);
// Sets the style's font and colour on the label itself.
void setTextStyle(QLabel* label, TextStyle style);

// A text colour that follows the data (a red deficit, a full service): set through the label's own style
// sheet, because a palette set once the application's style sheet has styled the label is put back to
// the earlier one when the label moves to another parent.
void setTextColour(QLabel* label, const QColor& colour);

// The body font at a pixel size and weight computed to fit a box (a figure shrunk to its card, initials to their
// badge); a text of a role takes its style's font instead.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// A top bar: white background without shadow or outline (its title is a PageTitle label, at the start).
void styleTopBar(QWidget* bar);

// Paints the widget as a white card with a thin border and rounded corners, from its paint event.
void paintCard(QWidget* widget, qreal radius = 12);

}  // namespace tav::theme
