/*
 * Turns the named looks of the header into properties, fonts and palettes on widgets. Button
 * variants and the error mark are stored as dynamic properties that the application style sheet
 * matches, so each change is followed by repolish() to make the style read the new value. Text
 * styles map to fonts built from the body font and cached once in a table indexed by the enum.
 * setTextStyle adds the ink or grey colour through the palette, while setTextColour also writes
 * the label's own style sheet. paintCard is for a widget's paint event.
 */
#include "presentation/theme/style_roles.h"

#include "presentation/theme/app_theme.h"
#include "presentation/theme/colors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVariant>

#include <array>

namespace tav::theme {
namespace {

// setVariant and variantOf both use this property name, so a variant that is set reads back the
// same.
const char* const kVariant = "variant";

// The codes' face: the first monospaced one the system has.
QFont monoFont(int pixelSize, QFont::Weight weight) {
    QFont f;
    // The families are tried in order. The Monospace hint steers the fallback when none of them is
    // installed.
    f.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("Courier New")});
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Outlined gives an empty name. variantOf maps any name it does not know, this one included, back
// to Outlined, so the round trip holds for every variant.
const char* variantName(ButtonVariant variant) {
    switch (variant) {
        case ButtonVariant::Primary:
            return "primary";
        case ButtonVariant::Text:
            return "text";
        case ButtonVariant::Danger:
            return "danger";
        case ButtonVariant::Warning:
            return "warning";
        case ButtonVariant::Navy:
            return "navy";
        case ButtonVariant::Outlined:
            break;
    }
    return "";
}

void repolish(QWidget* widget) {
    // A widget not yet polished reads the property when it first is (shown or measured): styling it now
    // would only be done again then.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    // Unpolishing and polishing again makes the style sheet match property selectors such as
    // [variant=...] anew. A plain update() would repaint with the rules chosen before.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

void setVariant(QAbstractButton* button, ButtonVariant variant) {
    if (!button) return;
    button->setProperty(kVariant, QString::fromLatin1(variantName(variant)));
    repolish(button);
}

void setInError(QWidget* field, bool inError) {
    // Returns early when the flag already matches, so repeated calls cost no repolish. A field
    // never marked reads false, so setInError(field, false) on it does nothing.
    if (!field || field->property("error").toBool() == inError) return;
    // Read by the style sheet's [error="true"] rules.
    field->setProperty("error", inError);
    repolish(field);
}

ButtonVariant variantOf(const QAbstractButton* button) {
    // A null button reads as an empty name, and so as Outlined.
    const QString name = button ? button->property(kVariant).toString() : QString();
    if (name == QLatin1String("primary")) return ButtonVariant::Primary;
    if (name == QLatin1String("text")) return ButtonVariant::Text;
    if (name == QLatin1String("danger")) return ButtonVariant::Danger;
    if (name == QLatin1String("warning")) return ButtonVariant::Warning;
    if (name == QLatin1String("navy")) return ButtonVariant::Navy;
    return ButtonVariant::Outlined;
}

QFont font(int pixelSize, QFont::Weight weight) {
    // Starts from the application's body font so its other attributes follow the theme; only size
    // and weight are replaced.
    QFont f = AppTheme::bodyFont();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

namespace {

// There is one case per enumerator. The trailing return covers only a value outside the enum, such
// as a cast integer, and gives Body's 14 px.
QFont styleFont(TextStyle style) {
    switch (style) {
        case TextStyle::Fine:
            return font(11);
        case TextStyle::Caption:
            return font(12);
        case TextStyle::ColumnHeader:
            return font(12, QFont::DemiBold);
        case TextStyle::Initials:
            return font(12, QFont::Bold);
        case TextStyle::Detail:
            return font(13);
        case TextStyle::FieldLabel:
            return font(13, QFont::Medium);
        case TextStyle::Action:
            return font(13, QFont::DemiBold);
        case TextStyle::DetailFigure:
            return font(13, QFont::Bold);
        case TextStyle::Body:
        case TextStyle::Muted:
            return font(14);
        case TextStyle::Name:
            return font(14, QFont::Medium);
        case TextStyle::RowTitle:
            return font(14, QFont::DemiBold);
        case TextStyle::Emphasis:
            return font(14, QFont::Bold);
        case TextStyle::Heading:
            return font(15, QFont::DemiBold);
        case TextStyle::Figure:
            return font(15, QFont::Bold);
        case TextStyle::LargeFigure:
            return font(16, QFont::Bold);
        case TextStyle::EmptyTitle:
            return font(17, QFont::DemiBold);
        case TextStyle::Brand:
            return font(17, QFont::Bold);
        case TextStyle::Title:
            return font(18, QFont::DemiBold);
        case TextStyle::PageTitle:
            return font(21, QFont::DemiBold);
        case TextStyle::MarkInitials:
            return font(22, QFont::Bold);
        case TextStyle::SchoolName:
            return font(24, QFont::Bold);
        case TextStyle::StepTitle:
            return font(26, QFont::Bold);
        case TextStyle::Code:
            return monoFont(13, QFont::Bold);
        case TextStyle::LargeCode:
            return monoFont(30, QFont::Bold);
    }
    return font(14);
}

}  // namespace

QFont font(TextStyle style) {
    // Made once each: a painter asks for its style's font for every cell it draws, and a copy of a made font is
    // only a share of it.
    static const std::array<QFont, kTextStyleCount> made = [] {
        std::array<QFont, kTextStyleCount> fonts;
        // Index i is turned back into the enum, which holds because the enumerators run from 0 to
        // kTextStyleCount - 1 in declaration order, as the header's count assumes.
        for (std::size_t i = 0; i < fonts.size(); ++i) fonts[i] = styleFont(TextStyle(i));
        return fonts;
    }();
    const auto index = std::size_t(style);
    // A value past the table, such as a cast integer, gets 14 px regular instead of reading
    // outside the array.
    return index < made.size() ? made[index] : font(14);
}

void setTextStyle(QLabel* label, TextStyle style) {
    if (!label) return;
    // Four styles are grey and every other one is ink. For example, FieldLabel gets 13 px medium
    // in the muted colour, and RowTitle gets 14 px semi-bold in ink.
    const bool grey = style == TextStyle::Caption || style == TextStyle::ColumnHeader ||
                      style == TextStyle::FieldLabel || style == TextStyle::Muted;
    label->setFont(font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grey ? muted : ink);
    label->setPalette(palette);
}

void setTextColour(QLabel* label, const QColor& colour) {
    if (!label) return;
    // The palette too, so that the colour reads back at once, before the label is next styled.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // The comparison keeps a label whose colour is unchanged from being given its sheet again.
    const QString sheet = QStringLiteral("color: %1;").arg(css(colour));
    if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

void styleTopBar(QWidget* bar) {
    if (!bar) return;
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, surface);
    bar->setPalette(palette);
    // Without auto-fill, the palette's Window colour would not be painted behind the bar.
    bar->setAutoFillBackground(true);
}

void paintCard(QWidget* widget, qreal radius) {
    // A QPainter on a widget works only inside its paint event, which is why the header asks for
    // this to be called from there.
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(surface);
    // The half-pixel inset centres the 1 px pen on pixels, so the border is crisp and stays inside
    // the rect. A 200 × 100 widget is outlined from (0.5, 0.5) to (199.5, 99.5).
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace tav::theme
