#include "platform/pdf/text_layout.h"

#include "platform/pdf/font_metrics.h"

#include <array>

namespace tav::pdf {

namespace {

constexpr char kEllipsis = static_cast<char>(0x85);

// Lines are measured as they grow, from the advances of their bytes: a line is always a
// contiguous run of its paragraph, so nothing is copied or measured twice.
class Wrapper {
public:
    Wrapper(const TextStyle& style, double maxWidth)
        : m_style(style), m_maxWidth(maxWidth), m_advance(FontMetrics::advances(style.font())) {}

    int advance(char c) const { return m_advance[static_cast<unsigned char>(c)]; }
    long units(QByteArrayView bytes) const {
        long u = 0;
        for (const char c : bytes) u += advance(c);
        return u;
    }
    double width(long units, qsizetype count) const {
        if (count <= 0) return 0;
        return units * m_style.size / 1000.0 + m_style.letterSpacing * static_cast<double>(count - 1);
    }
    bool fits(long units, qsizetype count) const { return width(units, count) <= m_maxWidth + 1e-6; }

    void paragraph(QByteArrayView text) {
        const qsizetype n = text.size();
        qsizetype lineStart = 0;  // the line is text[lineStart, i)
        long lineUnits = 0;
        bool lineHasText = false;
        qsizetype i = 0;
        // Leading spaces of a paragraph are kept: callers use them for indents.
        while (i < n) {
            qsizetype spaceEnd = i;
            while (spaceEnd < n && text[spaceEnd] == ' ') ++spaceEnd;
            qsizetype wordEnd = spaceEnd;
            while (wordEnd < n && text[wordEnd] != ' ') ++wordEnd;
            const long spaceUnits = units(text.sliced(i, spaceEnd - i));
            const long wordUnits = units(text.sliced(spaceEnd, wordEnd - spaceEnd));
            const bool hasWord = wordEnd > spaceEnd;

            qsizetype start = lineStart;
            long candidate = lineUnits + spaceUnits + wordUnits;
            if (fits(candidate, wordEnd - start)) {
                lineUnits = candidate;
                lineHasText = lineHasText || hasWord;
                i = wordEnd;
                continue;
            }
            if (!hasWord) break;  // trailing spaces that overflow are dropped
            if (lineHasText) {
                push(text, lineStart, i, lineUnits, true);
                start = spaceEnd;  // the spaces at the break go with it
                candidate = wordUnits;
            }
            // A word alone that is still too wide is cut between letters where it overflows.
            // At least one letter goes on each line, even when not even that fits.
            while (wordEnd - start > 1 && !fits(candidate, wordEnd - start)) {
                qsizetype cut = 0;
                long cutUnits = 0;
                while (cut + 1 < wordEnd - start && fits(cutUnits + advance(text[start + cut]), cut + 1))
                    cutUnits += advance(text[start + cut++]);
                if (cut == 0) cutUnits = advance(text[start + cut++]);
                push(text, start, start + cut, cutUnits, true);
                start += cut;
                candidate -= cutUnits;
            }
            lineStart = start;
            lineUnits = candidate;
            lineHasText = true;
            i = wordEnd;
        }
        push(text, lineStart, i, lineUnits, false);
    }

    void push(QByteArrayView text, qsizetype begin, qsizetype end, long units, bool wrapped) {
        m_lines.push_back({text.sliced(begin, end - begin).toByteArray(), width(units, end - begin), wrapped});
    }

    std::vector<TextLine> take() { return std::move(m_lines); }

    // The longest start of the line that fits with "…" after it.
    TextLine ellipsize(const TextLine& line) const {
        const QByteArray& bytes = line.bytes;
        const int dots = advance(kEllipsis);
        qsizetype keep = 0;
        long kept = 0;
        while (keep < bytes.size() && fits(kept + advance(bytes[keep]) + dots, keep + 2))
            kept += advance(bytes[keep++]);
        while (keep > 0 && bytes[keep - 1] == ' ') kept -= advance(bytes[--keep]);
        QByteArray out = bytes.left(keep);
        out.append(kEllipsis);
        return {out, width(kept + dots, keep + 1), false};
    }

private:
    const TextStyle& m_style;
    double m_maxWidth;
    const std::array<int, 256>& m_advance;
    std::vector<TextLine> m_lines;
};

}  // namespace

std::vector<TextLine> TextLayout::wrap(const QByteArray& bytes, const TextStyle& style, double maxWidth, int maxLines) {
    Wrapper wrapper(style, maxWidth);
    if (maxLines == 1) {
        // One line: cut inside the words rather than at the last word that fits.
        const qsizetype end = bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n');
        TextLine line{bytes.left(end), 0, false};
        line.width = wrapper.width(wrapper.units(line.bytes), line.bytes.size());
        if (line.width > maxWidth + 1e-6 || end < bytes.size()) line = wrapper.ellipsize(line);
        return {line};
    }
    const QByteArrayView all(bytes);
    qsizetype from = 0;
    while (true) {
        const qsizetype nl = all.indexOf('\n', from);
        wrapper.paragraph(all.sliced(from, (nl < 0 ? all.size() : nl) - from));
        if (nl < 0) break;
        from = nl + 1;
    }
    std::vector<TextLine> lines = wrapper.take();
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
        lines.resize(maxLines);
        lines.back() = wrapper.ellipsize(lines.back());
    } else if (maxLines > 0 && !lines.empty() && lines.back().width > maxWidth + 1e-6) {
        lines.back() = wrapper.ellipsize(lines.back());
    }
    return lines;
}

}  // namespace tav::pdf
