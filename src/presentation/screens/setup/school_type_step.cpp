/*
 * Places one SchoolTypeCard per known type in a two-column grid and joins the cards in an
 * exclusive button group. That group is the only record of the choice: type() and select() both go
 * through its buttons and the type each card stores.
 */
#include "presentation/screens/setup/school_type_step.h"

#include "presentation/screens/setup/school_type_card.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

namespace tav {

SchoolTypeStep::SchoolTypeStep(QWidget* parent)
    : WizardStepPage(QStringLiteral("Type d'établissement"),
                     QStringLiteral("Sélectionnez le modèle pédagogique de votre école"), parent) {
    m_cards = new QButtonGroup(this);
    m_cards->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const auto types = SchoolTypeExtension::values();
    for (int i = 0; i < types.size(); ++i) {
        auto* card = new SchoolTypeCard(types.at(i), this);
        card->setObjectName(QStringLiteral("schoolType_") + SchoolTypeExtension::name(types.at(i)));
        // The id is the card's index in values(). The choice is read back through the card's own
        // type, not through this id.
        m_cards->addButton(card, i);
        // Card i goes to row i/2, column i%2. For example, with five types the fifth card sits
        // alone at row 2, column 0.
        grid->addWidget(card, i / 2, i % 2);
    }
    body()->addLayout(grid);
}

std::optional<SchoolType> SchoolTypeStep::type() const {
    if (auto* card = qobject_cast<SchoolTypeCard*>(m_cards->checkedButton())) return card->type();
    return std::nullopt;
}

void SchoolTypeStep::select(SchoolType type) {
    for (QAbstractButton* button : m_cards->buttons()) {
        auto* card = qobject_cast<SchoolTypeCard*>(button);
        // A type with no card leaves the current choice as it is. Checking a card makes the
        // exclusive group uncheck the previously checked one.
        if (card && card->type() == type) card->setChecked(true);
    }
}

}  // namespace tav

#include "moc_school_type_step.cpp"
