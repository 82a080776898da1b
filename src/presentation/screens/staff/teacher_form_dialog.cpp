/*
 * Builds a staff form in one scrolling column, fills it from the member being edited or from
 * defaults, and on submit checks the name and phone, builds a TeacherModel and saves it through
 * the teacher repository. The accounts offered come from userListProvider, watched so refresh runs
 * again on a change. Those linked to another member, by the links read once at opening, are left
 * out. followContract keeps the pay field's label and the nine-month cost line in step with the
 * contract and the amount. The id is fixed at construction, so the account filter and the save use
 * the same one.
 */
#include "presentation/screens/staff/teacher_form_dialog.h"

#include "core/pdf/formatters.h"
#include "data/repositories/identifiers.h"
#include "platform/error/error.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/form_scroll_area.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

constexpr int kContentWidth = 680;

// The line edit is named after the field plus "Edit", so each can be found by its object name.
InputField* field(const QString& label, const QString& hint, const QString& name) {
    auto* input = new InputField(label, hint);
    input->setObjectName(name);
    input->lineEdit()->setObjectName(name + QStringLiteral("Edit"));
    return input;
}

InputField* digitsField(const QString& label, const QString& hint, const QString& name) {
    InputField* input = field(label, hint, name);
    DigitsValidator::attach(input->lineEdit());
    return input;
}

// Each entry's data is the value's index, and chosen<E> maps that index back through the same
// values() list.
template <class E>
ChoiceCombo* enumCombo(const QString& name) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    combo->setObjectName(name);
    for (const E value : EnumX<E>::values()) combo->addEntry(EnumX<E>::displayName(value), EnumX<E>::index(value));
    return combo;
}

template <class E>
E chosen(const ChoiceCombo* combo) {
    return EnumX<E>::values().value(combo->value().toInt());
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    theme::setTextStyle(label, theme::TextStyle::Heading);
    return label;
}

// Blank or spaces-only input becomes nullopt; anything else becomes the trimmed text.
std::optional<QString> optionalText(const InputField* input) {
    const QString text = input->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Text that readWhole cannot read gives 0.
qint64 pay(const InputField* input) {
    return DigitsValidator::readWhole(input->text()).value_or(0);
}

}  // namespace

// A new member gets a fresh id with the "ens_" prefix now, before any save, so the accounts on
// offer can be matched against it.
TeacherFormDialog::TeacherFormDialog(state::Container& container, const std::optional<TeacherModel>& member,
                                     QWidget* parent)
    : FormDialog(parent, member ? QStringLiteral("Modifier la fiche") : QStringLiteral("Nouveau membre"),
                 member ? QStringLiteral("Enregistrer") : QStringLiteral("Créer")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_member(member),
      m_memberId(member ? member->id : newId(u"ens_")) {
    setObjectName(QStringLiteral("teacherFormDialog"));
    setCloseButtonShown(true);
    setContentWidth(kContentWidth);

    m_firstName = field(QStringLiteral("Prénom"), QStringLiteral("Ex : Aminata"), QStringLiteral("firstNameField"));
    m_lastName = field(QStringLiteral("Nom"), QStringLiteral("Ex : Diallo"), QStringLiteral("lastNameField"));
    m_gender = enumCombo<Gender>(QStringLiteral("genderCombo"));
    m_phone = digitsField(QStringLiteral("Téléphone (WhatsApp)"), QStringLiteral("Ex : 771234567"),
                          QStringLiteral("phoneField"));
    m_phone2 = digitsField(QStringLiteral("Second numéro"), QStringLiteral("Optionnel"), QStringLiteral("phone2Field"));
    m_idNumber = field(QStringLiteral("N° CNI"), QStringLiteral("Optionnel"), QStringLiteral("idNumberField"));
    m_email = field(QStringLiteral("Email"), QStringLiteral("Optionnel"), QStringLiteral("emailField"));
    m_address = field(QStringLiteral("Adresse"), QStringLiteral("Optionnel"), QStringLiteral("addressField"));
    m_role = enumCombo<StaffRole>(QStringLiteral("roleCombo"));
    m_contract = enumCombo<ContractType>(QStringLiteral("contractCombo"));
    m_hiredAt = new DateField(QStringLiteral("Non précisée"));
    m_hiredAt->setObjectName(QStringLiteral("hiredAtField"));
    // Hire dates run from 1 January 1990 to today.
    m_hiredAt->setRange(QDate(1990, 1, 1), QDate::currentDate());
    m_diploma =
        field(QStringLiteral("Diplôme"), QStringLiteral("Ex : Licence en Lettres"), QStringLiteral("diplomaField"));
    m_speciality =
        field(QStringLiteral("Spécialité"), QStringLiteral("Ex : Mathématiques"), QStringLiteral("specialityField"));
    m_salary =
        digitsField(QStringLiteral("Salaire mensuel (FCFA)"), QStringLiteral("150000"), QStringLiteral("salaryField"));
    m_annualCost = new QLabel;
    m_annualCost->setObjectName(QStringLiteral("annualCostLine"));
    m_annualCost->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_annualCost, theme::TextStyle::Muted);
    m_user = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
    m_user->setObjectName(QStringLiteral("userCombo"));
    m_user->setPlaceholder(QStringLiteral("Aucun compte rattaché"));
    auto* accessNote = new QLabel(
        QStringLiteral("Rattacher un compte permet à l'enseignant de se connecter et de voir uniquement ses classes."));
    accessNote->setWordWrap(true);
    theme::setTextStyle(accessNote, theme::TextStyle::Caption);
    m_notes = field(QStringLiteral("Remarques"), QStringLiteral("Optionnel"), QStringLiteral("notesField"));

    // The cost line sits level with the pay field, under the label's height.
    auto* costBox = new QWidget;
    auto* costLayout = new QVBoxLayout(costBox);
    costLayout->setContentsMargins(0, 26, 0, 0);
    costLayout->addWidget(m_annualCost);
    costLayout->addStretch(1);

    m_form = new QWidget;
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 4, 0);
    form->setSpacing(12);
    form->addWidget(heading(QStringLiteral("Identité")));
    form->addLayout(sideBySide({m_firstName, m_lastName, new LabeledControl(QStringLiteral("Sexe"), m_gender)}));
    form->addLayout(sideBySide({m_phone, m_phone2, m_idNumber}));
    form->addLayout(sideBySide({m_email, m_address}));
    form->addSpacing(4);
    form->addWidget(heading(QStringLiteral("Fonction")));
    form->addLayout(sideBySide({new LabeledControl(QStringLiteral("Poste"), m_role),
                                new LabeledControl(QStringLiteral("Contrat"), m_contract),
                                new LabeledControl(QStringLiteral("Date d'embauche"), m_hiredAt)}));
    form->addLayout(sideBySide({m_diploma, m_speciality}));
    form->addLayout(sideBySide({m_salary, costBox}));
    form->addSpacing(4);
    form->addWidget(heading(QStringLiteral("Accès à l'application")));
    form->addWidget(m_user);
    form->addWidget(accessNote);
    form->addWidget(m_notes);

    // The form scrolls when the window is too low for it (1366 × 768 with the task bar), the red box and the
    // buttons staying in view under it.
    auto* scroll = new FormScrollArea(m_form);
    body()->addWidget(scroll, 1);

    m_error = new ErrorBox;
    m_error->setObjectName(QStringLiteral("formError"));
    body()->addWidget(m_error);
    setErrorBox(m_error);
    submitButton()->setDefault(true);  // Enter in any field submits the form

    showMember();
    connect(m_contract, &ChoiceCombo::valueChosen, this, &TeacherFormDialog::followContract);
    connect(m_salary, &InputField::edited, this, &TeacherFormDialog::followContract);
    // Run once by hand after showMember, so the label and the cost line match the loaded contract
    // and pay before any edit.
    followContract();

    try {
        m_links = m_container.read(teacherRepositoryProvider).accountLinks();
    } catch (...) {
        // Offered as if nobody held an account; the save checks again and refuses a taken one.
        m_links.clear();
    }
    // refresh filters with m_links, so it must run after they are read.
    refresh();
    m_firstName->setFocus();
}

void TeacherFormDialog::showMember() {
    // A new member gets pay "0", gender m, role enseignant, contract permanent and no account. A
    // hire date is set only when one is stored.
    const TeacherModel initial = m_member.value_or(TeacherModel{});
    m_firstName->setText(initial.firstName);
    m_lastName->setText(initial.lastName);
    m_phone->setText(initial.phone);
    m_phone2->setText(initial.phone2.value_or(QString()));
    m_email->setText(initial.email.value_or(QString()));
    m_address->setText(initial.address.value_or(QString()));
    m_idNumber->setText(initial.idNumber.value_or(QString()));
    m_diploma->setText(initial.diploma.value_or(QString()));
    m_speciality->setText(initial.speciality.value_or(QString()));
    m_salary->setText(m_member ? QString::number(initial.salary) : QStringLiteral("0"));
    m_notes->setText(initial.notes.value_or(QString()));
    m_gender->setValue(GenderX::index(m_member ? initial.gender : Gender::m));
    m_role->setValue(StaffRoleX::index(m_member ? initial.role : StaffRole::enseignant));
    m_contract->setValue(ContractTypeX::index(m_member ? initial.contract : ContractType::permanent));
    if (initial.hiredAt) m_hiredAt->setDate(initial.hiredAt->date());
    // An empty stored user id counts as no account.
    m_user->setValue(initial.userId && !initial.userId->isEmpty() ? QVariant(*initial.userId) : QVariant());
}

// Both checks use trimmed text. A phone needs at least 9 characters, as in "771234567".
std::optional<QString> TeacherFormDialog::check(const QString& lastName, const QString& phone) {
    if (lastName.trimmed().isEmpty()) return QStringLiteral("Le nom est requis");
    if (phone.trimmed().size() < 9) return QStringLiteral("Numéro de téléphone invalide");
    return std::nullopt;
}

// A user is left out only when linked to a member other than memberId, so the member's own account
// stays offered. With links {(u1, ens_a)}, u1 is offered to ens_a but not to ens_b.
std::vector<UserModel> TeacherFormDialog::offeredAccounts(const std::vector<UserModel>& users,
                                                          const std::vector<std::pair<QString, QString>>& links,
                                                          const QString& memberId) {
    std::vector<UserModel> offered;
    for (const UserModel& user : users) {
        const bool takenByAnother = std::any_of(links.begin(), links.end(), [&](const auto& link) {
            return link.first == user.id && link.second != memberId;
        });
        if (!takenByAnother) offered.push_back(user);
    }
    return offered;
}

void TeacherFormDialog::refresh() {
    const auto& users = m_watch.watch(userListProvider);
    const std::vector<UserModel> offered =
        offeredAccounts(users.hasValue() ? users.value() : std::vector<UserModel>{}, m_links, m_memberId);
    // The first entry, whose data is an invalid QVariant, stands for no account.
    QList<ChoiceCombo::Entry> entries{{QStringLiteral("Aucun compte rattaché"), QVariant()}};
    for (const UserModel& user : offered)
        entries.append({user.fullName() + QStringLiteral("  (") + user.username + QLatin1Char(')'), user.id});
    m_user->setEntries(entries);
}

void TeacherFormDialog::followContract() {
    const bool hourly = chosen<ContractType>(m_contract) == ContractType::vacataire;
    m_salary->setLabel(hourly ? QStringLiteral("Tarif horaire (FCFA)") : QStringLiteral("Salaire mensuel (FCFA)"));
    // Nine times the amount, so a salary of 150000 shows 1350000 before formatting. The line is
    // hidden for a vacataire, whose amount is an hourly rate.
    m_annualCost->setText(QStringLiteral("Coût annuel sur 9 mois : ") + Formatters::montant(9 * pay(m_salary)) +
                          QStringLiteral(" FCFA"));
    m_annualCost->setVisible(!hourly);
}

// Trims every text and turns blank optional ones into nullopt. isActive and createdAt are kept
// from the edited member; a new member is active and created now.
TeacherModel TeacherFormDialog::record() const {
    const QVariant account = m_user->value();
    const std::optional<QDate> hired = m_hiredAt->date();
    return TeacherModel{
        .id = m_memberId,
        .firstName = m_firstName->text().trimmed(),
        .lastName = m_lastName->text().trimmed(),
        .gender = chosen<Gender>(m_gender),
        .phone = m_phone->text().trimmed(),
        .phone2 = optionalText(m_phone2),
        .email = optionalText(m_email),
        .address = optionalText(m_address),
        .idNumber = optionalText(m_idNumber),
        .role = chosen<StaffRole>(m_role),
        .contract = chosen<ContractType>(m_contract),
        .diploma = optionalText(m_diploma),
        .speciality = optionalText(m_speciality),
        .hiredAt = hired ? std::optional<QDateTime>(hired->startOfDay()) : std::nullopt,
        .salary = pay(m_salary),
        .userId = account.isValid() ? std::optional<QString>(account.toString()) : std::nullopt,
        .isActive = m_member ? m_member->isActive : true,
        .notes = optionalText(m_notes),
        .createdAt = m_member ? m_member->createdAt : QDateTime::currentDateTime(),
    };
}

void TeacherFormDialog::submit() {
    // A failed check goes to refuse and nothing is saved.
    if (const std::optional<QString> problem = check(m_lastName->text(), m_phone->text())) return refuse(*problem);
    const bool saved = runSave([this] {
        const TeacherModel member = record();
        auto& repository = m_container.read(teacherRepositoryProvider);
        if (member.userId) {
            // Read again now: the list offered when the form opened may be out of date.
            for (const auto& [userId, staffId] : repository.accountLinks()) {
                // A conflict is thrown as an Error inside runSave, so repository.save is never
                // reached.
                if (userId == *member.userId && staffId != member.id)
                    throw Error(QStringLiteral("ce compte est déjà rattaché à un autre membre du personnel"));
            }
        }
        repository.save(member);
    });
    // finishWith(true) gives the true result that StaffScreen::openForm waits for before
    // reloading.
    if (saved) finishWith(true);
}

}  // namespace tav

#include "moc_teacher_form_dialog.cpp"
