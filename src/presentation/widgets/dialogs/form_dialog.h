#pragma once

#include "presentation/widgets/behaviour/busy_group.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QPointer>

#include <any>
#include <functional>
#include <utility>

class QLineEdit;
class QPushButton;

namespace tav {

class ErrorBox;

// The base of the forms: a modal dialog whose action row ends with "Annuler" (it answers "cancelled") and the
// submit button, and which runs the form's write with its busy state and shows what went wrong. A form builds
// its fields in its constructor and says in submit() what the submit button does:
//
//   ClassFormDialog::ClassFormDialog(...) : FormDialog(parent, QStringLiteral("Nouvelle classe"),
//                                                      QStringLiteral("Créer")) {
//       body()->addWidget(m_name);
//       submitOnEnter(m_name->lineEdit());
//   }
//   void ClassFormDialog::submit() {
//       if (m_name->text().trimmed().isEmpty()) return refuse(QStringLiteral("Le nom est requis"));
//       if (runSave([&] { m_container.read(classRepositoryProvider).save(draft()); })) finishWith(true);
//   }
//
// submit() never runs while a save is under way or once the form has answered. While a save runs the submit
// button shows its progress ring, and "Annuler" and the controls given to waitWhileBusy() wait disabled; each
// gets its state back when it ends. A refusal, or a failure ("Erreur : " and the error), keeps the form open with
// every input: in the form's red box when it has one (setErrorBox), else in a message bar. The box empties as a
// save starts. A save runs in place (runSave) or on a worker (runOnWorker); what a worker answers once the form
// has closed is dropped.
//
// Children: "cancelButton" (absent with Cancel::None) and "saveButton", unless the form renames them.
class FormDialog : public ModalDialog {
    Q_OBJECT
public:
    enum class Cancel { Shown, None };

    FormDialog(QWidget* parent, const QString& title, const QString& submitLabel, Cancel cancel = Cancel::Shown);

    BusyButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }

    bool isBusy() const { return m_busy.isBusy(); }
    // The busy state shown while a save runs (runSave and runOnWorker set it themselves).
    void setBusy(bool busy);

protected:
    // What the submit button does (a check, then a save).
    virtual void submit() = 0;
    // Runs submit() unless a save is under way or the form has answered: the submit button, and Enter in the
    // fields given to submitOnEnter(), come here.
    void requestSubmit();
    void submitOnEnter(QLineEdit* field);

    // The red box refusals and failures show in; none: a message bar.
    void setErrorBox(ErrorBox* box);
    // A control of the form's own that waits disabled while a save runs (a second action, a way back).
    void waitWhileBusy(QWidget* control);
    // Where the keyboard goes after a failed save; none: where it was.
    void setFailureFocus(QWidget* control) { m_failureFocus = control; }

    // Ends the busy state and shows `message` as it is.
    void refuse(const QString& message);
    // Ends the busy state and shows "Erreur : " and `error`.
    void fail(const QString& error);

    // Runs `work` (the form's writes) here and now, busy meanwhile. True once it went through, the form still
    // open and still busy (it is about to answer); false after a failure, shown, or when the form is gone.
    bool runSave(const std::function<void()>& work);
    // Runs `work` on a worker, busy meanwhile: it must not touch the form. Its value goes to `then` back here,
    // only while the form is open; its failure is shown.
    template <class T>
    void runOnWorker(std::function<T()> work, std::function<void(T)> then) {
        runAnyOnWorker([work = std::move(work)] { return std::any(work()); },
                       [then = std::move(then)](std::any value) { then(std::any_cast<T>(std::move(value))); });
    }

private:
    void runAnyOnWorker(std::function<std::any()> work, std::function<void(std::any)> then);
    void showMessage(const QString& text);

    BusyButton* m_submit;
    QPushButton* m_cancel = nullptr;
    BusyGroup m_busy;
    QList<QPointer<QWidget>> m_waiting;
    QPointer<ErrorBox> m_errorBox;
    QPointer<QWidget> m_failureFocus;
};

}  // namespace tav
