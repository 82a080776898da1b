// The painter's back end for paper: text in a face of Helvetica's widths, placed by the layout's own measures.
#include "platform/pdf/device_painter.h"
#include "platform/pdf/document.h"
#include "platform/pdf/font_metrics.h"
#include "platform/pdf/widgets.h"
#include "platform/pdf/win_ansi.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include <set>

namespace tav::pdf {
namespace {

// Every character Helvetica draws in WinAnsi is as wide in the face that stands for it, so that each glyph fills
// the room the layout gives it. Five signs that Arial drew otherwise (¯ ± µ · ÷) are placed at Helvetica's
// advances all the same.
TEST(DevicePainter, TheFaceHasHelveticasWidths) {
    const std::set<int> drawnOtherwise = {0xAF, 0xB1, 0xB5, 0xB7, 0xF7};
    for (const bool bold : {false, true}) {
        const QRawFont face = QRawFont::fromFont(DevicePainter::face(bold));
        ASSERT_TRUE(face.isValid());
        const Font font = bold ? Font::helveticaBold : Font::helvetica;
        for (int byte = 0x20; byte < 0x100; ++byte) {
            const char32_t u = decodeWinAnsi(static_cast<unsigned char>(byte));
            // The bytes Windows-1252 leaves unassigned are never written.
            if (u == '?' && byte != '?') continue;
            // The delete character and the soft hyphen show nothing.
            if (byte == 0x7F || byte == 0xAD || drawnOtherwise.count(byte)) continue;
            const QList<quint32> glyph = face.glyphIndexesForString(QString::fromUcs4(&u, 1));
            ASSERT_EQ(glyph.size(), 1);
            EXPECT_NE(glyph[0], 0u) << "no glyph for U+" << std::hex << int(u);
            const double advance = face.advancesForGlyphIndexes(glyph).at(0).x();
            EXPECT_NEAR(advance, FontMetrics::advance(font, static_cast<unsigned char>(byte)), 1.0)
                << (bold ? "bold " : "") << "U+" << std::hex << int(u);
        }
    }
}

// The width of the ink of a run of text drawn on a picture at 10 pixels a point, from its first dark column to
// its last.
int inkWidth(const QByteArray& winAnsi, const TextStyle& style, double wordSpacing = 0) {
    Document doc;
    doc.addPage(PageFormat{60, 20, Insets::all(2)}, drawing({56, 16}, [&](Painter& p, Point at, Size) {
                    p.text(at.x, at.y + 12, winAnsi, style, wordSpacing);
                }));
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(doc.pages(), 0, painter, QRectF(0, 0, 600, 200));
    painter.end();
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first;
}

// Each glyph stands where Helvetica's advances put it, and letter and word spacing are the layout's: a run ends on
// paper where it ends in the file.
TEST(DevicePainter, GlyphsStandAtTheLayoutsAdvances) {
    const TextStyle plain{.size = 8};
    const int one = inkWidth("I", plain);
    const double advance = FontMetrics::advance(Font::helvetica, 'I') * 8 / 1000.0;
    EXPECT_NEAR(inkWidth("IIII", plain) - one, 3 * advance * 10, 1.5);
    EXPECT_NEAR(inkWidth("IIII", {.size = 8, .letterSpacing = 2}) - one, 3 * (advance + 2) * 10, 1.5);
    const double space = FontMetrics::advance(Font::helvetica, ' ') * 8 / 1000.0;
    EXPECT_NEAR(inkWidth("I I", plain, 5) - one, (advance + space + 5) * 10, 1.5);
}

}  // namespace
}  // namespace tav::pdf
