#pragma once

#include "platform/pdf/widgets.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

struct SchoolConfigModel;

// The look every document shares: palette, short dates, the school's colour and badge, the
// picture loader, and the blocks of the official documents (heading, signature, labelled
// line, cut line).
class PdfTheme {
public:
    static constexpr pdf::Color navy = pdf::Color::rgb(0x012259);
    static constexpr pdf::Color accent = pdf::Color::rgb(0x0069C7);
    static constexpr pdf::Color grey = pdf::Color::rgb(0x5A6982);
    static constexpr pdf::Color ruleGrey = pdf::Color::rgb(0xDDE3EC);
    static constexpr pdf::Color paleBlue = pdf::Color::rgb(0xE3F0FC);
    static constexpr pdf::Color paleAmber = pdf::Color::rgb(0xFDF0DC);
    static constexpr pdf::Color zebra = pdf::Color::rgb(0xF5F7FA);
    static constexpr pdf::Color lightGrey = pdf::Color::rgb(0x8A97AC);
    static constexpr pdf::Color white = pdf::kWhite;
    static constexpr pdf::Color red = pdf::Color::rgb(0xB3261E);
    static constexpr pdf::Color amber = pdf::Color::rgb(0xA05A00);
    static constexpr pdf::Color blue = pdf::Color::rgb(0x185FA5);

    // "05/02/2024". Empty when invalid.
    static QString dateCourte(const QDate& date);
    static QString dateCourte(const QDateTime& dateTime);
    // Today's long French date.
    static QString dateDuJour();

    // The school colour: every "#" removed, the rest read as hexadecimal, its low 24 bits as
    // red, green and blue; accent when it does not read.
    static pdf::Color couleur(const QString& text);

    // A picture file chosen by the user; nothing (silently) when the path is absent or empty,
    // the file is missing or unreadable, or its bytes are no picture.
    static std::optional<pdf::Image> image(const std::optional<QString>& path);
    static std::optional<pdf::Image> logoEcole(const SchoolConfigModel& config);

    // The school badge of side s: the logo fitted in the square, else the initials in white
    // bold (0.36 s unless a size is given) on the school colour with corners of radius 0.2 s.
    static pdf::WidgetPtr vignette(const SchoolConfigModel& config, const std::optional<pdf::Image>& logo, double side,
                                   std::optional<double> initialsSize = std::nullopt);

    // The scissors mark that cut lines start with, drawn (Helvetica has no such glyph).
    static pdf::WidgetPtr ciseaux(double size, const pdf::Color& color);

    // Blocks of the official documents.
    static pdf::WidgetPtr entete(const pdf::Color& color, const std::optional<pdf::Image>& logo,
                                 const QString& schoolName, const QString& infoLine, const QString& title);
    static pdf::WidgetPtr signature(const std::optional<pdf::Image>& seal, const QString& city, const QString& director,
                                    const std::optional<pdf::Image>& signatureImage);
    static pdf::WidgetPtr champ(const QString& label, const QString& value, bool gras = false);
    static pdf::WidgetPtr traitDecoupe();
    // The cut line between the two copies of a receipt or an access sheet: grey scissors, then a
    // line over the rest of the width.
    static pdf::WidgetPtr ligneDecoupe();
};

}  // namespace tav
