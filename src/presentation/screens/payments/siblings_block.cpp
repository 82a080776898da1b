/*
 * Shows, under a pupil's payment details, the other pupils of the same guardian and the family's
 * outstanding debt. The constructor lays out a header (title, pupil count, debt) above a flow of
 * pills and then calls refresh once. After that the watcher calls refresh whenever anything
 * refresh read through it changes. Each refresh reads the siblings, the family balance and each
 * sibling's balance again, and rebuilds every pill from scratch.
 */
#include "presentation/screens/payments/siblings_block.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {

// The watcher's callback only runs refresh when something refresh watched changes; the explicit
// refresh at the end of the body makes the first reading, which is also what registers those
// watches.
SiblingsBlock::SiblingsBlock(state::Container& container, const QString& parentId, const QString& pupilId,
                             QWidget* parent)
    : QWidget(parent),
      m_watch(container, this, [this] { refresh(); }),
      m_parentId(parentId),
      m_pupilId(pupilId),
      m_count(new QLabel),
      m_debt(new QLabel),
      m_pills(new QWidget),
      m_flow(new FlowLayout(m_pills, 6, 6)) {
    setObjectName(QStringLiteral("siblingsBlock"));
    m_count->setObjectName(QStringLiteral("familyCount"));
    m_debt->setObjectName(QStringLiteral("familyDebt"));
    auto* title = new QLabel(QStringLiteral("Famille"));
    theme::setTextStyle(title, theme::TextStyle::Heading);
    theme::setTextStyle(m_count, theme::TextStyle::Muted);
    m_debt->setFont(theme::font(theme::TextStyle::Action));
    // The family debt is the only figure in the error colour, so a family that is behind stands
    // out beside the muted count.
    m_debt->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    // Plain text keeps a name or amount containing markup from being drawn as rich text.
    for (QLabel* label : {title, m_count, m_debt}) label->setTextFormat(Qt::PlainText);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    header->addWidget(title);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_debt);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(m_pills);
    refresh();
}

void SiblingsBlock::refresh() {
    const auto& siblings = m_watch.watch(siblingsProvider(m_parentId));
    // A sibling list still loading or failed counts as empty, so the block stays hidden until the
    // list arrives.
    const std::vector<StudentModel> all = siblings.valueOr({});
    std::vector<StudentModel> others;
    for (const StudentModel& s : all)
        if (s.id != m_pupilId) others.push_back(s);
    // The block hides when the pupil is the guardian's only child, but the count below still
    // includes this pupil: with two other pupils it reads "3 enfants inscrits".
    setVisible(!others.empty());

    m_count->setText(QString::number(all.size()) + QStringLiteral(" enfants inscrits"));
    const auto& family = m_watch.watch(familyBalanceProvider(m_parentId));
    const FamilyBalance* figures = family.isData() ? &family.value() : nullptr;
    // The debt shows only once the family balance has loaded and says the family is not up to
    // date.
    const bool behind = figures && !figures->isUpToDate();
    m_debt->setVisible(behind);
    // The shown debt is clamped at zero: due 150000 and paid 100000 gives 50000, while an overpaid
    // family would show 0.
    if (behind)
        m_debt->setText(QStringLiteral("Dette famille : ") +
                        Formatters::montant(std::max<qint64>(0, figures->totalDue - figures->totalPaid)) +
                        QStringLiteral(" FCFA"));

    // Every old pill is taken out of the flow and deleted, so each refresh starts from an empty
    // flow instead of adding pills after the previous ones.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const StudentModel& sibling : others) {
        const auto& value = m_watch.watch(studentBalanceProvider(sibling.id));
        // A balance still loading, failed or null counts as 0, so that sibling is drawn as settled
        // until the figure arrives.
        const qint64 remaining = value.isData() && value.value() ? value.value()->remaining() : 0;
        // A sibling owing 25000 gets a red pill with the name followed by that amount in F and an
        // error icon; one owing nothing gets a blue pill with the name alone and a check icon.
        Pill* pill = remaining > 0 ? new Pill(sibling.fullName() + QStringLiteral("  ") +
                                                  Formatters::montant(remaining) + QStringLiteral(" F"),
                                              Pill::Tone::Red)
                                   : new Pill(sibling.fullName(), Pill::Tone::Blue);
        pill->setObjectName(QStringLiteral("siblingPill"));
        pill->setIcon(theme::icon(remaining > 0 ? u"error" : u"check", Qt::black, 16));
        m_flow->addWidget(pill);
    }
}

}  // namespace tav

#include "moc_siblings_block.cpp"
