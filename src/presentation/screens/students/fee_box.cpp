/*
 * Shows a class's fees with a pupil's discount applied, inside a rounded pale-blue panel. The
 * constructor builds the fixed label rows once and leaves the amounts empty. setFees fills them
 * each time the class or the discount changes, and the two static helpers do the arithmetic and
 * the formatting it relies on.
 */
#include "presentation/screens/students/fee_box.h"

#include "core/pdf/formatters.h"
#include "data/models/percent_discount.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {

namespace {

// Plain-text format, so names and amounts are never read as rich text. Bold rows swap in the
// Emphasis font over the Body style.
QLabel* label(const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    theme::setTextStyle(l, theme::TextStyle::Body);
    if (bold) l->setFont(theme::font(theme::TextStyle::Emphasis));
    return l;
}

}  // namespace

FeeBox::FeeBox(QWidget* parent) : RoundedPanel(theme::primarySoft, parent) {
    setObjectName(QStringLiteral("feeBox"));
    auto* title = new QLabel(QStringLiteral("Frais de scolarité"), this);
    theme::setTextStyle(title, theme::TextStyle::Heading);

    // A 1-px separator: autofill paints the frame's Window colour, set to the border colour,
    // across its whole area.
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette line = rule->palette();
    line.setColor(QPalette::Window, theme::border);
    rule->setPalette(line);

    m_registration = label(QString(), this);
    m_registration->setObjectName(QStringLiteral("feeRegistration"));
    m_monthly = label(QString(), this);
    m_monthly->setObjectName(QStringLiteral("feeMonthly"));
    m_total = label(QString(), this, true);
    m_total->setObjectName(QStringLiteral("feeTotal"));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("feeNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setFont(theme::font(theme::TextStyle::FieldLabel));
    QPalette blue = m_note->palette();
    blue.setColor(QPalette::WindowText, theme::primary);
    m_note->setPalette(blue);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    grid->addWidget(label(QStringLiteral("Inscription"), this), 0, 0);
    grid->addWidget(m_registration, 0, 1, Qt::AlignRight);
    grid->addWidget(label(QStringLiteral("Mensualité"), this), 1, 0);
    grid->addWidget(m_monthly, 1, 1, Qt::AlignRight);
    grid->addWidget(rule, 2, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Total année (9 mois)"), this, true), 3, 0);
    grid->addWidget(m_total, 3, 1, Qt::AlignRight);
    // Only the caption column stretches, so the amounts stay against the right edge.
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addWidget(m_note);
}

void FeeBox::setFees(const ClassModel& schoolClass, qint64 discountPercent) {
    // A discount above 100 is refused at "Enregistrer"; meanwhile the box shows no fee below 0 and says why.
    const bool outOfBounds = discountPercent < 0 || discountPercent > 100;
    // Clamping keeps the amounts in range while the field holds a bad value: 150 gives 100, so the
    // fees show as fully discounted, and −5 gives 0.
    const qint64 r = std::clamp<qint64>(discountPercent, 0, 100);
    m_registration->setText(amountText(applyRemise(schoolClass.registrationFee, r)));
    m_monthly->setText(amountText(applyRemise(schoolClass.monthlyFee, r)));
    // Discounted once on the whole year rather than summed from the rounded lines. At 10 %, a 15
    // 005 monthly fee shows 13 505, yet 25 000 + 135 045 discounted gives 144 041, not 22 500 + 9
    // × 13 505 = 144 045.
    m_total->setText(amountText(applyRemise(schoolClass.registrationFee + 9 * schoolClass.monthlyFee, r)));
    m_note->setText(outOfBounds ? QStringLiteral("La remise doit être entre 0 et 100")
                                : QStringLiteral("Remise de %1 % appliquée").arg(discountPercent));
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::WindowText, outOfBounds ? theme::error : theme::primary);
    m_note->setPalette(palette);
    // The note shows only for a positive discount, so with no discount the panel holds just the
    // amounts.
    m_note->setVisible(discountPercent > 0);
}

qint64 FeeBox::applyRemise(qint64 amount, qint64 percent) {
    return applyPercentDiscount(amount, percent);
}

QString FeeBox::amountText(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

}  // namespace tav

#include "moc_fee_box.cpp"
