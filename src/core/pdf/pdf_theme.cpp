/*
 * Supplies the look shared by every document: short and current dates, a parser for the school
 * colour, a loader that turns picture files into images, and builders for the badge, heading,
 * signature block, labelled line and cut lines. Each builder returns a fresh widget tree made from
 * the pdf layout primitives, and several scale all their sizes by a local factor k. No state is
 * kept between calls, but signature() reads today's date each time it is built.
 */
#include "core/pdf/pdf_theme.h"

#include "core/pdf/formatters.h"
#include "data/models/school_config_model.h"
#include "platform/pdf/painter.h"

#include <QFile>
#include <QFileInfo>

namespace tav {

using namespace pdf;

QString PdfTheme::dateCourte(const QDate& date) {
    if (!date.isValid()) return {};
    // A width of 2 with '0' fill pads the day and the month; the year is written unpadded.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString PdfTheme::dateCourte(const QDateTime& dateTime) {
    return dateCourte(dateTime.toLocalTime().date());
}

QString PdfTheme::dateDuJour() {
    return Formatters::dateLongue(QDate::currentDate());
}

Color PdfTheme::couleur(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Each digit adds four bits, so more than 16 would overflow 64 bits. "#1A2B3C" reads as
    // 0x1A2B3C, and "FF1A2B3C" also keeps only 1A2B3C in its low 24 bits.
    if (digits.isEmpty() || digits.size() > 16) return accent;
    quint64 value = 0;
    for (const QChar c : digits) {
        // Upper-case digits read through toLower(); any other character, a space included, gives
        // accent.
        const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (d < 0) return accent;
        value = (value << 4) | static_cast<quint64>(d);
    }
    return Color::rgb(static_cast<std::uint32_t>(value & 0xFFFFFF));
}

std::optional<Image> PdfTheme::image(const std::optional<QString>& path) {
    // Each failed check returns nothing; whether the bytes form a picture is decided by
    // Image::fromBytes.
    if (!path || path->isEmpty()) return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return Image::fromBytes(file.readAll());
}

std::optional<Image> PdfTheme::logoEcole(const SchoolConfigModel& config) {
    return image(config.logoImage);
}

WidgetPtr PdfTheme::vignette(const SchoolConfigModel& config, const std::optional<Image>& logo, double side,
                             std::optional<double> initialsSize) {
    // A logo, when given, takes the place of the initials; it is fitted in a square of side×side
    // and centred.
    if (logo) return sized(side, side, picture(*logo, side, side), Alignment::center());
    // The fallback colour comes from config.logo read as text. For side 32, the corner radius is
    // 6.4 and the initials are 11.52 points high unless initialsSize is given.
    return box({.fill = couleur(config.logo),
                .radius = 0.2 * side,
                .width = side,
                .height = side,
                .align = Alignment::center()},
               text(Formatters::initiales(config.name),
                    {.size = initialsSize.value_or(0.36 * side), .bold = true, .color = white}));
}

WidgetPtr PdfTheme::ciseaux(double size, const Color& color) {
    // Two finger rings on the left, two blades crossing towards the right.
    return drawing({size * 1.1, size}, [size, color](Painter& p, Point at, Size) {
        // Every measure is a fraction of size inside a box 1.1×size wide. Ring centres sit ring +
        // lw from the left, so the stroked rings stay inside the box, and both blades end at its
        // right edge.
        const double s = size, ring = 0.16 * s, lw = 0.075 * s;
        const double x = at.x, y = at.y;
        p.circle(x + ring + lw, y + 0.3 * s, ring);
        p.strokePath(color, lw);
        p.circle(x + ring + lw, y + 0.7 * s, ring);
        p.strokePath(color, lw);
        p.moveTo(x + 2 * ring + lw, y + 0.36 * s);
        p.lineTo(x + 1.1 * s, y + 0.62 * s);
        p.strokePath(color, lw);
        p.moveTo(x + 2 * ring + lw, y + 0.64 * s);
        p.lineTo(x + 1.1 * s, y + 0.38 * s);
        p.strokePath(color, lw);
    });
}

WidgetPtr PdfTheme::entete(const Color& color, const std::optional<Image>& logo, const QString& schoolName,
                           const QString& infoLine, const QString& title) {
    // Every size in the heading is scaled by 0.95.
    constexpr double k = 0.95;
    return column({
        row({logo ? sized(30 * k, 30 * k, picture(*logo, 30 * k, 30 * k), Alignment::center()) : nullptr,
             logo ? gap(9 * k) : nullptr,
             expanded(column({text(schoolName.toUpper(), {.size = 10.5 * k, .bold = true, .color = navy}),
                              text(infoLine, {.size = 7 * k, .color = grey})})),
             column({text(title.toUpper(), {.size = 11 * k, .bold = true, .color = color, .letterSpacing = 0.7})},
                    Cross::end)},
            Cross::start),
        gap(6 * k),
        rule(1.4 * k, color),
    });
}

WidgetPtr PdfTheme::signature(const std::optional<Image>& seal, const QString& city, const QString& director,
                              const std::optional<Image>& signatureImage) {
    // The signature block's sizes are scaled by 0.82, apart from the rule's thickness and the 1.5
    // gap below it.
    constexpr double k = 0.82;
    return row({seal ? picture(*seal, std::nullopt, 40 * k, 0.85) : nullptr, spacer(),
                column({text(city + QStringLiteral(", le ") + dateDuJour(), {.size = 7.5 * k, .color = grey}),
                        gap(3 * k), text(QStringLiteral("Le Directeur"), {.size = 8 * k, .bold = true}),
                        signatureImage ? sized(std::nullopt, 28 * k, picture(*signatureImage, std::nullopt, 28 * k),
                                               Alignment::center())
                                       : gap(24 * k),
                        rule(0.6, ruleGrey, 110 * k), gap(1.5), text(director, {.size = 7.5 * k, .color = grey})},
                       Cross::center)},
               Cross::end);
}

WidgetPtr PdfTheme::champ(const QString& label, const QString& value, bool gras) {
    constexpr double k = 0.95;
    // The label column has a fixed width of 92k, so the values of consecutive champ lines start at
    // the same x.
    return padded({0, 1.6 * k, 0, 1.6 * k},
                  row({sized(92 * k, std::nullopt, text(label + QStringLiteral(" :"), {.size = 8 * k, .color = grey})),
                       expanded(text(value, {.size = 9 * k, .bold = gras}))},
                      Cross::start));
}

WidgetPtr PdfTheme::traitDecoupe() {
    // Scissors stand at both ends in light grey, whereas ligneDecoupe has one pair in grey.
    return row({ciseaux(8, lightGrey), gap(5), expanded(rule(0.7, ruleGrey)), gap(5), ciseaux(8, lightGrey)},
               Cross::center);
}

WidgetPtr PdfTheme::ligneDecoupe() {
    return row({ciseaux(9, grey), gap(6), expanded(rule(0.8, ruleGrey))}, Cross::center);
}

}  // namespace tav
