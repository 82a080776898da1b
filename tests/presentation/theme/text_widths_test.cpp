// Widths of texts kept for the program's life: each font keeps its own, whatever the order texts are asked in,
// and what was forgotten to make room is measured again.
#include "presentation/theme/text_widths.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tav::theme {
namespace {

TEST(TextWidths, EachFontKeepsItsOwnWidthsAsItsMetricsGiveThem) {
    QFont small = QGuiApplication::font();
    small.setPixelSize(12);
    QFont large = small;
    large.setPixelSize(22);
    QFont bold = small;
    bold.setWeight(QFont::Bold);
    QFont spaced = small;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QString texts[] = {QStringLiteral("6e A"), QStringLiteral("Terminale scientifique D2"),
                             QStringLiteral("Aïssatou Ndiaye (excusé)"), QString()};
    // Twice over: the second pass reads what the first kept, in a font asked for after another.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QFont& font : {small, large, bold, spaced}) {
            const QFontMetrics metrics(font);
            const TextWidths widths(font);
            for (const QString& text : texts) {
                SCOPED_TRACE(qPrintable(font.key() + QStringLiteral(" / ") + text));
                EXPECT_EQ(widths.advance(text), metrics.horizontalAdvance(text));
                EXPECT_EQ(widths.boundingWidth(text), metrics.boundingRect(text).width());
            }
        }
    }
}

TEST(TextWidths, WidthsForgottenToMakeRoomAreMeasuredAgain) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const TextWidths widths(font);
    const QString first = QStringLiteral("Mamadou Lamine Diallo");
    EXPECT_EQ(widths.advance(first), metrics.horizontalAdvance(first));
    // More names than are kept: a whole school's, one after the other.
    for (int i = 0; i < 20000; ++i) widths.advance(QStringLiteral("Élève n° %1").arg(i));
    EXPECT_EQ(widths.advance(first), metrics.horizontalAdvance(first));
    const QString last = QStringLiteral("Élève n° 19999");
    EXPECT_EQ(widths.advance(last), metrics.horizontalAdvance(last));
}

}  // namespace
}  // namespace tav::theme
