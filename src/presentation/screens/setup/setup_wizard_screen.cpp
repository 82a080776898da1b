/*
 * Builds the first-run wizard: a stepper bar at the top, a scrolling centred column holding the
 * six step pages, and a navigation bar at the bottom. The step changes only through goTo, which
 * shows one page, moves the stepper, swaps the buttons and refills the summary when the last step
 * opens. draft() reads every step's controls at the moment it is called. complete() requires a
 * type, builds the settings row and hands it to the config notifier; leaving the screen is up to
 * whoever watches the settings.
 */
#include "presentation/screens/setup/setup_wizard_screen.h"

#include "core/app_settings.h"

#include "presentation/providers/config_providers.h"
#include "presentation/screens/setup/academic_year_step.h"
#include "presentation/screens/setup/contact_step.h"
#include "presentation/screens/setup/image_picker.h"
#include "presentation/screens/setup/school_identity_step.h"
#include "presentation/screens/setup/school_type_step.h"
#include "presentation/screens/setup/signature_step.h"
#include "presentation/screens/setup/summary_step.h"
#include "presentation/screens/setup/wizard_stepper.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tav {

namespace {

// What "Ville" holds before anything is typed: the city most of our schools are in.
const QString kDefaultCity = QString::fromUtf8(settings::kDefaultCity);
// The colour the swatches start on. It reaches the settings unchanged if the user picks no other.
const QString kDefaultColour = QStringLiteral("#0F6E56");
// Caps the form column. The stepper uses this width plus 120.
constexpr int kContentWidth = 720;

}  // namespace

// today is passed on only to the year step, which uses it to compute its default year.
SetupWizardScreen::SetupWizardScreen(state::Container& container, QWidget* parent, std::function<QDate()> today)
    : QWidget(parent), m_container(container) {
    m_stepper =
        new WizardStepper({QStringLiteral("Établissement"), QStringLiteral("Type"), QStringLiteral("Contact"),
                           QStringLiteral("Année"), QStringLiteral("Signature"), QStringLiteral("Confirmation")},
                          this);

    // One step shown at a time. Not a stacked widget: that one is as tall as its tallest step, which would
    // make a short step scroll on a low window.
    m_pages = new QWidget;
    auto* pagesLayout = new QVBoxLayout(m_pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    // The step pages get no parent here. Adding them to pagesLayout makes m_pages their parent, so
    // they are deleted with the screen.
    m_identity = new SchoolIdentityStep(kDefaultCity, kDefaultColour);
    m_type = new SchoolTypeStep;
    m_contact = new ContactStep;
    m_year = new AcademicYearStep(std::move(today));
    m_signature = new SignatureStep;
    m_summary = new SummaryStep;
    // stepPages() gives the order that goTo matches against step indexes, and the stepper's six
    // names follow that same order.
    for (QWidget* page : stepPages()) pagesLayout->addWidget(page);

    // The step's content, centred and at most 720 wide, scrolls when the window is too low.
    auto* column = new QWidget;
    auto* columnLayout = new QHBoxLayout(column);
    columnLayout->setContentsMargins(24, 32, 24, 32);
    m_pages->setMaximumWidth(kContentWidth);
    columnLayout->addStretch();
    // Stretch 100 against the two empty stretches lets the pages take the whole width up to 720.
    // Past that, the side stretches share the rest and keep the pages centred.
    columnLayout->addWidget(m_pages, 100);
    columnLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    // widgetResizable makes the column follow the viewport's width. A scroll bar appears only when
    // the column needs more height than the viewport has.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from the last control to the first; focus scrolls into view
    scroll->setWidget(column);

    m_back = new QPushButton(QStringLiteral("← Précédent"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_next = new QPushButton(QStringLiteral("Suivant →"), this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_finish = new QPushButton(QStringLiteral("Commencer à utiliser l'application"), this);
    m_finish->setObjectName(QStringLiteral("finishButton"));
    theme::setVariant(m_next, theme::ButtonVariant::Primary);
    theme::setVariant(m_finish, theme::ButtonVariant::Primary);
    // With autoDefault off, focusing one of these buttons does not make it the default button.
    for (QPushButton* button : {m_back, m_next, m_finish}) button->setAutoDefault(false);
    // goTo clamps the index, so these clicks can never move outside steps 0 to 5.
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_step - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goTo(m_step + 1); });
    connect(m_finish, &QPushButton::clicked, this, &SetupWizardScreen::complete);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("wizardNavigation"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#wizardNavigation { background: %1; border-top: 1px solid %2; }")
                           .arg(theme::css(theme::surface), theme::css(theme::border)));
    MessageBars::keepClear(bar);  // "Sélectionnez un type d'école" must not hide the button it is about
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(24, 12, 24, 12);
    barLayout->addWidget(m_back);
    barLayout->addStretch();
    barLayout->addWidget(m_next);
    barLayout->addWidget(m_finish);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("wizardStepperBar"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("QWidget#wizardStepperBar { background: %1; border-bottom: 1px solid %2; }")
                           .arg(theme::css(theme::surface), theme::css(theme::border)));
    // The steps stay above the form on a wide window: the first and last circles sit near its edges.
    m_stepper->setMaximumWidth(kContentWidth + 120);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(24, 12, 24, 4);
    topLayout->addStretch();
    topLayout->addWidget(m_stepper, 100);
    topLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(bar);
    // Nothing is hidden until this call, so without it all six pages and all three buttons would
    // show at once.
    goTo(0);
}

QList<QWidget*> SetupWizardScreen::stepPages() const {
    // A page's index here is its step number, which goTo and the stepper rely on.
    return {m_identity, m_type, m_contact, m_year, m_signature, m_summary};
}

// Texts are taken untrimmed. The type stays empty while no card is checked, and the picture paths
// are empty while nothing is chosen.
SetupDraft SetupWizardScreen::draft() const {
    SetupDraft d;
    d.name = m_identity->name();
    d.address = m_identity->address();
    d.city = m_identity->city();
    d.matricule = m_identity->matricule();
    d.colour = m_identity->colour();
    d.type = m_type->type();
    d.phone = m_contact->phone();
    d.email = m_contact->email();
    d.website = m_contact->website();
    d.director = m_contact->director();
    d.academicYear = m_year->academicYear();
    d.currency = m_year->currency();
    d.language = m_year->language();
    d.signaturePath = m_signature->signature().path();
    d.sealPath = m_signature->seal().path();
    return d;
}

void SetupWizardScreen::goTo(int step) {
    // For example, Précédent on step 0 asks for -1 and stays on 0; Suivant on step 5 asks for 6
    // and stays on 5.
    m_step = std::clamp(step, 0, kStepCount - 1);
    // The summary is refilled every time the last step opens, before that page is shown, so edits
    // made after going back appear on the next visit.
    if (m_step == kStepCount - 1) m_summary->showDraft(draft());
    const QList<QWidget*> pages = stepPages();
    for (int i = 0; i < pages.size(); ++i) pages.at(i)->setVisible(i == m_step);
    m_stepper->setCurrent(m_step);
    // The back button's place stays reserved on the first step.
    QSizePolicy keep = m_back->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(keep);
    m_back->setVisible(m_step > 0);
    m_next->setVisible(m_step < kStepCount - 1);
    // On the last step the finish button takes Suivant's place, right after the stretch.
    m_finish->setVisible(m_step == kStepCount - 1);
}

void SetupWizardScreen::complete() {
    const SetupDraft d = draft();
    // The message bar names the missing choice, but the screen stays on the summary step; the user
    // has to go back to the Type step.
    if (!d.type) {
        MessageBars::show(this, QStringLiteral("Sélectionnez un type d'école"));
        return;
    }
    // Creation and update times come from two separate clock reads, so they may differ slightly.
    const QDateTime createdAt = QDateTime::currentDateTime();
    const SchoolConfigModel config = schoolConfigFromDraft(d, createdAt, QDateTime::currentDateTime());
    // The save can end with this screen being deleted. The guard lets the catch block check that
    // the screen still exists before it uses this.
    QPointer<SetupWizardScreen> self(this);
    try {
        // The command refreshes the settings itself: the router then leaves the wizard.
        m_container.notifier(schoolConfigNotifierProvider).saveConfig(config);
    } catch (...) {
        if (!self) return;
        // Any exception becomes a message bar. The wizard stays where it is with every field
        // intact, so the user can press finish again.
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
    }
}

}  // namespace tav

#include "moc_setup_wizard_screen.cpp"
