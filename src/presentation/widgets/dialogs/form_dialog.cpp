/*
 * Implements the submit machinery shared by the forms. The constructor adds an optional cancel
 * button and a BusyButton for submitting, routes submit clicks through requestSubmit, and gives
 * the BusyGroup a function listing the controls to disable. runSave runs the work in place, while
 * runAnyOnWorker runs it on the worker pool and uses a QFutureWatcher to bring back either the
 * value or the error text. Both clear the error box and set busy first, and their failures go
 * through fail() to the error box or a message bar.
 */
#include "presentation/widgets/dialogs/form_dialog.h"

#include "platform/state/state.h"
#include "platform/workers/worker_pool.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace tav {

FormDialog::FormDialog(QWidget* parent, const QString& title, const QString& submitLabel, Cancel cancel)
    : ModalDialog(parent, title), m_submit(new BusyButton(submitLabel, theme::ButtonVariant::Primary, card())) {
    if (cancel == Cancel::Shown) {
        // The cancel button is added to the action row before the submit button.
        m_cancel = addAction(QStringLiteral("Annuler"), theme::ButtonVariant::Text);
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::cancel);
    }
    m_submit->setObjectName(QStringLiteral("saveButton"));
    addActionWidget(m_submit);
    connect(m_submit, &QPushButton::clicked, this, &FormDialog::requestSubmit);
    // The members are given as a function, so they reflect m_waiting when BusyGroup calls it;
    // controls already destroyed (null QPointer) are skipped. The submit button is not listed
    // because it is handed to start() separately.
    m_busy.setMembers([this] {
        QList<QWidget*> members;
        if (m_cancel) members << m_cancel;
        for (const QPointer<QWidget>& control : std::as_const(m_waiting))
            if (control) members << control;
        return members;
    });
}

void FormDialog::requestSubmit() {
    // Blocks a second click or Enter while a save runs or after the form has answered.
    if (isBusy() || isFinished()) return;
    submit();
}

void FormDialog::submitOnEnter(QLineEdit* field) {
    connect(field, &QLineEdit::returnPressed, this, &FormDialog::requestSubmit);
}

void FormDialog::setErrorBox(ErrorBox* box) {
    m_errorBox = box;
}

void FormDialog::waitWhileBusy(QWidget* control) {
    m_waiting << control;
}

void FormDialog::setBusy(bool busy) {
    if (busy)
        m_busy.start(m_submit);
    else
        m_busy.finish();
}

void FormDialog::showMessage(const QString& text) {
    // m_errorBox is a QPointer, so a destroyed box falls back to a message bar.
    if (m_errorBox)
        m_errorBox->setMessage(text);
    else
        MessageBars::show(this, text);
}

void FormDialog::refuse(const QString& message) {
    setBusy(false);
    showMessage(message);
}

void FormDialog::fail(const QString& error) {
    setBusy(false);
    showMessage(QStringLiteral("Erreur : ") + error);
    // Focus moves only while the chosen control still exists and is enabled.
    if (m_failureFocus && m_failureFocus->isEnabled()) m_failureFocus->setFocus(Qt::OtherFocusReason);
}

bool FormDialog::runSave(const std::function<void()>& work) {
    if (isBusy() || isFinished()) return false;
    if (m_errorBox) m_errorBox->clear();
    setBusy(true);
    // If `work` leads to the form's deletion, `self` turns null and no member is touched
    // afterwards.
    const QPointer<FormDialog> self(this);
    try {
        work();
    } catch (...) {
        // A failure after the form has gone or answered is swallowed and gives false.
        if (!self || isFinished()) return false;
        fail(state::AsyncError(std::current_exception()).message());
        return false;
    }
    return self && !isFinished();
}

void FormDialog::runAnyOnWorker(std::function<std::any()> work, std::function<void(std::any)> then) {
    if (isFinished()) return;
    if (m_errorBox) m_errorBox->clear();
    setBusy(true);
    // The value, or the failure's text: the error itself stays on the worker.
    using Outcome = std::pair<std::any, std::optional<QString>>;
    auto* watcher = new QFutureWatcher<Outcome>(this);
    // The watcher is parented to the form and the connection uses the form as its context, so
    // nothing runs after the form is destroyed.
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, then = std::move(then)] {
        watcher->deleteLater();
        // A result that arrives after the form has answered is dropped, and busy is left as it
        // was.
        if (isFinished()) return;
        Outcome outcome = watcher->result();
        if (outcome.second) return fail(*outcome.second);
        // On success busy stays set; `then` decides what follows, as in the save path.
        then(std::move(outcome.first));
    });
    // The future is set after the connection so the finished signal cannot be missed.
    watcher->setFuture(runOnWorkers([work = std::move(work)] {
        try {
            return Outcome(work(), std::nullopt);
        } catch (...) {
            // Any exception type is caught and converted to its message by AsyncError.
            return Outcome(std::any(), state::AsyncError(std::current_exception()).message());
        }
    }));
}

}  // namespace tav

#include "moc_form_dialog.cpp"
