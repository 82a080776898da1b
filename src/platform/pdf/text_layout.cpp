#include "platform/pdf/text_layout.h"

#include "platform/pdf/font_metrics.h"

#include <QList>

namespace tav::pdf {

namespace {

constexpr char kEllipsis = static_cast<char>(0x85);

class Wrapper {
public:
    Wrapper(const TextStyle& style, double maxWidth) : m_style(style), m_maxWidth(maxWidth) {}

    double measure(QByteArrayView bytes) const {
        return FontMetrics::width(m_style.font(), bytes, m_style.size, m_style.letterSpacing);
    }
    bool fits(QByteArrayView bytes) const { return measure(bytes) <= m_maxWidth + 1e-6; }

    void paragraph(const QByteArray& text) {
        QByteArray line;
        qsizetype i = 0;
        const qsizetype n = text.size();
        // Leading spaces of a paragraph are kept: callers use them for indents.
        while (i < n) {
            qsizetype spaceEnd = i;
            while (spaceEnd < n && text[spaceEnd] == ' ') ++spaceEnd;
            qsizetype wordEnd = spaceEnd;
            while (wordEnd < n && text[wordEnd] != ' ') ++wordEnd;
            const QByteArray spaces = text.mid(i, spaceEnd - i);
            const QByteArray word = text.mid(spaceEnd, wordEnd - spaceEnd);
            i = wordEnd;
            QByteArray candidate = line + spaces + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.trimmed().isEmpty()) {
                push(line, true);
                line.clear();
                candidate = word;  // the spaces at the break go with it
            }
            // A word alone that is still too wide is cut between letters.
            // At least one letter goes on each line, even when not even that fits.
            while (candidate.size() > 1 && !fits(candidate)) {
                qsizetype cut = candidate.size() - 1;
                while (cut > 1 && !fits(QByteArrayView(candidate).first(cut))) --cut;
                push(candidate.left(cut), true);
                candidate = candidate.mid(cut);
            }
            line = candidate;
        }
        push(line, false);
    }

    void push(const QByteArray& bytes, bool wrapped) { m_lines.push_back({bytes, measure(bytes), wrapped}); }

    std::vector<TextLine> take() { return std::move(m_lines); }

    TextLine ellipsize(const TextLine& line) const {
        QByteArray bytes = line.bytes;
        while (!bytes.isEmpty() && !fits(bytes + kEllipsis)) bytes.chop(1);
        while (bytes.endsWith(' ')) bytes.chop(1);
        bytes.append(kEllipsis);
        return {bytes, measure(bytes), false};
    }

private:
    const TextStyle& m_style;
    double m_maxWidth;
    std::vector<TextLine> m_lines;
};

}  // namespace

std::vector<TextLine> TextLayout::wrap(const QByteArray& bytes, const TextStyle& style, double maxWidth, int maxLines) {
    Wrapper wrapper(style, maxWidth);
    if (maxLines == 1) {
        // One line: cut inside the words rather than at the last word that fits.
        TextLine line{bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n')), 0, false};
        line.width = wrapper.measure(line.bytes);
        if (line.width > maxWidth + 1e-6 || line.bytes.size() < bytes.size()) line = wrapper.ellipsize(line);
        return {line};
    }
    for (const QByteArray& paragraph : bytes.split('\n')) wrapper.paragraph(paragraph);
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
