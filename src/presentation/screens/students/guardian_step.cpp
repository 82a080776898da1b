/*
 * Builds the guardian step of the enrolment wizard as a two-page stack, a search page and a
 * new-guardian form. It keeps its state in three members: the last results, the selected guardian
 * and the mode. Every change to the results or the selection goes through refreshList, which
 * decides what the card list shows and whether the empty line replaces it. The wizard feeds
 * results in through setResults and reads back selected, isNewMode and newGuardian.
 */
#include "presentation/screens/students/guardian_step.h"

#include "presentation/screens/students/form_helpers.h"
#include "presentation/screens/students/guardian_list.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/inputs/search_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tav {

GuardianStep::GuardianStep(QWidget* parent) : QWidget(parent), m_pages(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("guardianStep"));
    // The search page is added first and the form second, matching the indexes 0 and 1 that
    // setNewMode switches between.
    m_pages->addWidget(buildSearchPage());
    m_pages->addWidget(buildNewPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // Sets the first visible state: with no results and no choice, the empty line shows instead of
    // the list.
    refreshList();
}

QWidget* GuardianStep::buildSearchPage() {
    auto* page = new QWidget(this);
    auto* explanation = new QLabel(QStringLiteral("Si un frère ou une sœur est déjà inscrit, sélectionnez le tuteur "
                                                  "existant pour regrouper la famille."),
                                   page);
    explanation->setWordWrap(true);
    theme::setTextStyle(explanation, theme::TextStyle::Muted);

    m_search = new SearchField(QStringLiteral("Rechercher par nom ou téléphone..."), 0, page);
    m_search->setObjectName(QStringLiteral("guardianSearch"));
    m_search->setClearButtonEnabled(true);
    // The search text is passed straight out as a signal, one emission per change of the text.
    connect(m_search, &QLineEdit::textChanged, this, &GuardianStep::searchEdited);

    m_list = new GuardianList(page);
    // A picked card becomes the selection. Picking the same guardian again sets it again, and the
    // tick stays.
    connect(m_list, &GuardianList::picked, this, [this](const ParentModel& guardian) { setSelected(guardian); });
    m_empty = new QLabel(QStringLiteral("Aucun tuteur enregistré"), page);
    m_empty->setObjectName(QStringLiteral("guardianEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(m_empty, theme::TextStyle::Muted);

    m_create = new QPushButton(theme::icon(u"person-add", theme::primary, 16),
                               QStringLiteral("Créer un nouveau tuteur"), page);
    m_create->setObjectName(QStringLiteral("guardianCreate"));
    theme::setVariant(m_create, theme::ButtonVariant::Outlined);
    connect(m_create, &QPushButton::clicked, this, [this] { setNewMode(true); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(explanation);
    layout->addWidget(m_search);
    // The list and the empty line both take the spare height, and refreshList shows exactly one of
    // them.
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty, 1);
    layout->addWidget(m_create);
    return page;
}

QWidget* GuardianStep::buildNewPage() {
    auto* page = new QWidget(this);
    auto* title = new QLabel(QStringLiteral("Nouveau tuteur"), page);
    theme::setTextStyle(title, theme::TextStyle::Heading);
    m_back = new QPushButton(QStringLiteral("← Chercher un tuteur existant"), page);
    m_back->setObjectName(QStringLiteral("guardianBack"));
    theme::setVariant(m_back, theme::ButtonVariant::Text);
    connect(m_back, &QPushButton::clicked, this, [this] { setNewMode(false); });
    auto* heading = new QHBoxLayout;
    heading->addWidget(title, 1);
    heading->addWidget(m_back);

    m_firstName =
        namedField(QStringLiteral("Prénom"), QStringLiteral("Ex : Mamadou"), QStringLiteral("guardianFirstName"), page);
    m_lastName =
        namedField(QStringLiteral("Nom"), QStringLiteral("Ex : Diop"), QStringLiteral("guardianLastName"), page);
    m_relationship = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, page);
    m_relationship->setObjectName(QStringLiteral("guardianRelationship"));
    for (ParentRelationship r : ParentRelationshipX::values())
        m_relationship->addEntry(ParentRelationshipX::displayName(r), int(r));
    // The relationship starts on père, the same default as the relationship member of NewGuardian.
    m_relationship->setValue(int(ParentRelationship::pere));
    m_phone = namedField(QStringLiteral("Téléphone (WhatsApp)"), QStringLiteral("Ex : 771234567"),
                         QStringLiteral("guardianPhone"), page);
    // Attaches a digits validator to the editor inside each phone field.
    DigitsValidator::attach(m_phone->lineEdit());
    m_phone2 = namedField(QStringLiteral("Second numéro"), QStringLiteral("Optionnel"),
                          QStringLiteral("guardianPhone2"), page);
    DigitsValidator::attach(m_phone2->lineEdit());
    m_email = namedField(QStringLiteral("Email"), QStringLiteral("Optionnel"), QStringLiteral("guardianEmail"), page);
    m_profession = namedField(QStringLiteral("Profession"), QStringLiteral("Ex : Commerçant"),
                              QStringLiteral("guardianProfession"), page);
    m_idNumber =
        namedField(QStringLiteral("N° CNI"), QStringLiteral("Optionnel"), QStringLiteral("guardianIdNumber"), page);
    m_address = namedField(QStringLiteral("Adresse"), QStringLiteral("Ex : Médina, rue 22 x 15, Dakar"),
                           QStringLiteral("guardianAddress"), page);

    // Two columns, read left to right and top to bottom, as the Tab key goes.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_firstName, 0, 0);
    grid->addWidget(m_lastName, 0, 1);
    grid->addWidget(new LabeledControl(QStringLiteral("Lien de parenté"), m_relationship, page), 1, 0);
    grid->addWidget(m_phone, 1, 1);
    grid->addWidget(m_phone2, 2, 0);
    grid->addWidget(m_email, 2, 1);
    grid->addWidget(m_profession, 3, 0);
    grid->addWidget(m_idNumber, 3, 1);
    grid->addWidget(m_address, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(heading);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Tab starts on the back button, then follows the grid row by row, left column first.
    tabChain({m_back, m_firstName, m_lastName, m_relationship, m_phone, m_phone2, m_email, m_profession, m_idNumber,
              m_address});
    return page;
}

void GuardianStep::setResults(std::vector<ParentModel> guardians) {
    m_results = std::move(guardians);
    refreshList();
}

void GuardianStep::setSelected(const std::optional<ParentModel>& guardian) {
    m_selected = guardian;
    refreshList();
}

void GuardianStep::setNewMode(bool on) {
    // setSelected runs before the mode changes, and its refreshList already clears the tick from
    // the list.
    if (on) setSelected(std::nullopt);
    m_newMode = on;
    m_pages->setCurrentIndex(on ? 1 : 0);
    // m_newMode is set first, so firstField already points at the page just shown and the focus
    // lands there.
    if (QWidget* first = firstField()) first->setFocus(Qt::OtherFocusReason);
}

GuardianStep::NewGuardian GuardianStep::newGuardian() const {
    // The fields are returned as typed, without trimming. The relationship is the combo's stored
    // int cast back to the enum, as it was added in buildNewPage.
    return {.firstName = m_firstName->text(),
            .lastName = m_lastName->text(),
            .relationship = ParentRelationship(m_relationship->value().toInt()),
            .phone = m_phone->text(),
            .phone2 = m_phone2->text(),
            .email = m_email->text(),
            .profession = m_profession->text(),
            .idNumber = m_idNumber->text(),
            .address = m_address->text()};
}

QWidget* GuardianStep::firstField() const {
    // In new mode this is the first-name editor itself, not its wrapper, so typing starts right
    // away.
    return m_newMode ? static_cast<QWidget*>(m_firstName->lineEdit()) : static_cast<QWidget*>(m_search);
}

void GuardianStep::refreshList() {
    // Without results (an edit, before any search) the chosen guardian shows as the one card, rather than a
    // line saying that there is no guardian at all.
    const bool chosenAlone = m_results.empty() && m_selected.has_value();
    // For example, editing with guardian Diop selected and nothing searched shows Diop's card
    // alone; once a search returns three guardians, those three show. Results equal to what the
    // list already holds are not set again, since that would reset the model and the view's
    // current card.
    if (chosenAlone)
        m_list->setGuardians({*m_selected});
    else if (m_list->guardians() != m_results)
        m_list->setGuardians(m_results);
    // The tick follows the selected id, so it appears only if that guardian is among the cards
    // shown.
    m_list->setChosenId(m_selected ? std::optional<QString>(m_selected->id) : std::nullopt);
    // Visibility is judged on what the list holds, so a lone chosen card counts as something to
    // show.
    const bool none = m_list->guardians().empty();
    m_list->setVisible(!none);
    m_empty->setVisible(none);
}

}  // namespace tav

#include "moc_guardian_step.cpp"
