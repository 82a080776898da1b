#include "presentation/widgets/buttons/export_button.h"

#include "core/export/excel_export.h"
#include "platform/error/error.h"
#include "platform/state/async_value.h"
#include "platform/workers/worker_pool.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QDir>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace tav {

namespace {

constexpr int kIconSize = 16;

// The same picture whether the button is enabled or not: the style would wash out a disabled one.
QIcon iconOf(const theme::GridDrawing& normal, const theme::GridDrawing& disabled) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(theme::drawnPixmap(normal, kIconSize, ratio), QIcon::Normal);
        icon.addPixmap(theme::drawnPixmap(disabled, kIconSize, ratio), QIcon::Disabled);
    }
    return icon;
}

// Drawn once, at the first button: its four pictures never change. Kept for the life of the program (never
// destroyed after the application).
const QIcon& tableIcon() {
    // A sheet with a header band and a grid of cells.
    static const QIcon* const icon = new QIcon(iconOf([](QPainter& p) { theme::drawIcon(p, u"table", theme::muted); },
                                                      [](QPainter& p) { theme::drawIcon(p, u"table", theme::hint); }));
    return *icon;
}

}  // namespace

ExportButton::ExportButton(const QString& label, const QString& stem, Builder builder, QWidget* parent)
    : BusyButton(label, theme::ButtonVariant::Outlined, parent),
      m_stem(stem),
      m_builder(std::move(builder)),
      m_watcher(new QFutureWatcher<QString>(this)) {
    setObjectName(QStringLiteral("exportButton"));
    setBusyLook(BusyLook::InPlaceOfIcon);
    // The outlined look in the grey of secondary actions (the application style sheet reads "tone").
    setProperty("tone", QStringLiteral("neutral"));
    setIcon(tableIcon());
    setIconSize(QSize(kIconSize, kIconSize));
    connect(this, &QPushButton::clicked, this, &ExportButton::run);
    connect(m_watcher, &QFutureWatcher<QString>::finished, this, &ExportButton::finish);
}

QString ExportButton::savedText() {
    // The folder with the system's own separator, as the user finds it.
    return QStringLiteral("Export enregistré dans ") + QDir::toNativeSeparators(QStringLiteral("Le Tavelune/Exports"));
}

QString ExportButton::failurePrefix() {
    return QStringLiteral("Export impossible : ");
}

QFuture<QByteArray> ExportButton::inBackground(std::function<QByteArray()> work) {
    return runOnWorkers(std::move(work));
}

void ExportButton::setExportEnabled(bool enabled) {
    m_exportEnabled = enabled;
    if (!isBusy()) setEnabled(enabled);
}

void ExportButton::run() {
    if (isBusy() || !m_exportEnabled) return;
    setBusy(true);
    QFuture<QString> saved;
    try {
        if (!m_builder) throw Error(QStringLiteral("Aucun export n'est prévu ici."));
        saved = m_builder().then(workerPool(), [stem = m_stem](const QByteArray& bytes) {
            lowerWorkerPriority();
            return ExcelExport::save(bytes, stem);
        });
    } catch (...) {
        report(QString(), state::AsyncError(std::current_exception()).message());
        return;
    }
    m_watcher->setFuture(saved);
}

void ExportButton::finish() {
    QFuture<QString> future = m_watcher->future();
    try {
        future.waitForFinished();  // rethrows what the builder or the save threw
        if (future.isCanceled() || future.resultCount() == 0) throw Error(QStringLiteral("L'export a été interrompu."));
        report(future.result(), QString());
    } catch (...) {
        report(QString(), state::AsyncError(std::current_exception()).message());
    }
}

void ExportButton::report(const QString& path, const QString& error) {
    setBusy(false);
    setEnabled(m_exportEnabled);  // it may have changed meanwhile
    // A button that is no longer on screen says nothing (the file, if any, is written).
    if (!isVisible()) return;
    if (!error.isEmpty()) {
        MessageBars::show(this, failurePrefix() + error);
        return;
    }
    QPointer<QWidget> window(this->window());
    MessageBars::showAction(this, savedText(), QStringLiteral("Ouvrir"), [path, window] {
        try {
            ExcelExport::openFile(path);
        } catch (const Error& e) {
            MessageBars::showError(window, e.message());
        }
    });
}

void ExportButton::changeEvent(QEvent* event) {
    BusyButton::changeEvent(event);
    // Nothing else may make the button pressable while its export runs.
    if (event->type() == QEvent::EnabledChange && isBusy() && isEnabled()) setEnabled(false);
}

}  // namespace tav

#include "moc_export_button.cpp"
