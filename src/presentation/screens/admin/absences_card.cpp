#include "presentation/screens/admin/absences_card.h"

#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/shown_value.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/theme/text_widths.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {

// The chips laid out in rows as a flow layout would, 8 pixels apart, each painted as a Pill paints itself.
class AbsencesCard::ChipCloud : public QWidget {
public:
    ChipCloud() {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setChips(QList<Chip> chips) {
        // Each text measured once in the program's life: the day read again, or the dashboard made again,
        // brings the same hundreds of names.
        const theme::TextWidths measured(Pill::textFont());
        QList<int> widths;
        widths.reserve(chips.size());
        for (const Chip& chip : chips) widths.append(Pill::widthFor(measured, chip.text, false));
        m_chips = std::move(chips);
        m_widths = std::move(widths);
        updateGeometry();
        update();
    }
    const QList<Chip>& chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, nullptr); }
    QSize sizeHint() const override {
        const int width = std::max(this->width(), 200);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 200))}; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        arrange(width(), &painter, event->rect());
    }

private:
    static constexpr int kSpacing = 8;

    // The height the chips take in `width`, painting those within `exposed` when a painter is given (a
    // large school's hundreds of absent pupils are not all drawn when only a few rows are in view).
    int arrange(int width, QPainter* painter, const QRect& exposed = {}) const {
        if (m_chips.isEmpty()) return 0;
        int x = 0;
        int y = 0;
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            const int w = std::min(m_widths[i], std::max(width, 1));
            if (x > 0 && x + w > width) {
                x = 0;
                y += Pill::kHeight + kSpacing;
            }
            const QRect chip(x, y, w, Pill::kHeight);
            if (painter && chip.intersects(exposed)) Pill::paint(*painter, chip, m_chips[i].text, m_chips[i].look);
            x += w + kSpacing;
        }
        return y + Pill::kHeight;
    }

    QList<Chip> m_chips;
    QList<int> m_widths;
};

AbsencesCard::AbsencesCard(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this, [this] { refresh(); }), m_count(new QLabel), m_chips(new ChipCloud) {
    setObjectName(QStringLiteral("absencesCard"));
    m_count->setObjectName(QStringLiteral("absenceCount"));
    m_chips->setObjectName(QStringLiteral("absenceChips"));
    m_count->setFont(theme::font(theme::TextStyle::Figure));
    QPalette red = m_count->palette();
    red.setColor(QPalette::WindowText, theme::error);
    m_count->setPalette(red);
    auto* card = new TitledCard(QStringLiteral("Absences du jour"));
    card->setTrailing(m_count);
    card->content()->addWidget(m_chips);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    refresh();
}

void AbsencesCard::refresh() {
    const std::vector<DayAbsence>& records = shownRef(m_watch.watch(todayAbsencesProvider));
    setVisible(!records.empty());
    m_count->setText(QString::number(records.size()));
    if (records.empty()) {
        m_chips->setChips({});
        return;
    }

    // Names from the year's pupils, whatever the pupils screen is filtering on; only the absent ones are read.
    const auto absentees = shownOr(m_watch.watch(todayAbsenteesProvider), QHash<QString, QString>{});
    const Pill::Look red = Pill::look(Pill::Tone::Red);
    const Pill::Look blue = Pill::look(Pill::Tone::Blue);
    QList<Chip> chips;
    chips.reserve(qsizetype(records.size()));
    for (const DayAbsence& record : records) {
        const QString name = absentees.value(record.studentId, QStringLiteral("—"));
        if (record.status == AttendanceStatus::excuse)
            chips.append({name + QStringLiteral(" (excusé)"), blue});
        else
            chips.append({name, red});
    }
    m_chips->setChips(std::move(chips));
}

const QList<AbsencesCard::Chip>& AbsencesCard::chips() const {
    return m_chips->chips();
}

}  // namespace tav

#include "moc_absences_card.cpp"
