#include "presentation/screens/grades/grade_row.h"

#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"

#include <QLabel>
#include <QPainter>

namespace tav {
namespace {

// The average, painted in its own colour: no style sheet to parse again at each mark typed.
class AverageCell : public QWidget {
public:
    explicit AverageCell(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("gradeRowAverage"));
        setFont(theme::font(14, QFont::Bold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    void show(const QString& text, const QColor& colour) {
        if (text == m_text && colour == m_colour) return;
        m_text = text;
        m_colour = colour;
        setFont(theme::font(14, text == QStringLiteral("—") ? QFont::Normal : QFont::Bold));
        update();
    }
    const QString& text() const { return m_text; }
    const QColor& colour() const { return m_colour; }
    QSize sizeHint() const override { return {70, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(m_colour);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
};

}  // namespace

QList<ColumnSpec> GradeRow::columnSpecs() {
    return {{.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
            {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Composition"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Moyenne"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Appréciation"), .width = 130}};
}

GradeRow::GradeRow(const QString& pupilId, const QList<ColumnSpec>& columns, QWidget* parent)
    : ColumnRow(columns, parent),
      m_pupilId(pupilId),
      m_name(new ElidedLabel),
      m_devoir(new GradeField),
      m_composition(new GradeField),
      m_averageCell(new AverageCell),
      m_appreciation(new QLabel) {
    setObjectName(QStringLiteral("gradeRow"));
    m_name->setObjectName(QStringLiteral("gradeRowName"));
    m_name->setFont(theme::font(14));
    m_devoir->setObjectName(QStringLiteral("devoirField"));
    m_composition->setObjectName(QStringLiteral("compositionField"));
    m_appreciation->setObjectName(QStringLiteral("gradeRowAppreciation"));
    m_appreciation->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_appreciation, theme::TextStyle::Muted);
    setCell(0, m_name);
    setCell(1, m_devoir);
    setCell(2, m_composition);
    setCell(3, m_averageCell);
    setCell(4, m_appreciation);
    showMarks(nullptr, nullptr);
}

void GradeRow::setName(const QString& name) {
    if (m_name->text() != name) m_name->setText(name);
}

void GradeRow::showMarks(const GradeModel* devoir, const GradeModel* composition) {
    m_devoir->setValue(devoir ? std::optional(devoir->score) : std::nullopt);
    m_composition->setValue(composition ? std::optional(composition->score) : std::nullopt);
    m_average = MarkRules::pupilAverage(devoir, composition);
    auto* cell = static_cast<AverageCell*>(m_averageCell);
    if (!m_average) {
        cell->show(QStringLiteral("—"), theme::hint);
        m_appreciation->clear();
        return;
    }
    cell->show(MarkRules::twoDecimals(*m_average), *m_average >= 10 ? theme::primary : theme::error);
    const QString appreciation = MarkRules::appreciation(*m_average);
    if (m_appreciation->text() != appreciation) m_appreciation->setText(appreciation);
}

GradeField* GradeRow::field(GradeType type) const {
    return type == GradeType::composition ? m_composition : m_devoir;
}

QString GradeRow::averageText() const {
    return static_cast<AverageCell*>(m_averageCell)->text();
}

QColor GradeRow::averageColour() const {
    return static_cast<AverageCell*>(m_averageCell)->colour();
}

QString GradeRow::appreciation() const {
    return m_appreciation->text();
}

}  // namespace tav

#include "moc_grade_row.cpp"
