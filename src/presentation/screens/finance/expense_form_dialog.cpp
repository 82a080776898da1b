/*
 * Records one expense of an academic year. The constructor reads the clock once for the default
 * date and month, fills the category, month, staff and method boxes, and connects each box to a
 * setter. Those setters keep m_category, m_month, m_staffId, m_method and m_paidAt in step, and
 * submit reads these members along with the text fields. setCategory shows the month and staff
 * parts only where they apply, and chooseStaff fills the payee, amount and label from the list
 * that refreshStaff keeps in m_staff. submit checks the amount, the label and the reference in
 * that order, refuses a second salary for the same person and month, and otherwise saves through
 * runSave.
 */
#include "presentation/screens/finance/expense_form_dialog.h"

#include "core/pdf/formatters.h"
#include "data/repositories/identifiers.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/form_scroll_area.h"
#include "presentation/widgets/dialogs/form_text.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kWidth = 500;

ChoiceCombo* combo(const QString& name) {
    auto* box = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder);
    box->setObjectName(name);
    // The form's width decides, not the longest entry.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

InputField* field(const QString& name, const QString& label, const QString& hint) {
    auto* input = new InputField(label, hint);
    input->setObjectName(name);
    return input;
}

// A month that PaymentModel::monthName does not know gives an empty text.
QString monthName(qint64 month) {
    return PaymentModel::monthName(month).value_or(QString());
}

}  // namespace

ExpenseFormDialog::ExpenseFormDialog(state::Container& container, const QString& academicYear, QWidget* parent)
    : FormDialog(parent, QStringLiteral("Enregistrer une dépense"), QStringLiteral("Enregistrer")),
      m_container(container),
      m_watch(container, this, [this] { refreshStaff(); }),
      m_year(academicYear),
      m_categoryCombo(combo(QStringLiteral("categoryCombo"))),
      m_monthCombo(combo(QStringLiteral("monthCombo"))),
      m_staffCombo(combo(QStringLiteral("staffCombo"))),
      m_label(field(QStringLiteral("labelField"), QStringLiteral("Libellé"), QStringLiteral("Ex : Loyer octobre"))),
      m_amount(field(QStringLiteral("amountField"), QStringLiteral("Montant (FCFA)"), QStringLiteral("150000"))),
      m_date(new DateField),
      m_methodCombo(combo(QStringLiteral("methodCombo"))),
      m_reference(field(QStringLiteral("referenceField"), QStringLiteral("Référence"),
                        QStringLiteral("N° transaction ou chèque"))),
      m_payee(field(QStringLiteral("payeeField"), QStringLiteral("Bénéficiaire"),
                    QStringLiteral("Fournisseur, bailleur, prestataire..."))),
      m_notes(field(QStringLiteral("notesField"), QStringLiteral("Remarque"), QStringLiteral("Optionnel"))),
      m_error(new ErrorBox) {
    setObjectName(QStringLiteral("expenseFormDialog"));
    setContentWidth(kWidth);
    // A single reading of the container's clock gives the default payment time, the default month
    // and the last date that can be picked.
    const QDateTime now = container.read(clockProvider)();
    m_paidAt = now;
    m_month = defaultMonth(now.date());

    for (const ExpenseCategory category : ExpenseCategoryX::values())
        m_categoryCombo->addEntry(ExpenseCategoryX::displayName(category), int(category));
    m_categoryCombo->setValue(int(m_category));
    // Only the school months are offered, with the default month chosen.
    for (const qint64 month : schoolMonths()) m_monthCombo->addEntry(monthName(month), month);
    m_monthCombo->setValue(m_month);
    m_staffCombo->setPlaceholder(QStringLiteral("Choisir un membre du personnel"));
    for (const PaymentMethod method : PaymentMethodX::values())
        m_methodCombo->addEntry(PaymentMethodX::displayName(method), int(method));
    m_methodCombo->setValue(int(m_method));

    DigitsValidator::attach(m_amount->lineEdit(), 15);
    m_date->setObjectName(QStringLiteral("paidAtField"));
    m_date->setFormatter([](const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); });
    // A payment date can go back to 1 January 2020 and no later than the day the dialog opened.
    m_date->setRange(QDate(2020, 1, 1), now.date());
    m_date->setDate(now.date());
    m_error->setObjectName(QStringLiteral("expenseError"));

    auto* categoryBox = new LabeledControl(QStringLiteral("Poste de dépense"), m_categoryCombo);
    m_monthBox = new LabeledControl(QStringLiteral("Mois concerné"), m_monthCombo);
    // Hidden for the categories without a month, the row keeps its halves.
    QSizePolicy keep = m_monthBox->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_monthBox->setSizePolicy(keep);
    m_staffBox = new LabeledControl(QStringLiteral("Bénéficiaire du salaire"), m_staffCombo);
    auto* methodBox = new LabeledControl(QStringLiteral("Mode de règlement"), m_methodCombo);
    auto* dateBox = new LabeledControl(QStringLiteral("Date de règlement"), m_date);

    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    // sideBySide puts the two boxes in one row.
    fields->addLayout(sideBySide({categoryBox, m_monthBox}));
    fields->addWidget(m_staffBox);
    fields->addWidget(m_label);
    fields->addLayout(sideBySide({m_amount, dateBox}));
    fields->addLayout(sideBySide({methodBox, m_reference}));
    fields->addWidget(m_payee);
    fields->addWidget(m_notes);
    fields->addWidget(m_error);
    body()->addWidget(new FormScrollArea(form));
    setErrorBox(m_error);
    submitButton()->setDefault(true);

    connect(m_categoryCombo, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { setCategory(ExpenseCategory(value.toInt())); });
    connect(m_monthCombo, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { m_month = value.toLongLong(); });
    connect(m_staffCombo, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { chooseStaff(value.toString()); });
    connect(m_methodCombo, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { setMethod(PaymentMethod(value.toInt())); });
    // A picked date is stored at midnight; until a date is picked, m_paidAt keeps the time the
    // dialog opened.
    connect(m_date, &DateField::datePicked, this, [this](const QDate& day) { m_paidAt = QDateTime(day, QTime(0, 0)); });

    // setCategory and setMethod run once with the defaults, so the visible parts and the reference
    // label are right before any choice is made.
    setCategory(m_category);
    setMethod(m_method);
    refreshStaff();
    const QList<QWidget*> order{m_categoryCombo,      m_monthCombo,
                                m_staffCombo,         m_label->lineEdit(),
                                m_amount->lineEdit(), m_date,
                                m_methodCombo,        m_reference->lineEdit(),
                                m_payee->lineEdit(),  m_notes->lineEdit(),
                                cancelButton(),       submitButton()};
    // Tab moves through the list in order, from the category box to the save button.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // Focus is set from the event loop after the constructor returns, so it lands on the category
    // box once the dialog is up.
    QTimer::singleShot(0, m_categoryCombo, [combo = m_categoryCombo] { combo->setFocus(Qt::OtherFocusReason); });
}

QList<qint64> ExpenseFormDialog::schoolMonths() {
    return StudentBalance::schoolMonths();
}

qint64 ExpenseFormDialog::defaultMonth(const QDate& today) {
    const qint64 month = today.month();
    // Example: a date in a month that schoolMonths does not list gives 10.
    return schoolMonths().contains(month) ? month : 10;
}

bool ExpenseFormDialog::hasMonth(ExpenseCategory category) {
    // Only these four categories carry the month they pay for: they show the month box and keep a
    // month on save.
    return category == ExpenseCategory::salaire || category == ExpenseCategory::loyer ||
           category == ExpenseCategory::electricite || category == ExpenseCategory::eau;
}

QString ExpenseFormDialog::staffEntry(const TeacherModel& member) {
    // A vacataire is shown as such, since their salary field is not a monthly amount; any other
    // staff member shows their salary in francs.
    const QString pay = member.contract == ContractType::vacataire
                            ? QStringLiteral("vacataire")
                            : Formatters::montant(member.salary) + QStringLiteral(" F");
    return member.fullName() + QStringLiteral(" — ") + pay;
}

void ExpenseFormDialog::refreshStaff() {
    const auto& staff = m_watch.watch(teacherListProvider);
    // Every staff member is listed, whatever their role; while the list loads or after it fails,
    // m_staff is empty and chooseStaff finds nobody.
    m_staff = staff.valueOr({});
    QList<ChoiceCombo::Entry> entries;
    for (const TeacherModel& member : m_staff) entries.append({staffEntry(member), member.id});
    m_staffCombo->setEntries(entries);
}

void ExpenseFormDialog::setCategory(ExpenseCategory category) {
    m_category = category;
    // Only a salary names a staff member; the fields it filled in stay as they are.
    if (category != ExpenseCategory::salaire) {
        m_staffId.reset();
        m_staffCombo->setValue(QVariant());
    }
    m_monthBox->setVisible(hasMonth(category));
    m_staffBox->setVisible(category == ExpenseCategory::salaire);
}

void ExpenseFormDialog::setMethod(PaymentMethod method) {
    m_method = method;
    // Cash needs no reference; every other method marks it with "*", and submit refuses it when
    // empty.
    m_reference->setLabel(method == PaymentMethod::especes ? QStringLiteral("Référence")
                                                           : QStringLiteral("Référence *"));
}

void ExpenseFormDialog::chooseStaff(const QString& id) {
    const auto member = std::find_if(m_staff.begin(), m_staff.end(), [&](const TeacherModel& t) { return t.id == id; });
    // An identifier that is not in m_staff changes nothing.
    if (member == m_staff.end()) return;
    m_staffId = id;
    const QString name = member->fullName();
    m_payee->setText(name);
    // A vacataire's "salary" is an hourly rate: the amount is left to the user.
    if (member->contract != ContractType::vacataire) m_amount->setText(QString::number(member->salary));
    // The label names the month chosen at this moment; choosing another month afterwards leaves
    // the label as it is.
    m_label->setText(QStringLiteral("Salaire ") + monthName(m_month) + QStringLiteral(" — ") + name);
}

void ExpenseFormDialog::submit() {
    const qint64 amount = DigitsValidator::readWhole(m_amount->text()).value_or(0);
    // The checks run amount, then label, then reference, and only the first failure is shown; an
    // empty or unreadable amount reads as 0 and is refused.
    if (amount <= 0) return refuse(QStringLiteral("Le montant doit être supérieur à zéro"));
    const QString label = m_label->text().trimmed();
    if (label.isEmpty()) return refuse(QStringLiteral("Le libellé est requis"));
    const QString reference = m_reference->text().trimmed();
    if (m_method != PaymentMethod::especes && reference.isEmpty())
        return refuse(QStringLiteral("La référence est requise pour ") + PaymentMethodX::displayName(m_method));

    bool paidAlready = false;
    const bool saved = runSave([&] {
        auto& expenses = m_container.read(expenseRepositoryProvider);
        // A salary is refused only when a staff member is chosen and the repository already holds
        // one for that year, month and person; a salary with no staff member chosen is never
        // checked.
        paidAlready =
            m_category == ExpenseCategory::salaire && m_staffId && expenses.salaryPaid(m_year, m_month, *m_staffId);
        // Returning here saves nothing, yet runSave still reports success; the check after runSave
        // turns that into a refusal.
        if (paidAlready) return;
        // The record's creation time is read at saving, apart from m_paidAt, which is the payment
        // date shown in the form.
        const QDateTime now = m_container.read(clockProvider)();
        // teacherId is kept only for a salary and month only for the categories that hasMonth
        // names, whatever the hidden boxes still hold.
        const ExpenseModel expense{
            .id = newId(u"dep_"),
            .category = m_category,
            .label = label,
            .amount = amount,
            .paidAt = m_paidAt,
            .academicYear = m_year,
            .method = m_method,
            .reference = optionalText(reference),
            .payee = optionalText(m_payee->text()),
            .teacherId = m_category == ExpenseCategory::salaire ? m_staffId : std::nullopt,
            .month = hasMonth(m_category) ? std::optional(m_month) : std::nullopt,
            .recordedBy = m_container.read(currentUserNameProvider),
            .notes = optionalText(m_notes->text()),
            .createdAt = now,
        };
        expenses.save(expense);
    });
    // A failed save returns with the dialog and its inputs still open.
    if (!saved) return;
    if (paidAlready)
        return refuse(QStringLiteral("Le salaire de ") + monthName(m_month) +
                      QStringLiteral(" a déjà été versé à cette personne."));
    // true tells the opener that a record was saved.
    finishWith(true);
}

}  // namespace tav

#include "moc_expense_form_dialog.cpp"
