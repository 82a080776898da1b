/*
 * Builds the last page as a two-column grid of captions and right-aligned values, one row per
 * entry of kLabels, and refills the values from a draft on demand. Each row keeps its caption text
 * alongside its value label, so valueOf can find a row by its French caption. The order of kLabels
 * and the order of the array built in showDraft must match index for index.
 */
#include "presentation/screens/setup/summary_step.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {

namespace {

// There are eight captions, and showDraft fills them in this same order.
const char* const kLabels[] = {"École", "Type", "Ville", "Directeur", "Année", "Devise", "Téléphone", "Email"};

}  // namespace

SummaryStep::SummaryStep(QWidget* parent)
    : WizardStepPage(QStringLiteral("Résumé configuration"), QStringLiteral("Vérifiez vos paramètres avant validation"),
                     parent) {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("summaryBox"));
    box->setStyleSheet(QStringLiteral("QFrame#summaryBox { background: %1; border-radius: 10px; }")
                           .arg(theme::css(theme::primarySoft)));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    int row = 0;
    for (const char* text : kLabels) {
        // Read as UTF-8 because the captions contain accented letters such as "É".
        const QString label = QString::fromUtf8(text);
        auto* name = new QLabel(label, box);
        theme::setTextStyle(name, theme::TextStyle::Muted);
        auto* value = new QLabel(box);
        value->setFont(theme::font(theme::TextStyle::RowTitle));
        value->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        // As plain text, a value typed with markup such as "<b>" shows literally instead of being
        // rendered.
        value->setTextFormat(Qt::PlainText);
        grid->addWidget(name, row, 0);
        grid->addWidget(value, row, 1);
        m_rows.append({label, value});
        ++row;
    }
    // Only the value column stretches, so captions keep their natural width and values take the
    // rest.
    grid->setColumnStretch(1, 1);
    body()->addWidget(box);

    auto* note = new QLabel(
        QStringLiteral("Ces paramètres sont modifiables à tout moment dans les \"Paramètres\" de l'application."),
        this);
    note->setWordWrap(true);
    theme::setTextStyle(note, theme::TextStyle::Caption);
    body()->addWidget(note);
}

void SummaryStep::showDraft(const SetupDraft& draft) {
    const QString values[] = {
        draft.name,         draft.type ? SchoolTypeExtension::displayName(*draft.type) : QStringLiteral("—"),
        draft.city,         draft.director,
        draft.academicYear, draft.currency,
        draft.phone,        draft.email};
    // values has eight entries, as many as m_rows, so the same index picks a row and its value.
    for (int i = 0; i < m_rows.size(); ++i) m_rows[i].second->setText(values[i]);
}

QString SummaryStep::valueOf(const QString& label) const {
    for (const auto& [name, value] : m_rows)
        if (name == label) return value->text();
    // An unknown caption gives an empty text, which looks the same as a row whose value is empty.
    return {};
}

}  // namespace tav

#include "moc_summary_step.cpp"
