/*
 * Caches text widths per font, keyed by the font's key, so each distinct text goes through
 * QFontMetrics once. Each TextWidths finds or creates the shared Table for its font. advance and
 * boundingWidth go through remembered(), which answers from the table's hash or else measures and
 * stores. One count spans all tables: at 16384 stored widths, every table's hashes are emptied
 * together while the tables and their metrics stay.
 */
#include "presentation/theme/text_widths.h"

#include <QFontMetrics>
#include <QHash>

#include <memory>
#include <unordered_map>

namespace tav::theme {

struct TextWidths::Table {
    explicit Table(const QFont& font) : metrics(font) {}
    QFontMetrics metrics;
    QHash<QString, int> advances;
    QHash<QString, int> boundingWidths;
};

namespace {

// The fonts' tables; they live as long as the program, only their widths are forgotten when too many are kept
// (lists of every pupil's name would otherwise keep each name ever shown).
std::unordered_map<QString, std::unique_ptr<TextWidths::Table>>& tables() {
    static std::unordered_map<QString, std::unique_ptr<TextWidths::Table>> all;
    return all;
}

constexpr qsizetype kMostKept = 16384;
qsizetype kept = 0;

int remembered(QHash<QString, int>& widths, const QString& text, int (*measure)(const QFontMetrics&, const QString&),
               const QFontMetrics& metrics) {
    const auto found = widths.constFind(text);
    if (found != widths.cend()) return *found;
    if (kept >= kMostKept) {
        for (auto& [key, table] : tables()) {
            table->advances.clear();
            table->boundingWidths.clear();
        }
        kept = 0;
    }
    const int width = measure(metrics, text);
    widths.insert(text, width);
    ++kept;
    return width;
}

}  // namespace

TextWidths::TextWidths(const QFont& font) {
    // operator[] inserts an empty pointer for a new key, which the next line fills. Fonts with
    // equal keys share one table.
    std::unique_ptr<Table>& table = tables()[font.key()];
    if (!table) table = std::make_unique<Table>(font);
    m_table = table.get();
}

int TextWidths::advance(const QString& text) const {
    return remembered(
        m_table->advances, text,
        [](const QFontMetrics& metrics, const QString& t) { return metrics.horizontalAdvance(t); }, m_table->metrics);
}

int TextWidths::boundingWidth(const QString& text) const {
    return remembered(
        m_table->boundingWidths, text,
        [](const QFontMetrics& metrics, const QString& t) { return metrics.boundingRect(t).width(); },
        m_table->metrics);
}

}  // namespace tav::theme
