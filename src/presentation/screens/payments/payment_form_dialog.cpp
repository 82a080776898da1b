/*
 * Runs the dialog that takes one payment from a pupil. The constructor lays out the form, then
 * calls chooseMethod, prefillAmount and refresh once so the reference label, the amount and the
 * balance boxes start filled in. Choices from the combos and the date field are kept in members
 * (m_type, m_month, m_method, m_paidAt); the amount, reference and note are read straight from
 * their fields. refresh is re-run through m_watch whenever the pupil's balance or the current user
 * changes. submit reads the balance again, runs check on an Entry, builds a PaymentModel and saves
 * it together with its receipt number.
 */
#include "presentation/screens/payments/payment_form_dialog.h"

#include "core/pdf/formatters.h"
#include "data/models/percent_discount.h"
#include "data/repositories/identifiers.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/layout/rounded_panel.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {
namespace {

// Passed to setContentWidth, so the three two-column rows share this width.
constexpr int kWidth = 480;

// Every combo of the form is made here. The minimum contents length of 8 and the Expanding policy
// let two combos in one row split the width without shrinking below about eight characters.
ChoiceCombo* choice(const QString& name) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// Cash is the only method with an optional reference. check and chooseMethod both use this test,
// so the starred label and the rule always agree.
bool needsReference(PaymentMethod method) {
    return method != PaymentMethod::especes;
}

// The read-only line of who takes the payment: the badge, the name and the role, and a padlock.
QWidget* cashierBox(InitialsBadge* badge, QLabel* name, QLabel* role) {
    // Read-only: on the page grey, with a thin outline.
    auto* cashier = new RoundedPanel(theme::pageBackground, nullptr, 8);
    cashier->setOutline(theme::border);
    cashier->setObjectName(QStringLiteral("cashierBox"));
    // 44 fits the 28-pixel badge plus the 6 + 6 vertical margins, with room left over.
    cashier->setFixedHeight(44);
    auto* cashierRow = new QHBoxLayout(cashier);
    cashierRow->setContentsMargins(10, 6, 12, 6);
    cashierRow->setSpacing(10);
    name->setObjectName(QStringLiteral("cashierName"));
    role->setObjectName(QStringLiteral("cashierRole"));
    // Plain text, so a user's name or role is never rendered as rich text.
    for (QLabel* label : {name, role}) label->setTextFormat(Qt::PlainText);
    theme::setTextStyle(name, theme::TextStyle::Body);
    theme::setTextStyle(role, theme::TextStyle::Muted);
    auto* lock = new QLabel;
    lock->setPixmap(theme::icon(u"padlock", theme::hint, 16).pixmap(16, 16));
    cashierRow->addWidget(badge);
    cashierRow->addWidget(name);
    cashierRow->addWidget(role);
    cashierRow->addStretch(1);
    cashierRow->addWidget(lock);
    return cashier;
}

}  // namespace

PaymentFormDialog::PaymentFormDialog(state::Container& container, const StudentModel& pupil,
                                     const ClassModel& schoolClass, const QString& academicYear, QWidget* parent)
    : FormDialog(parent, QStringLiteral("Encaisser un paiement"), QStringLiteral("Valider le paiement")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_pupil(pupil),
      m_class(schoolClass),
      m_year(academicYear),
      m_paidAt(QDateTime::currentDateTime()),
      m_owing(new InfoStrip(InfoStrip::Tone::Warning)),
      m_upToDate(new InfoStrip(InfoStrip::Tone::Info, QStringLiteral("Cet élève est à jour de ses paiements."))),
      m_typeChoice(choice(QStringLiteral("typeChoice"))),
      m_monthArea(new QWidget),
      m_settled(new InfoStrip(InfoStrip::Tone::Info, QStringLiteral("Toutes les mensualités sont réglées"))),
      m_monthChoice(choice(QStringLiteral("monthChoice"))),
      m_amount(new InputField(QStringLiteral("Montant (FCFA)"), QStringLiteral("15000"))),
      m_date(new DateField),
      m_methodChoice(choice(QStringLiteral("methodChoice"))),
      m_reference(new InputField(QStringLiteral("Référence"))),
      m_cashierBadge(new InitialsBadge(QString(), InitialsBadge::Tone::Primary, 28, InitialsBadge::Shape::Circle)),
      m_cashierName(new QLabel),
      m_cashierRole(new QLabel),
      m_note(new InputField(QStringLiteral("Remarque"), QStringLiteral("Optionnel"))) {
    // The dialog's width and the rows below it are set up before refresh first fills them.
    setObjectName(QStringLiteral("paymentFormDialog"));
    setContentWidth(kWidth);

    auto* who = new QLabel(m_pupil.fullName() + QStringLiteral("  •  ") + m_pupil.matricule);
    who->setObjectName(QStringLiteral("paymentPupil"));
    who->setTextFormat(Qt::PlainText);
    who->setWordWrap(true);
    theme::setTextStyle(who, theme::TextStyle::Muted);
    body()->addWidget(who);

    m_owing->setObjectName(QStringLiteral("owingBox"));
    m_owing->setIcon(theme::icon(u"info", theme::warning, 16));
    m_upToDate->setObjectName(QStringLiteral("upToDateBox"));
    m_upToDate->setIcon(theme::icon(u"check", theme::info, 16));
    // Both boxes stay hidden until showBalance knows the balance, and then at most one of them
    // shows.
    for (InfoStrip* box : {m_owing, m_upToDate}) {
        box->hide();
        body()->addWidget(box);
    }

    // Each entry carries the type's value string, and chooseType turns it back with fromValue.
    for (const PaymentType type : PaymentTypeX::values())
        m_typeChoice->addEntry(PaymentTypeX::displayName(type), PaymentTypeX::value(type));
    m_typeChoice->setValue(PaymentTypeX::value(m_type));
    connect(m_typeChoice, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { chooseType(PaymentTypeX::fromValue(value.toString())); });
    // The entries are added in schoolMonths order. showMonths addresses them by that same index,
    // and the dereference assumes every school month has a name.
    for (const qint64 month : StudentBalance::schoolMonths())
        m_monthChoice->addEntry(*PaymentModel::monthName(month), month);
    // A picked month is taken as is. Whether it is already paid is checked only at submit.
    connect(m_monthChoice, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { m_month = value.toLongLong(); });
    buildMonthArea();
    auto* kinds = addBodyRow();
    kinds->addWidget(new LabeledControl(QStringLiteral("Type de frais"), m_typeChoice), 1, Qt::AlignTop);
    kinds->addWidget(m_monthArea, 1, Qt::AlignTop);

    m_amount->setObjectName(QStringLiteral("amountField"));
    DigitsValidator::attach(m_amount->lineEdit());
    m_date->setObjectName(QStringLiteral("dateField"));
    // No payment can be dated before 2020 or after the day the dialog opened.
    m_date->setRange(QDate(2020, 1, 1), QDate::currentDate());
    m_date->setDate(m_paidAt.date());
    m_date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A picked day is that day at midnight; until then the payment keeps the time it was opened at.
    connect(m_date, &DateField::datePicked, this, [this](const QDate& day) { m_paidAt = QDateTime(day, QTime(0, 0)); });
    auto* amounts = addBodyRow();
    amounts->addWidget(m_amount, 1, Qt::AlignTop);
    amounts->addWidget(new LabeledControl(QStringLiteral("Date du paiement"), m_date), 1, Qt::AlignTop);

    for (const PaymentMethod method : PaymentMethodX::values())
        m_methodChoice->addEntry(PaymentMethodX::displayName(method), PaymentMethodX::value(method));
    m_methodChoice->setValue(PaymentMethodX::value(m_method));
    connect(m_methodChoice, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { chooseMethod(PaymentMethodX::fromValue(value.toString())); });
    m_reference->setObjectName(QStringLiteral("referenceField"));
    auto* methods = addBodyRow();
    methods->addWidget(new LabeledControl(QStringLiteral("Moyen de paiement"), m_methodChoice), 1, Qt::AlignTop);
    methods->addWidget(m_reference, 1, Qt::AlignTop);

    body()->addWidget(
        new LabeledControl(QStringLiteral("Encaissé par"), cashierBox(m_cashierBadge, m_cashierName, m_cashierRole)));

    m_note->setObjectName(QStringLiteral("noteField"));
    body()->addWidget(m_note);

    submitButton()->setObjectName(QStringLiteral("validateButton"));
    submitButton()->setDefault(true);
    // Enter in the amount, reference or note submits the form, as the default button would.
    for (InputField* field : {m_amount, m_reference, m_note}) submitOnEnter(field->lineEdit());

    // The reference's label and hint follow the method only through chooseMethod. setValue above
    // ran before the connection, so the starting method is applied by hand here.
    chooseMethod(m_method);
    // Fills the amount for the starting type, a monthly fee.
    prefillAmount();
    m_monthArea->setVisible(m_type == PaymentType::mensualite);
    // The first fill of the balance boxes, the months and the cashier line. Later fills come from
    // m_watch.
    refresh();
    m_typeChoice->setFocus();
}

// The combo and the "settled" strip share one labelled box, so the label "Mois concerné" stays put
// whichever of the two is visible.
void PaymentFormDialog::buildMonthArea() {
    m_settled->setObjectName(QStringLiteral("monthsSettled"));
    m_settled->setIcon(theme::icon(u"check", theme::info, 16));
    m_settled->hide();
    // One of the two shows: the list, or the box that says every month is paid.
    auto* monthBox = new QWidget;
    auto* monthBoxLayout = new QVBoxLayout(monthBox);
    monthBoxLayout->setContentsMargins(0, 0, 0, 0);
    monthBoxLayout->addWidget(m_monthChoice);
    monthBoxLayout->addWidget(m_settled);
    auto* monthLayout = new QVBoxLayout(m_monthArea);
    monthLayout->setContentsMargins(0, 0, 0, 0);
    monthLayout->addWidget(new LabeledControl(QStringLiteral("Mois concerné"), monthBox));
}

std::optional<QString> PaymentFormDialog::check(const Entry& entry, const std::optional<std::set<qint64>>& paidMonths) {
    // An empty or unreadable amount reads as 0 through value_or, so it gets the same message as
    // "0".
    if (DigitsValidator::readWhole(entry.amount).value_or(0) <= 0)
        return QStringLiteral("Le montant doit être supérieur à zéro");
    if (entry.type == PaymentType::mensualite) {
        if (!entry.month) return QStringLiteral("Choisissez le mois concerné");
        // Without a known balance, paidMonths is none and the already-paid test is skipped. For
        // example, month 10 found in {9, 10} gives that month's name followed by " est déjà réglé
        // pour cet élève".
        if (paidMonths && paidMonths->contains(*entry.month))
            return PaymentModel::monthName(*entry.month).value_or(QString::number(*entry.month)) +
                   QStringLiteral(" est déjà réglé pour cet élève");
    }
    // The reference is trimmed, so a reference made only of spaces counts as missing.
    if (needsReference(entry.method) && entry.reference.trimmed().isEmpty())
        return QStringLiteral("La référence est requise pour ") + PaymentMethodX::displayName(entry.method);
    return std::nullopt;
}

std::optional<qint64> PaymentFormDialog::prefill(PaymentType type, const ClassModel& schoolClass,
                                                 qint64 scholarshipPercent) {
    // Only the registration fee and the monthly fee come from the class. For any other type,
    // prefillAmount empties the field.
    switch (type) {
        case PaymentType::inscription:
            return applyPercentDiscount(schoolClass.registrationFee, scholarshipPercent);
        case PaymentType::mensualite:
            return applyPercentDiscount(schoolClass.monthlyFee, scholarshipPercent);
        default:
            return std::nullopt;
    }
}

void PaymentFormDialog::refresh() {
    // Watching the balance makes a later change re-run refresh. While the value is loading, failed
    // or empty, balance stays none.
    const auto& value = m_watch.watch(studentBalanceProvider(m_pupil.id));
    const std::optional<StudentBalance> balance =
        value.isData() && value.value() ? value.value() : std::optional<StudentBalance>();
    // The month starts on the first month left to pay, once, when the balance is first known.
    if (balance && !m_monthsInitialised) {
        const QList<qint64> unpaid = balance->unpaidMonths();
        m_month = unpaid.isEmpty() ? std::nullopt : std::optional(unpaid.first());
        m_monthsInitialised = true;
    }
    showBalance(balance);
    showMonths(balance);

    const auto& user = m_watch.watch(currentUserProvider);
    if (user) {
        // Takes the first letter of each name, uppercased. When both names are empty, the badge
        // shows "?".
        const QString initials = (user->firstName.left(1) + user->lastName.left(1)).toUpper();
        m_cashierBadge->setInitials(initials.isEmpty() ? QStringLiteral("?") : initials);
        // Trimmed so that a missing first or last name leaves no stray space.
        m_cashierName->setText((user->firstName + QLatin1Char(' ') + user->lastName).trimmed());
        m_cashierRole->setText(QStringLiteral("(") + UserRoleX::displayName(user->role) + QLatin1Char(')'));
    } else {
        m_cashierBadge->setInitials(QStringLiteral("?"));
        m_cashierName->setText(QStringLiteral("Non connecté"));
        m_cashierRole->setText(QString());
    }
    // The role line takes no space when nobody is signed in.
    m_cashierRole->setVisible(user.has_value());
}

void PaymentFormDialog::showBalance(const std::optional<StudentBalance>& balance) {
    // With no balance, remaining is 0, so neither box shows and the owing text is left as it was.
    const qint64 remaining = balance ? balance->remaining() : 0;
    m_owing->setVisible(balance && remaining > 0);
    // A remaining amount of zero or below, overpaid included, counts as up to date.
    m_upToDate->setVisible(balance && remaining <= 0);
    if (remaining > 0)
        m_owing->setText(QStringLiteral("Reste à payer : ") + Formatters::montant(remaining) + QStringLiteral(" FCFA"));
}

void PaymentFormDialog::showMonths(const std::optional<StudentBalance>& balance) {
    // Without a balance, every month counts as free.
    const std::set<qint64> paid = balance ? balance->paidMonths : std::set<qint64>();
    const QList<qint64> months = StudentBalance::schoolMonths();
    bool anyFree = false;
    for (int i = 0; i < months.size(); ++i) {
        const bool free = !paid.contains(months[i]);
        anyFree = anyFree || free;
        const QString name = *PaymentModel::monthName(months[i]);
        // Index i matches the order in which the constructor added the months. A paid month keeps
        // its entry but is disabled and marked "✓".
        m_monthChoice->setItemText(i, free ? name : name + QStringLiteral("  ✓"));
        m_monthChoice->setEntryEnabled(i, free);
    }
    // The first free month shows while the form's month is none or paid; it becomes the month only
    // when picked.
    m_monthChoice->setValue(m_month ? QVariant(*m_month) : QVariant());
    // When no month is free, the combo hides and the "settled" strip shows in its place.
    m_monthChoice->setVisible(anyFree);
    m_settled->setVisible(!anyFree);
}

void PaymentFormDialog::chooseType(PaymentType type) {
    m_type = type;
    // Only a monthly fee shows the month area. m_month is kept while it is hidden, and submit
    // drops it for other types.
    m_monthArea->setVisible(type == PaymentType::mensualite);
    // Switching type overwrites any amount already typed with the new prefill.
    prefillAmount();
}

void PaymentFormDialog::chooseMethod(PaymentMethod method) {
    m_method = method;
    m_reference->setLabel(needsReference(method) ? QStringLiteral("Référence *") : QStringLiteral("Référence"));
    // Cheques ask for the cheque number. Every other method, cash included, shows the
    // transaction-ID hint.
    m_reference->setHint(method == PaymentMethod::cheque ? QStringLiteral("N° du chèque")
                                                         : QStringLiteral("ID transaction"));
}

void PaymentFormDialog::prefillAmount() {
    const auto amount = prefill(m_type, m_class, m_pupil.scholarshipPercent);
    // An empty field here means nothing is prefilled, and check refuses it until an amount is
    // typed.
    m_amount->setText(amount ? QString::number(*amount) : QString());
}

void PaymentFormDialog::submit() {
    // The balance is read now rather than watched, so the paid-month test uses the latest value
    // without adding a dependency.
    const auto& value = m_container.read(studentBalanceProvider(m_pupil.id));
    std::optional<std::set<qint64>> paid;
    if (value.isData() && value.value()) paid = value.value()->paidMonths;
    const Entry entry{.type = m_type,
                      .month = m_month,
                      .amount = m_amount->text(),
                      .method = m_method,
                      .reference = m_reference->text()};
    if (const auto problem = check(entry, paid)) return refuse(*problem);

    // One reading gives both the id "pay_<micros>" and createdAt in milliseconds (micros / 1000),
    // so the two always agree.
    const qint64 micros = identifierMicros();
    const QString reference = m_reference->text().trimmed();
    const QString note = m_note->text().trimmed();
    const PaymentModel payment{
        .id = QStringLiteral("pay_") + QString::number(micros),
        .studentId = m_pupil.id,
        .type = m_type,
        .amount = *DigitsValidator::readWhole(entry.amount),
        .month = m_type == PaymentType::mensualite ? m_month : std::nullopt,
        .method = m_method,
        .reference = reference.isEmpty() ? std::nullopt : std::optional(reference),
        .paidAt = m_paidAt,
        .academicYear = m_year,
        .receivedBy = m_container.read(currentUserNameProvider),
        .notes = note.isEmpty() ? std::nullopt : std::optional(note),
        .createdAt = QDateTime::fromMSecsSinceEpoch(micros / 1000),
    };
    QString receipt;
    // The lambda fills receipt by reference. finishWith runs only when runSave reports success;
    // otherwise the dialog stays open with every input as it was.
    if (runSave([&] { receipt = m_container.read(paymentRepositoryProvider).saveWithNextReceipt(payment); }))
        finishWith(receipt);
}

}  // namespace tav

#include "moc_payment_form_dialog.cpp"
