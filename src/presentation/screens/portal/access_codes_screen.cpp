/*
 * Runs the portal access-code screen: a role toggle and a search above a table of that role's
 * holders, with buttons to issue, replace, copy, print and send codes. Data flows from providers
 * through refresh into the table of the current role, one table per role, made on first use.
 * HolderDetails supplies each row's code, pupils or load as the row is drawn, and its changed
 * signal makes the rows draw again. A single code is written through the access code repository,
 * followed by a targeted refresh::accessCodes. Issuing the missing codes runs in timed steps
 * chained by a zero-delay timer; m_bulk holds the run's state, and while it is set a second run
 * cannot start until endBulk clears it.
 */
#include "presentation/screens/portal/access_codes_screen.h"

#include "core/messaging/whatsapp.h"
#include "core/pdf/access_code_pdf.h"
#include "platform/error/error.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/network_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/portal/holder_details.h"
#include "presentation/screens/portal/holder_table.h"
#include "presentation/screens/portal/new_code_dialog.h"
#include "presentation/screens/portal/publication_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <iterator>

namespace tav {
namespace {

// How long one step of "Générer les codes manquants" writes before the window gets its turn.
constexpr std::chrono::milliseconds kIssueStep{25};
// How often the screen shows the codes issued meanwhile.
constexpr std::chrono::milliseconds kShowEvery{500};

// The exception is wrapped in state::AsyncError only to get a message fit for the error bar.
QString messageOf(std::exception_ptr error) {
    return state::AsyncError(std::move(error)).message();
}

// Index into m_tables and into the toggle: parents are 0 and any other role is 1, which matches
// the order of the toggle's labels.
int indexOf(PortalRole role) {
    return role == PortalRole::parent ? 0 : 1;
}

QString bannerText(PortalRole role) {
    return role == PortalRole::parent
               ? QStringLiteral(
                     "Chaque parent reçoit un code qui lui donne accès aux notes, bulletins, absences et à "
                     "la situation financière de ses enfants uniquement.")
               : QStringLiteral(
                     "Chaque enseignant reçoit un code qui lui donne accès aux classes et matières que "
                     "vous lui avez attribuées.");
}

// The holders of a role, in the order of their list (a list still loading counts as empty).
std::vector<PortalHolder> holdersOf(PortalRole role, const std::vector<ParentContact>* parents,
                                    const std::vector<TeacherModel>* staff) {
    // Only the list of the requested role is used; a null list (still loading) leaves the result
    // empty.
    std::vector<PortalHolder> holders;
    if (role == PortalRole::parent && parents) {
        holders.reserve(parents->size());
        // Every guardian in the contacts list becomes a holder, so space is reserved for the whole
        // list; teachers are filtered, so nothing is reserved for them.
        for (const ParentContact& parent : *parents) holders.push_back(PortalHolder::fromParent(parent));
    } else if (role == PortalRole::enseignant && staff) {
        // Only staff whose role is enseignant become holders; other staff members are left out of
        // the portal list.
        for (const TeacherModel& member : *staff)
            if (member.role == StaffRole::enseignant) holders.push_back(PortalHolder::fromTeacher(member));
    }
    return holders;
}

}  // namespace

// "Générer les codes manquants" while it runs, a few holders per event-loop turn.
struct AccessCodesScreen::BulkIssue {
    PortalRole role;
    QString year;
    std::optional<QString> createdBy;
    QDateTime expiry;
    QStringList ids;
    // next is the index in ids of the next holder to check; issued counts only codes actually
    // written, since holders who already have one are skipped.
    qsizetype next = 0;
    qsizetype issued = 0;
    QStringList unseen;  // holders given a code that the screen does not show yet
    // Time since the screen last refreshed the issued codes, used to keep those refreshes to one
    // per kShowEvery.
    QElapsedTimer sinceShown;
};

AccessCodesScreen::AccessCodesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("accessCodesScreen"));
    // Each part is put in its place before it is filled, and made there: a widget moved to another parent is
    // styled again, with all it holds.
    m_page = new PageScaffold(QStringLiteral("Accès au portail"), this);
    // The role and the search take a second line of the bar, so that the actions fit beside the title at
    // 1366 pixels.
    auto* tools = new QWidget;
    m_page->setBarBottom(tools);
    tools->setObjectName(QStringLiteral("portalTools"));

    m_toggle = new SegmentedToggle({QStringLiteral("Parents"), QStringLiteral("Enseignants")}, tools);
    m_toggle->setObjectName(QStringLiteral("roleToggle"));
    // Toggle index 0 is parents and 1 teachers, the same mapping as indexOf.
    connect(m_toggle, &SegmentedToggle::currentChanged, this,
            [this](int index) { setRole(index == 0 ? PortalRole::parent : PortalRole::enseignant); });

    m_searchField = new SearchField(QStringLiteral("Rechercher..."), 260, tools);
    m_searchField->setObjectName(QStringLiteral("codeSearch"));
    // The search is kept in m_search so that every later refresh, including those caused by data
    // changes, filters with it.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
        m_view->scrollToTop();  // a narrowed list starts at its first match
    });
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(24, 0, 24, 14);
    toolsLayout->setSpacing(16);
    toolsLayout->addWidget(m_toggle);
    toolsLayout->addWidget(m_searchField);
    toolsLayout->addStretch(1);

    m_generateAll = new BusyButton(QStringLiteral("Générer les codes manquants"), theme::ButtonVariant::Outlined);
    m_generateAll->setObjectName(QStringLiteral("generateMissingButton"));
    m_generateAll->setIcon(theme::icon(u"key", theme::primary));
    m_generateAll->setIconSize(QSize(18, 18));
    m_generateAll->setBusyLook(BusyButton::BusyLook::InPlaceOfIcon);
    // The bulk run only starts from this button; genererTous ignores clicks while a run is in
    // progress.
    connect(m_generateAll, &QPushButton::clicked, this, &AccessCodesScreen::genererTous);
    m_page->addAction(m_generateAll);

    m_publish = new QPushButton(theme::icon(u"cloud-upload", theme::surface), QStringLiteral("Publier"));
    m_publish->setObjectName(QStringLiteral("publishButton"));
    m_publish->setIconSize(QSize(18, 18));
    theme::setVariant(m_publish, theme::ButtonVariant::Primary);
    connect(m_publish, &QPushButton::clicked, this, &AccessCodesScreen::openPublication);
    m_page->addAction(m_publish);

    auto* body = new QWidget;
    m_page->setBody(body, PageScaffold::Body::Fill, 1100);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(16);
    m_banner = new InfoStrip(InfoStrip::Tone::Info, bannerText(m_role), body);
    m_banner->setObjectName(QStringLiteral("portalBanner"));
    bodyLayout->addWidget(m_banner);

    m_body = new QStackedWidget(body);
    // The note's text depends on the role, so refresh sets it; it starts empty.
    m_empty = EmptyState::note(QString(), m_body);
    m_empty->setObjectName(QStringLiteral("codesEmptyNote"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(0, 32, 0, 0);
    m_body->addWidget(m_empty);

    m_details = new HolderDetails(container, this);
    // The teachers' table is made when their role is first chosen.
    m_tables[0] = makeHolderTable(
        PortalRole::parent, m_details, [this] { return m_canWrite; }, this);
    m_view = new DataTableView(m_body);
    m_view->setObjectName(QStringLiteral("codesTable"));
    // A guardian's pupils take up to three lines.
    m_view->setUniformRowHeight(62);
    // A guardian with three pupils needs three lines in the Enfants column, which the fixed row
    // height of 62 leaves room for.
    m_view->setRecordModel(m_tables[0]);
    connect(m_view, &DataTableView::buttonClicked, this, &AccessCodesScreen::onButton);
    m_body->addWidget(m_view);
    bodyLayout->addWidget(m_body, 1);

    // A holder's code, pupils or load changed: the rows on screen are drawn again.
    connect(m_details, &HolderDetails::changed, this, [this] {
        // Giving the shown table its own records again makes it ask its cells again, and the cells
        // now read the fresh details.
        RecordTable<PortalHolder>* shown = table();
        shown->setRecords(shown->records());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    // Tab follows the bar as it reads: the actions on the first line, then the role and the search, then
    // the table.
    QWidget* order[] = {m_generateAll, m_publish, m_toggle, m_searchField, m_view};
    // Each widget is chained to the next: five widgets give four setTabOrder calls, from
    // generateMissingButton to codesTable.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    refresh();
}

AccessCodesScreen::~AccessCodesScreen() = default;

RecordTable<PortalHolder>* AccessCodesScreen::table() const {
    return m_tables[indexOf(m_role)];
}

void AccessCodesScreen::refresh() {
    const auto& user = m_watch.watch(currentUserProvider);
    // Only a directeur can write; with no current user m_canWrite is false, which hides both
    // actions and every row button.
    m_canWrite = user && user->role == UserRole::directeur;
    // Only the count is shown: SQLite counts the role's codes rather than the screen reading them all.
    const auto& active = m_watch.watch(activeCodeCountProvider(m_role));
    // While the count is loading or failed the subtitle shows zero active codes.
    m_page->setSubtitle(portal::activeCodesLine(active.hasValue() ? active.value() : 0));

    const std::vector<ParentContact>* parents = nullptr;
    const std::vector<TeacherModel>* staff = nullptr;
    // Only the current role's list is read here, so the other list is neither loaded nor watched
    // until its role is chosen.
    if (m_role == PortalRole::parent)
        parents = m_watch.watch(parentContactsProvider).valueOrNull();
    else
        staff = m_watch.watch(teacherListProvider).valueOrNull();
    std::vector<PortalHolder> shown = holdersOf(m_role, parents, staff);
    // A blank or whitespace-only search shows everybody; otherwise holders are kept when matches
    // accepts the search text as typed.
    if (!m_search.trimmed().isEmpty())
        std::erase_if(shown, [this](const PortalHolder& holder) { return !holder.matches(m_search); });

    const bool online = m_watch.watch(canSyncProvider);
    m_generateAll->setVisible(m_canWrite);
    m_publish->setVisible(m_canWrite);
    // For a director offline, Publier stays visible but disabled.
    m_publish->setEnabled(online);

    m_banner->setText(bannerText(m_role));
    m_empty->setText(m_role == PortalRole::parent ? QStringLiteral("Aucun tuteur enregistré")
                                                  : QStringLiteral("Aucun enseignant enregistré"));
    // The view's model is only swapped when the role's table differs from the one it shows, so an
    // ordinary refresh does not reset the view.
    if (m_view->recordModel() != table()) m_view->setRecordModel(table());
    // Emptiness is taken before the records are moved into the table, since shown is empty
    // afterwards.
    const bool empty = shown.empty();
    table()->setRecords(std::move(shown));
    m_body->setCurrentWidget(empty ? static_cast<QWidget*>(m_empty) : m_view);
}

void AccessCodesScreen::setRole(PortalRole role) {
    // m_role is set before the toggle moves, so a call for the role already shown, such as one
    // coming back from the toggle, does nothing.
    if (role == m_role) return;
    m_role = role;
    // The teachers' table is created the first time their role is chosen and kept for later
    // switches.
    if (!m_tables[indexOf(role)])
        m_tables[indexOf(role)] = makeHolderTable(
            role, m_details, [this] { return m_canWrite; }, this);
    m_toggle->setCurrentIndex(indexOf(role));
    refresh();
    m_view->scrollToTop();
}

void AccessCodesScreen::onButton(int row, int column) {
    RecordTable<PortalHolder>* shown = table();
    // A click reported for a row the table no longer has is ignored.
    if (row < 0 || row >= shown->size()) return;
    // The holder is copied so that it stays valid even if the action's dialog or refresh replaces
    // the table's records.
    const PortalHolder holder = shown->at(row);
    switch (HolderColumn(column)) {
        case HolderColumn::Code:
            // A holder without a code has nothing to copy, so the click does nothing.
            if (const std::optional<AccessCode> code = m_details->of(holder).code) CodeChip::copy(this, code->code);
            break;
        case HolderColumn::Issue:
            generer(holder);
            break;
        case HolderColumn::Sheet:
            imprimer(holder);
            break;
        case HolderColumn::WhatsApp:
            envoyerCode(holder);
            break;
        default:
            break;
    }
}

void AccessCodesScreen::generer(const PortalHolder& holder) {
    // Nothing is issued without write rights or a current academic year.
    if (!m_canWrite || !m_container.read(currentAcademicYearProvider)) return;
    const auto* current = m_container.read(codeForTargetProvider(holder.id)).valueOrNull();
    // A lookup still loading, failed, or finding no code counts as no code: the code is issued at
    // once. Replacing an existing code first asks for confirmation.
    if (!current || !*current) {
        issueFor(holder);
        return;
    }
    ConfirmDialog* confirm =
        ConfirmDialog::ask(this,
                           {.title = QStringLiteral("Remplacer le code"),
                            .text = QStringLiteral("Le code actuel de ") + holder.name() +
                                    QStringLiteral(" sera retiré et ne fonctionnera plus. Un nouveau code sera émis."),
                            .confirmLabel = QStringLiteral("Remplacer")},
                           [this, holder](bool yes) {
                               if (yes) issueFor(holder);
                           });
    // The confirm button gets the warning look because the current code stops working.
    theme::setVariant(confirm->confirmButton(), theme::ButtonVariant::Warning);
}

void AccessCodesScreen::issueFor(const PortalHolder& holder) {
    // The year is read again here because issueFor may run later, after the confirmation dialog.
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year) return;
    AccessCode code;
    try {
        code = m_container.read(accessCodeRepositoryProvider)
                   .issue({.academicYear = *year,
                           .createdBy = m_container.read(currentUserNameProvider),
                           .expiresAt = portal::codeExpiry(QDate::currentDate()),
                           .role = holder.role,
                           .targetId = holder.id});
    } catch (...) {
        // Issuing is one transaction: the holder keeps the code they had.
        MessageBars::showError(this, messageOf(std::current_exception()));
        return;
    }
    // Only this holder's code entries are refreshed, then the dialog shows the new code.
    refresh::accessCodes(m_container, holder.role, {holder.id});
    (new NewCodeDialog(holder.name(), code, this))->openFor(this, [](const DialogResult&) {});
}

void AccessCodesScreen::genererTous() {
    // While a run is in progress m_bulk is set, so a second click returns here.
    if (!m_canWrite || m_bulk) return;
    const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
    if (!year) return;
    // Everybody of the role, whatever the search shows.
    QStringList ids;
    // Both lists are read and holdersOf uses the one of the current role. If that list is still
    // loading, ids is empty; the first step then ends at once with "Tout le monde a déjà un code".
    for (const PortalHolder& holder : holdersOf(m_role, m_container.read(parentContactsProvider).valueOrNull(),
                                                m_container.read(teacherListProvider).valueOrNull()))
        ids << holder.id;
    // Role, year, author and expiry are fixed at the start, so every code of the run shares them
    // even if the role shown changes meanwhile.
    m_bulk = std::make_unique<BulkIssue>(BulkIssue{.role = m_role,
                                                   .year = *year,
                                                   .createdBy = m_container.read(currentUserNameProvider),
                                                   .expiry = portal::codeExpiry(QDate::currentDate()),
                                                   .ids = ids});
    m_bulk->sinceShown.start();
    m_generateAll->setBusy(true);
    issueStep();
}

void AccessCodesScreen::issueStep() {
    if (!m_bulk) return;
    BulkIssue& bulk = *m_bulk;
    auto& codes = m_container.read(accessCodeRepositoryProvider);
    std::optional<QString> error;
    QElapsedTimer clock;
    clock.start();
    try {
        // Each step writes until kIssueStep has elapsed or the ids run out; the first id is always
        // checked because the clock has just started. A holder who already has a code for the year
        // is skipped and not counted.
        while (bulk.next < bulk.ids.size() && clock.elapsed() < kIssueStep.count()) {
            const QString& id = bulk.ids[bulk.next];
            if (!codes.forTarget(bulk.year, id)) {
                codes.issue({.academicYear = bulk.year,
                             .createdBy = bulk.createdBy,
                             .expiresAt = bulk.expiry,
                             .role = bulk.role,
                             .targetId = id});
                // Issued ids wait in unseen until the next throttled refresh of the screen.
                bulk.unseen << id;
                ++bulk.issued;
            }
            ++bulk.next;
        }
    } catch (...) {
        // An error stops the run: codes issued before it stay, and the failing id is not passed
        // over, since next was not advanced.
        error = messageOf(std::current_exception());
    }
    const bool more = !error && bulk.next < bulk.ids.size();
    // The count and the rows follow the codes as they come, a few times a second (each showing reads the
    // role's codes again).
    if (!bulk.unseen.isEmpty() && (!more || bulk.sinceShown.elapsed() >= kShowEvery.count())) {
        refresh::accessCodes(m_container, bulk.role, bulk.unseen);
        bulk.unseen.clear();
        bulk.sinceShown.restart();
    }
    if (more) {
        // A zero-delay timer gives the event loop its turn between steps; with this screen as
        // context, no further step runs once the screen is destroyed.
        QTimer::singleShot(0, this, &AccessCodesScreen::issueStep);
        return;
    }
    endBulk(error);
}

void AccessCodesScreen::endBulk(const std::optional<QString>& error) {
    // The count is taken before the run's state is released.
    const qsizetype issued = m_bulk ? m_bulk->issued : 0;
    m_bulk.reset();
    m_generateAll->setBusy(false);
    // An error is reported even if some codes were issued before it; otherwise the message says
    // how many were issued, or that nobody lacked a code.
    if (error)
        MessageBars::showError(this, *error);
    else if (issued == 0)
        MessageBars::show(this, QStringLiteral("Tout le monde a déjà un code"));
    else
        MessageBars::show(this, QString::number(issued) + QStringLiteral(" code(s) généré(s)"));
}

void AccessCodesScreen::imprimer(const PortalHolder& holder) {
    try {
        const HolderDetails::Details details = m_details->of(holder);
        // A holder without a code has no sheet to print.
        if (!details.code) return;
        const auto& config = m_container.read(schoolConfigProvider);
        // A configuration that failed with no value to fall back on is reported with its own
        // message; a failure that still has a value goes on with that value.
        if (const state::AsyncError* failure = config.error(); failure && !config.hasValue())
            throw Error(failure->message());
        if (!config.hasValue() || !config.value()) throw Error(QStringLiteral("Configuration introuvable"));
        const pdf::BuiltDocument sheet = AccessCodePdf::build(
            *details.code, *config.value(),
            holder.role == PortalRole::parent ? details.children : std::vector<StudentModel>{}, holder.name());
        showPdfOptions(this, sheet, portal::accessSheetFileName(holder.name()), QStringLiteral("Acces"),
                       QStringLiteral("Accès portail — ") + holder.name());
    } catch (...) {
        MessageBars::showError(this, messageOf(std::current_exception()));
    }
}

void AccessCodesScreen::envoyerCode(const PortalHolder& holder) {
    const std::optional<AccessCode> code = m_details->of(holder).code;
    // Without a code or a non-blank phone number there is nothing to send, which is also when the
    // row's button is disabled.
    if (!code || holder.phone.trimmed().isEmpty()) return;
    const auto& config = m_container.read(schoolConfigProvider);
    if (!config.hasValue() || !config.value()) return;
    // If WhatsApp could not be opened the user is told; otherwise nothing more happens here.
    if (!WhatsApp::ouvrir(WhatsApp::codeAcces(code->code, *config.value(), holder.name()), holder.phone))
        MessageBars::show(this, QStringLiteral("WhatsApp n'a pas pu être ouvert."));
}

void AccessCodesScreen::openPublication() {
    // The rights and the connection are checked again here, even though refresh already hides or
    // disables the button.
    if (!m_canWrite || !m_container.read(canSyncProvider)) return;
    (new PublicationDialog(m_container, this))->openFor(this, [](const DialogResult&) {});
}

}  // namespace tav

#include "moc_access_codes_screen.cpp"
