/*
 * A settings tab that stacks three cards: the backup status, a fixed list of what a backup holds
 * together with the action buttons, and the history of archives. It also runs backups, archive
 * checks and restores on worker threads. refresh() reads lastBackupProvider and backupListProvider
 * through m_watch, which calls it again whenever they change. Each action returns early when
 * isBusy(), calls setBusy with its button, starts the work through runOnWorkers with a
 * QFutureWatcher, and calls setIdle once the result is handled. A restore goes from pickAndRestore
 * or a history row to confirmRestore, which inspects the archive and shows a dialog, and then to
 * restore, which closes the database and requires a restart before the worker replaces the file.
 */
#include "presentation/screens/settings/backup_tab.h"

#include "core/pdf/pdf_output.h"
#include "data/repositories/student_repository.h"
#include "database/worker_connection.h"
#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/file_dialog_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/restart_providers.h"
#include "presentation/screens/settings/backup_dialogs.h"
#include "presentation/screens/settings/backup_history_card.h"
#include "presentation/screens/settings/backup_status_card.h"
#include "presentation/screens/settings/backup_texts.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/behaviour/busy_group.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/layout/titled_card.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
namespace {

// A function-local static: the list is built on the first call and shared by every later call.
const QStringList& contents() {
    static const QStringList lines{QStringLiteral("Élèves, tuteurs et classes"),
                                   QStringLiteral("Notes, bulletins et décisions de passage"),
                                   QStringLiteral("Paiements et reçus"),
                                   QStringLiteral("Présences"),
                                   QStringLiteral("Utilisateurs et configuration de l'école"),
                                   QStringLiteral("Signature du directeur et cachet")};
    return lines;
}

}  // namespace

BackupTab::BackupTab(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_busy(new BusyGroup(this)) {
    setObjectName(QStringLiteral("backupTab"));
    m_status = new BackupStatusCard(this);
    m_saveNow = m_status->saveButton();
    // No target means the archive goes into the default backup folder.
    connect(m_saveNow, &QPushButton::clicked, this, [this] { createBackup(std::nullopt); });
    m_history = new BackupHistoryCard(this);
    connect(m_history, &BackupHistoryCard::restoreRequested, this, &BackupTab::confirmRestore);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_status);
    layout->addWidget(actionsCard());
    layout->addWidget(m_history);
    layout->addStretch(1);
    // The first refresh() fills both cards at once and registers the providers with m_watch.
    refresh();
}

QWidget* BackupTab::actionsCard() {
    auto* card = new TitledCard(QStringLiteral("Que contient une sauvegarde"), this);
    card->setObjectName(QStringLiteral("backupActionsCard"));
    for (const QString& line : contents()) {
        auto* tick = new QLabel;
        tick->setPixmap(theme::iconPixmap(u"check", theme::primary, 16, devicePixelRatioF()));
        auto* text = new QLabel(line);
        theme::setTextStyle(text, theme::TextStyle::Body);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(tick);
        row->addWidget(text, 1);
        card->content()->addLayout(row);
    }
    auto* usb = new InfoStrip(InfoStrip::Tone::Info,
                              QStringLiteral("Copiez régulièrement vos sauvegardes sur une clé USB ou un disque "
                                             "externe. Une sauvegarde restée sur le même ordinateur ne protège pas "
                                             "d'une panne de cet ordinateur."));
    usb->setObjectName(QStringLiteral("usbNote"));
    usb->setIcon(theme::icon(u"usb", Qt::black));
    card->content()->addSpacing(6);
    card->content()->addWidget(usb);

    m_elsewhere = new BusyButton(QStringLiteral("Sauvegarder vers…"), theme::ButtonVariant::Outlined);
    m_elsewhere->setObjectName(QStringLiteral("backupElsewhereButton"));
    connect(m_elsewhere, &QPushButton::clicked, this, &BackupTab::exportElsewhere);
    m_openFolder = new QPushButton(QStringLiteral("Ouvrir le dossier"));
    m_openFolder->setObjectName(QStringLiteral("openBackupFolderButton"));
    connect(m_openFolder, &QPushButton::clicked, this, &BackupTab::openFolder);
    m_pickRestore = new BusyButton(QStringLiteral("Restaurer une sauvegarde"), theme::ButtonVariant::Outlined);
    m_pickRestore->setObjectName(QStringLiteral("pickRestoreButton"));
    m_pickRestore->setProperty("tone", QStringLiteral("danger"));  // outlined, in red
    connect(m_pickRestore, &QPushButton::clicked, this, &BackupTab::pickAndRestore);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_elsewhere);
    buttons->addWidget(m_openFolder);
    buttons->addStretch(1);
    buttons->addWidget(m_pickRestore);
    card->content()->addSpacing(6);
    card->content()->addLayout(buttons);
    // The group's members are the four action buttons, read through the lambda each time it is
    // called; history row buttons are not members and are switched by setBusy and setIdle instead.
    m_busy->setMembers([this] { return QList<QWidget*>{m_saveNow, m_elsewhere, m_openFolder, m_pickRestore}; });
    return card;
}

void BackupTab::refresh() {
    const auto& last = m_watch.watch(lastBackupProvider);
    const auto& list = m_watch.watch(backupListProvider);
    // Still computing or failed: no backup and an empty list.
    const std::optional<QDateTime> newest =
        last.display() == state::Phase::Data ? last.value() : std::optional<QDateTime>();
    // The clock is read at each refresh, so lateness is judged against the time of the latest
    // refresh.
    m_status->setStatus(newest, m_container.read(clockProvider)());
    // A list still loading or failed shows as no archives.
    m_history->setPaths(list.display() == state::Phase::Data ? list.value() : QStringList());
}

bool BackupTab::isBusy() const {
    return m_busy->isBusy();
}

// Marks the group busy with `pressed` as the button showing progress.
void BackupTab::setBusy(BusyButton* pressed) {
    m_busy->start(pressed);
    // The archives' lines too, those made meanwhile included.
    m_history->setActionsEnabled(false);
}

// Row buttons come back first, then the group finishes.
void BackupTab::setIdle() {
    m_history->setActionsEnabled(true);
    m_busy->finish();
}

void BackupTab::createBackup(const std::optional<QString>& target) {
    // A second action while one is running is ignored.
    if (isBusy()) return;
    // The button that shows the work depends on the target: a chosen file uses "Sauvegarder
    // vers…", otherwise "Sauvegarder maintenant".
    setBusy(target ? m_elsewhere : m_saveNow);
    try {
        const auto& config = m_container.read(schoolConfigProvider);
        // Thrown inside the try, so the catch below shows the message and returns the tab to idle.
        if (config.display() != state::Phase::Data || !config.value())
            throw Error(QStringLiteral("Configuration introuvable"));
        // Copied by value, so the worker keeps its own config whatever happens to the provider
        // meanwhile.
        const SchoolConfigModel school = *config.value();
        const WorkerConnection connection = WorkerConnection::of(*m_container.read(databaseProvider));
        const BackupService service = m_container.read(backupServiceProvider);
        // The copy, its check and the compression take seconds on a large school: they run on a worker, with
        // a database connection of their own, while this window goes on answering. No checkpoint is needed
        // first: the online copy reads every committed change, whether in the main file or not.
        auto* watcher = new QFutureWatcher<QString>(this);
        // finished is delivered on this thread; the watcher is parented to the tab and deleted
        // after its result has been handed on.
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            backupWritten(watcher->future());
        });
        // Everything is captured by value, so the worker shares no state with this widget.
        watcher->setFuture(runOnWorkers([service, school, connection, target] {
            // The year's pupils, whatever the pupils screen's search and filter narrow its list to: counted
            // there too, rather than read whole on the window's thread.
            qint64 pupils = 0;
            {
                // The inner block ends the worker's connection before service.create runs.
                const std::unique_ptr<AppDatabase> db = connection.open();
                pupils = StudentRepository(*db).count(school.academicYear);
            }
            return service.create(school, pupils, {}, target);
        }));
    } catch (...) {
        // A failure before the work starts never reaches backupWritten, so setIdle must be called
        // here.
        MessageBars::show(
            this, QStringLiteral("Sauvegarde impossible : ") + state::AsyncError(std::current_exception()).message());
        setIdle();
    }
}

void BackupTab::backupWritten(QFuture<QString> written) {
    try {
        // result() rethrows an exception thrown on the worker, which lands in the catch below.
        const QString path = written.result();
        refresh::backups(m_container);
        const QFileInfo file(path);
        const QString folder = file.absolutePath();
        // The bar's action may run much later; a QPointer to the window lets the error message be
        // skipped if that window is gone.
        QPointer<QWidget> window(this->window());
        MessageBars::showAction(this, QStringLiteral("Sauvegarde créée : ") + BackupTexts::size(file.size()),
                                QStringLiteral("Ouvrir le dossier"), [folder, window] {
                                    try {
                                        openPath(folder);
                                    } catch (...) {
                                        if (window)
                                            MessageBars::showError(
                                                window, state::AsyncError(std::current_exception()).message());
                                    }
                                });
    } catch (...) {
        MessageBars::show(
            this, QStringLiteral("Sauvegarde impossible : ") + state::AsyncError(std::current_exception()).message());
    }
    // Reached after success and failure alike, so the tab never stays busy.
    setIdle();
}

void BackupTab::exportElsewhere() {
    if (isBusy()) return;
    const auto& config = m_container.read(schoolConfigProvider);
    // Without a loaded school config the button does nothing; the suggested name needs its name
    // and year.
    if (config.display() != state::Phase::Data || !config.value()) return;
    const QString suggested =
        QDir(m_container.read(backupServiceProvider).documentsFolder())
            .filePath(BackupTexts::suggestedFileName(config.value()->name, config.value()->academicYear));
    // The file dialog is modal and runs its own event loop, so the tab could be destroyed before
    // it returns; self is checked afterwards.
    QPointer<BackupTab> self(this);
    const QString chosen =
        m_container.read(fileDialogsProvider).saveFile(this, QStringLiteral("Enregistrer la sauvegarde"), suggested);
    // An empty result means the user cancelled.
    if (!self || chosen.isEmpty()) return;
    createBackup(chosen);
}

void BackupTab::openFolder() {
    try {
        openPath(m_container.read(backupServiceProvider).defaultFolder());
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
    }
}

void BackupTab::openPath(const QString& path) {
    PdfOutput::openFolder(path);
}

void BackupTab::pickAndRestore() {
    if (isBusy()) return;
    QPointer<BackupTab> self(this);
    const QString chosen =
        m_container.read(fileDialogsProvider).openFile(this, QStringLiteral("Choisir une sauvegarde"), QString());
    if (!self || chosen.isEmpty()) return;
    confirmRestore(chosen, m_pickRestore);
}

// The single-shot timer's context is the dialog, so a pending step is dropped if the dialog is
// deleted. Each turn runs one prepareSurface() step and reschedules itself until it returns true;
// only then does the tab go idle and the dialog open.
void BackupTab::openWhenPrepared(ModalDialog* dialog) {
    QTimer::singleShot(1, dialog, [this, dialog] {
        if (!dialog->prepareSurface()) {
            openWhenPrepared(dialog);
            return;
        }
        setIdle();
        dialog->openFor(this, {});
    });
}

void BackupTab::confirmRestore(const QString& path, BusyButton* pressed) {
    if (isBusy()) return;
    // Kept so restore() can show its progress on the same button. Being a QPointer, it becomes
    // null if a history rebuild deletes that row, and setBusy then gets null.
    m_restoreFrom = pressed;
    setBusy(pressed);
    const BackupService service = m_container.read(backupServiceProvider);
    // Reading the archive through to check its digest takes seconds on a large school.
    auto* watcher = new QFutureWatcher<BackupCheck>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        // A worker exception is turned into check.error instead of escaping the slot.
        BackupCheck check;
        try {
            check = watcher->result();
        } catch (...) {
            check.error = state::AsyncError(std::current_exception()).message();
        }
        // The dialog is made in this turn, its window and pixels in the next few, and it is shown after them:
        // its first paint, over the whole window, is the longest thing the window does here, and together they
        // would hold it for more than a frame. The tab stays busy until then.
        ModalDialog* dialog = nullptr;
        if (!check.isUsable()) {
            // "Fichier invalide" stands in when the check carries no error text.
            dialog = new BackupUnusableDialog(check.error.value_or(QStringLiteral("Fichier invalide")), this);
        } else {
            auto* question = new RestoreConfirmDialog(*check.info, this);
            connect(question, &ModalDialog::closedWith, this, [this, path](const DialogResult& answer) {
                // Only a true answer restores; any other close does nothing more, since the tab
                // already went idle when the dialog opened.
                if (answer.valueAs<bool>().value_or(false)) restore(path);
            });
            dialog = question;
        }
        openWhenPrepared(dialog);
    });
    watcher->setFuture(runOnWorkers([service, path] { return service.inspect(path); }));
}

void BackupTab::restore(const QString& path) {
    if (isBusy()) return;
    setBusy(m_restoreFrom);
    const BackupService service = m_container.read(backupServiceProvider);
    // No connection may hold the file while it is replaced, and none is opened again in this run: from here
    // on the application has to be restarted, whatever the outcome. The shell then puts its restart page in
    // place of this tab, so the outcome is shown over the window, which outlives the tab.
    m_container.read(databaseProvider)->close();
    // Required before the worker starts, so even a failed restore leaves the restart request in
    // place.
    m_container.notifier(restartRequiredProvider).require();
    QWidget* top = window();
    // Parented to the window rather than the tab, so the watcher and its slot survive the tab
    // being replaced by the restart page.
    auto* watcher = new QFutureWatcher<RestoreOutcome>(top);
    connect(watcher, &QFutureWatcherBase::finished, top, [self = QPointer<BackupTab>(this), top, watcher] {
        watcher->deleteLater();
        try {
            const RestoreOutcome outcome = watcher->result();
            auto* done = new RestoreDoneDialog(outcome, top);
            done->openFor(done, {});
        } catch (...) {
            // The window's, as the outcome's dialog: the tab's screen has given way to the restart page.
            MessageBars::show(top, QStringLiteral("Restauration impossible : ") +
                                       state::AsyncError(std::current_exception()).message());
        }
        // self is null once the tab has been destroyed, and then there is nothing left to make
        // idle.
        if (self) self->setIdle();
    });
    watcher->setFuture(runOnWorkers([service, path] { return service.restore(path); }));
}

}  // namespace tav

#include "moc_backup_tab.cpp"
