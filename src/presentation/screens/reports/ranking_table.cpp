/*
 * Builds the ranking widget: three CaptionValue figures above a DataTableView fed by a RecordTable
 * of Lines keyed by the card's student id. setCards pairs each card with its pupil's full name,
 * replaces all records at once and recomputes the figures from the cards alone. The table's button
 * column turns a click into printRequested with that row's card. figure reads any of the three
 * figures back by object name.
 */
#include "presentation/screens/reports/ranking_table.h"

#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QHBoxLayout>
#include <QHash>
#include <QVBoxLayout>

namespace tav {

// The three figures start with no value until setCards fills them; the model and the table are
// children, so they go with the widget.
RankingTable::RankingTable(QWidget* parent)
    : QWidget(parent),
      m_ranked(new CaptionValue(QStringLiteral("Élèves classés"), {}, this)),
      m_passing(new CaptionValue(QStringLiteral("Moyenne ≥ 10"), {}, this)),
      m_average(new CaptionValue(QStringLiteral("Moyenne de classe"), {}, this)),
      m_model(new RecordTable<Line>([](const Line& line) { return line.card.studentId; }, this)),
      m_table(new DataTableView(this)) {
    setObjectName(QStringLiteral("ranking"));
    m_ranked->setObjectName(QStringLiteral("rankedCount"));
    m_passing->setObjectName(QStringLiteral("passingCount"));
    m_average->setObjectName(QStringLiteral("classAverage"));

    // The columns are taken from listColumns in its order, so indices 0 to 5 here must follow that
    // list: rank, pupil, average, mention, subject count, print button.
    const QList<ListColumn> columns = listColumns();
    m_model->addColumn(columns[0], [](const Line& line, int role) -> QVariant {
        if (role != table::PillRole) return {};
        // A card without a rank shows 0 on a grey badge; only rank 1 gets the orange one.
        const qint64 rank = line.card.rank.value_or(0);
        return table::pill(QString::number(rank), rank == 1 ? Pill::Tone::Orange : Pill::Tone::Grey);
    });
    m_model->addTextColumn(columns[1], [](const Line& line) { return line.pupilName; });
    m_model->addColumn(columns[2], [](const Line& line, int role) -> QVariant {
        // The text comes from MarkRules::twoDecimals followed by " / 20"; the colour follows the
        // card's isPassing rather than a threshold tested here.
        const double average = line.card.generalAverage();
        if (role == Qt::DisplayRole) return MarkRules::twoDecimals(average) + QStringLiteral(" / 20");
        if (role == Qt::FontRole) return theme::font(theme::TextStyle::Emphasis);
        if (role == Qt::ForegroundRole) return line.card.isPassing() ? theme::primary : theme::error;
        return {};
    });
    m_model->addTextColumn(columns[3], [](const Line& line) { return line.card.mention(); });
    // The subject count is the number of entries in the card's averages.
    m_model->addTextColumn(columns[4], [](const Line& line) { return QString::number(line.card.averages.size()); });
    // The print icon, drawn once: cells are asked for it at every paint.
    m_model->addColumn(columns[5],
                       [print = theme::icon(u"report-card", theme::primary, 20)](const Line&, int role) -> QVariant {
                           if (role != table::ButtonRole) return {};
                           return table::button(print, QStringLiteral("Imprimer ce bulletin"));
                       });

    m_table->setObjectName(QStringLiteral("rankingTable"));
    m_table->setUniformRowHeight(48);
    m_table->setRecordModel(m_model);
    m_table->setFitToContents(true);
    // The row given is a model row; print is the only button column, so the column argument is
    // ignored.
    connect(m_table, &DataTableView::buttonClicked, this,
            [this](int row, int) { emit printRequested(m_model->at(row).card); });

    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(4, 0, 4, 0);
    figures->setSpacing(48);
    figures->addWidget(m_ranked);
    figures->addWidget(m_passing);
    figures->addWidget(m_average);
    figures->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addLayout(figures);
    layout->addWidget(m_table);
    layout->addStretch(1);
}

// Static, so the columns can be read without building a widget; the pupil column takes the
// remaining width, never under 160.
QList<ListColumn> RankingTable::listColumns() {
    return {{.header = QStringLiteral("Rang"), .width = 54},
            {.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
            {.header = QStringLiteral("Moyenne"), .width = 110},
            {.header = QStringLiteral("Mention"), .width = 150},
            {.header = QStringLiteral("Matières"), .width = 100, .align = Qt::AlignCenter},
            {.header = QString(), .width = 60, .align = Qt::AlignCenter}};
}

void RankingTable::setCards(const std::vector<ReportCard>& cards, const std::vector<StudentModel>& pupils) {
    // Names are looked up by id: a card whose pupil is missing from pupils keeps its row, with an
    // empty name.
    QHash<QString, QString> names;
    for (const StudentModel& p : pupils) names.insert(p.id, p.fullName());
    std::vector<Line> lines;
    lines.reserve(cards.size());
    int passing = 0;
    for (const ReportCard& card : cards) {
        lines.push_back({card, names.value(card.studentId)});
        if (card.isPassing()) ++passing;
    }
    // The records are replaced as a whole, in the order of cards.
    m_model->setRecords(std::move(lines));
    // For example, 30 cards of which 22 pass show 30 and 22.
    m_ranked->setValue(QString::number(cards.size()));
    m_passing->setValue(QString::number(passing));
    // The class average is read from the first card only; with no cards, or none on that card, a
    // dash is shown.
    const bool average = !cards.empty() && cards.front().classAverage;
    m_average->setValue(average ? MarkRules::twoDecimals(*cards.front().classAverage) + QStringLiteral(" / 20")
                                : QStringLiteral("—"));
}

QString RankingTable::figure(const QString& name) const {
    // The search covers all descendants by object name, such as "rankedCount"; an unknown name
    // gives an empty string.
    const auto* value = findChild<CaptionValue*>(name);
    return value ? value->value() : QString();
}

}  // namespace tav

#include "moc_ranking_table.cpp"
