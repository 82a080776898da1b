/*
 * Builds the dialog that creates a service of one kind for one academic year, or edits an existing
 * one. The constructor fills the fields from the edited service, if there is one, and sets the tab
 * order. A watcher refills the supervisor list whenever the staff changes. Each edit to a number
 * field recomputes the annual-total strip. On submit the name is checked, a ServiceModel is
 * assembled from the fields and saved through the service repository inside runSave, and the
 * dialog closes only when the save succeeds.
 */
#include "presentation/screens/services/service_form_dialog.h"

#include "core/pdf/formatters.h"
#include "data/repositories/identifiers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/form_scroll_area.h"
#include "presentation/widgets/dialogs/form_text.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kWidth = 520;

// Builds a named InputField. Numeric fields also get a DigitsValidator on their line edit, so they
// only ever hold digits.
InputField* field(const QString& name, const QString& label, const QString& hint, bool numeric = false) {
    auto* input = new InputField(label, hint);
    input->setObjectName(name);
    if (numeric) DigitsValidator::attach(input->lineEdit(), 12);
    return input;
}

// When readWhole yields no value, for example on a blank field, the result is 0. So an emptied fee
// counts as 0 in the total and is saved as 0.
qint64 whole(const InputField* input) {
    return DigitsValidator::readWhole(input->text()).value_or(0);
}

}  // namespace

// The submit button reads "Enregistrer" when editing and "Créer" when creating. The watcher calls
// refreshStaff each time the staff list it watches changes.
ServiceFormDialog::ServiceFormDialog(state::Container& container, ServiceType kind, const QString& academicYear,
                                     const std::optional<ServiceModel>& service, QWidget* parent)
    : FormDialog(parent, QString(), service ? QStringLiteral("Enregistrer") : QStringLiteral("Créer")),
      m_container(container),
      m_watch(container, this, [this] { refreshStaff(); }),
      m_kind(kind),
      m_year(academicYear),
      m_edited(service),
      m_name(field(QStringLiteral("nameField"), QStringLiteral("Nom"), ServiceKind::of(kind).nameHint)),
      m_description(
          field(QStringLiteral("descriptionField"), QStringLiteral("Description courte"), QStringLiteral("Optionnel"))),
      m_details(new QPlainTextEdit),
      m_registration(
          field(QStringLiteral("registrationField"), QStringLiteral("Inscription (FCFA)"), QStringLiteral("0"), true)),
      m_monthly(
          field(QStringLiteral("monthlyField"), QStringLiteral("Mensualité (FCFA)"), QStringLiteral("10000"), true)),
      m_capacity(
          field(QStringLiteral("capacityField"), QStringLiteral("Places"), QStringLiteral("0 = illimité"), true)),
      m_supervisor(new ChoiceCombo(ChoiceCombo::Fallback::Placeholder)),
      m_total(new InfoStrip(InfoStrip::Tone::Info)),
      m_error(new ErrorBox) {
    setObjectName(QStringLiteral("serviceFormDialog"));
    const ServiceKind& texts = ServiceKind::of(kind);
    setTitle((service ? QStringLiteral("Modifier la ") : QStringLiteral("Nouvelle ")) + texts.noun);
    setContentWidth(kWidth);

    m_details->setObjectName(QStringLiteral("detailsField"));
    m_details->setPlaceholderText(texts.detailsHint);
    m_details->setTabChangesFocus(true);
    // Three lines of text.
    m_details->setFixedHeight(m_details->fontMetrics().lineSpacing() * 3 + 24);
    m_supervisor->setObjectName(QStringLiteral("supervisorCombo"));
    m_supervisor->setPlaceholder(QStringLiteral("Non désigné"));
    m_supervisor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_supervisor->setMinimumContentsLength(10);
    m_total->setObjectName(QStringLiteral("annualTotal"));
    m_error->setObjectName(QStringLiteral("serviceError"));

    // Only an edit pre-fills the text fields and the supervisor. The number fields below are
    // always filled, with 0 for a new service.
    if (service) {
        m_name->setText(service->name);
        m_description->setText(service->description.value_or(QString()));
        m_details->setPlainText(service->details.value_or(QString()));
        // The id is stored before refreshStaff runs, so the first fill of the combo can select it.
        m_supervisorId = service->supervisorId;
    }
    m_registration->setText(QString::number(service ? service->registrationFee : 0));
    m_monthly->setText(QString::number(service ? service->monthlyFee : 0));
    m_capacity->setText(QString::number(service ? service->capacity : 0));

    QHBoxLayout* numbers = sideBySide({m_registration, m_monthly, m_capacity});

    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    fields->addWidget(m_name);
    fields->addWidget(m_description);
    fields->addWidget(new LabeledControl(texts.detailsHeading, m_details));
    fields->addLayout(numbers);
    fields->addWidget(new LabeledControl(texts.supervisorCaption, m_supervisor));
    fields->addWidget(m_total);
    fields->addWidget(m_error);
    body()->addWidget(new FormScrollArea(form));
    setErrorBox(m_error);
    submitButton()->setDefault(true);
    for (InputField* number : {m_registration, m_monthly, m_capacity})
        connect(number, &InputField::edited, this, &ServiceFormDialog::refreshTotal);
    connect(m_supervisor, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        // The "Non désigné" entry carries an invalid QVariant, so choosing it clears the
        // supervisor.
        m_supervisorId = id.isValid() ? std::optional(id.toString()) : std::nullopt;
    });

    const QList<QWidget*> order{
        m_name->lineEdit(),    m_description->lineEdit(), m_details,    m_registration->lineEdit(),
        m_monthly->lineEdit(), m_capacity->lineEdit(),    m_supervisor, cancelButton(),
        submitButton()};
    // Chains each widget to the next one in the list. Tab therefore runs from the name through the
    // numbers and the supervisor to the buttons.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // Both calls run here, after m_supervisorId is set, so the stored supervisor is selected and
    // the total strip has text before any edit.
    refreshStaff();
    refreshTotal();
    // The zero-delay timer defers the focus until the event loop runs, once the dialog is shown.
    // Using m_name as the context drops the call if the field is gone by then.
    QTimer::singleShot(0, m_name, [edit = m_name->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

// Counts the registration fee once plus nine monthly fees. For example, 5000 registration and
// 10000 monthly give 5000 + 90000 = 95000.
QString ServiceFormDialog::annualTotalText(qint64 registration, qint64 monthly) {
    return QStringLiteral("Total annuel par élève : ") + Formatters::montant(registration + 9 * monthly) +
           QStringLiteral(" FCFA (inscription + 9 mensualités).");
}

void ServiceFormDialog::refreshStaff() {
    // With no value from the provider the staff list is empty, and the combo then holds only "Non
    // désigné".
    const std::vector<TeacherModel> staff = m_watch.watch(teacherListProvider).valueOr({});
    QList<ChoiceCombo::Entry> entries{{QStringLiteral("Non désigné"), QVariant()}};
    for (const TeacherModel& member : staff)
        entries.append({member.fullName() + QStringLiteral(" — ") + StaffRoleX::displayName(member.role), member.id});
    m_supervisor->setEntries(entries);
    // A supervisor who left the staff shows "Non désigné" and is kept unless another is chosen.
    m_supervisor->setValue(m_supervisorId ? QVariant(*m_supervisorId) : QVariant());
}

void ServiceFormDialog::refreshTotal() {
    // Blank or unreadable fields count as 0 here.
    m_total->setText(annualTotalText(whole(m_registration), whole(m_monthly)));
}

void ServiceFormDialog::submit() {
    const QString name = m_name->text().trimmed();
    // A name made only of spaces trims to empty and is refused before anything is saved.
    if (name.isEmpty()) return refuse(QStringLiteral("Le nom est requis"));
    const bool saved = runSave([&] {
        const QDateTime now = m_container.read(clockProvider)();
        // An edit keeps the service's id, active flag and creation time. A new service gets a
        // fresh "srv_" id, is active, and takes the clock's current time. Blank description or
        // details text goes through optionalText.
        const ServiceModel service{
            .id = m_edited ? m_edited->id : newId(u"srv_"),
            .type = m_kind,
            .name = name,
            .description = optionalText(m_description->text()),
            .registrationFee = whole(m_registration),
            .monthlyFee = whole(m_monthly),
            .capacity = whole(m_capacity),
            .details = optionalText(m_details->toPlainText()),
            .supervisorId = m_supervisorId,
            .academicYear = m_year,
            .isActive = m_edited ? m_edited->isActive : true,
            .createdAt = m_edited ? m_edited->createdAt : now,
        };
        m_container.read(serviceRepositoryProvider).saveService(service);
    });
    // If the save fails, finishWith is not called and the dialog stays open with the entered
    // values.
    if (saved) finishWith(true);
}

}  // namespace tav

#include "moc_service_form_dialog.cpp"
