#include "presentation/screens/settings/info_lines.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QGridLayout>
#include <QLabel>

namespace tav {
namespace {

constexpr int kLabelColumn = 170;

}  // namespace

InfoLines::InfoLines(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)), m_labelWidth(kLabelColumn) {
    setObjectName(QStringLiteral("infoLines"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnMinimumWidth(0, m_labelWidth);
    m_grid->setColumnStretch(1, 1);
}

void InfoLines::setLines(const QList<Line>& lines) {
    if (lines == m_lines) return;
    m_lines = lines;
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int row = 0; row < lines.size(); ++row) {
        auto* label = new QLabel(lines[row].first, this);
        label->setTextFormat(Qt::PlainText);
        theme::setTextStyle(label, theme::TextStyle::Muted);
        label->setFixedWidth(m_labelWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value = new QLabel(lines[row].second, this);
        value->setObjectName(QStringLiteral("infoValue_%1").arg(row));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setFont(theme::font(14, QFont::DemiBold));
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, theme::ink);
        value->setPalette(palette);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_grid->addWidget(label, row, 0, Qt::AlignTop);
        m_grid->addWidget(value, row, 1, Qt::AlignTop);
    }
}

void InfoLines::setLabelWidth(int width) {
    m_labelWidth = width;
    m_grid->setColumnMinimumWidth(0, width);
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (QLayoutItem* item = m_grid->itemAtPosition(row, 0); item && item->widget())
            item->widget()->setFixedWidth(width);
}

QString InfoLines::value(const QString& label) const {
    for (const Line& line : m_lines)
        if (line.first == label) return line.second;
    return {};
}

bool InfoLines::hasLine(const QString& label) const {
    for (const Line& line : m_lines)
        if (line.first == label) return true;
    return false;
}

}  // namespace tav

#include "moc_info_lines.cpp"
