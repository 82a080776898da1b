/*
 * Carries out the payment actions started from the payments screen. It records a payment through
 * the form, then offers a printed receipt or a WhatsApp confirmation. It can also rebuild a
 * receipt PDF, or open WhatsApp with a confirmation or a reminder for the guardian. The helpers in
 * the anonymous namespace read what each action needs from the state container. The settings and
 * balance helpers rethrow a provider error so the caller's catch decides what to show, while the
 * class and guardian helpers just give none. Each action keeps a QPointer to the screen and checks
 * shown before any message bar, because the screen can close while the work runs.
 */
#include "presentation/screens/payments/payment_actions.h"

#include "core/messaging/whatsapp.h"
#include "core/pdf/receipt_pdf.h"
#include "platform/error/error.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/payments/payment_form_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/dialogs/action_choice_dialog.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QPointer>

namespace tav {
namespace {

// The school's settings as they are now; an error when they could not be read.
std::optional<SchoolConfigModel> schoolConfig(state::Container& container) {
    // A stored error is rethrown for the caller's catch; a value still loading gives none rather
    // than an error.
    const auto& config = container.read(schoolConfigProvider);
    if (config.isError()) config.error()->rethrow();
    return config.isData() ? config.value() : std::nullopt;
}

std::optional<StudentBalance> balanceOf(state::Container& container, const QString& pupilId) {
    // Same rule as schoolConfig: an error is thrown, and a balance not loaded yet gives none.
    const auto& balance = container.read(studentBalanceProvider(pupilId));
    if (balance.isError()) balance.error()->rethrow();
    return balance.isData() ? balance.value() : std::nullopt;
}

std::optional<PaymentModel> paymentOf(state::Container& container, const StudentModel& pupil,
                                      const QString& receiptNumber) {
    // Searches every payment of the pupil from the repository, whatever the year, and returns the
    // first with that receipt number.
    for (const PaymentModel& payment : container.read(paymentRepositoryProvider).getByStudent(pupil.id))
        if (payment.receiptNumber == receiptNumber) return payment;
    return std::nullopt;
}

std::optional<ClassModel> classOf(state::Container& container, const std::optional<QString>& classId) {
    if (!classId) return std::nullopt;
    const auto& classes = container.read(classListProvider);
    // While the class list is loading or has failed, the class is treated as unknown rather than
    // as an error.
    if (!classes.hasValue()) return std::nullopt;
    for (const ClassModel& c : classes.value())
        if (c.id == *classId) return c;
    return std::nullopt;
}

std::optional<ParentModel> guardianOf(state::Container& container, const StudentModel& pupil) {
    if (!pupil.parentId) return std::nullopt;
    return container.read(parentRepositoryProvider).getById(*pupil.parentId);
}

// A destroyed screen leaves the QPointer null, and a hidden one also gets no message.
bool shown(const QPointer<QWidget>& screen) {
    return screen && screen->isVisible();
}

}  // namespace

void PaymentActions::cashIn(QWidget* screen, state::Container& container, const StudentModel& pupil,
                            const ClassModel& schoolClass) {
    const auto year = container.read(currentAcademicYearProvider);
    // Without a current academic year no form is opened.
    if (!year) return;
    auto* form = new PaymentFormDialog(container, pupil, schoolClass, *year, screen);
    // The form's result carries the receipt number when a payment was saved; a cancelled form
    // gives none and ends here.
    form->openFor(screen, [screen, &container, pupil](const DialogResult& result) {
        const auto receipt = result.valueAs<QString>();
        if (!receipt) return;
        // Done before the choice is asked, so the screen reflects the new payment whatever is
        // chosen.
        refresh::payments(container);
        ActionChoiceDialog::ask(screen,
                                {.title = QStringLiteral("Paiement enregistré — reçu ") + *receipt,
                                 .text = QStringLiteral("Que souhaitez-vous faire ?"),
                                 .noneLabel = QStringLiteral("Rien"),
                                 .choices = {{QStringLiteral("whatsapp"), QStringLiteral("Confirmer par WhatsApp"),
                                              theme::ButtonVariant::Outlined, theme::icon(u"chat", theme::primary, 16)},
                                             {QStringLiteral("print"), QStringLiteral("Imprimer le reçu"),
                                              theme::ButtonVariant::Primary, theme::icon(u"printer", Qt::white, 16)}}},
                                [screen, &container, pupil, number = *receipt](const std::optional<QString>& choice) {
                                    // "Rien", or closing the dialog, matches neither choice, so
                                    // nothing more happens.
                                    if (choice == QStringLiteral("print"))
                                        printReceipt(screen, container, pupil, number);
                                    else if (choice == QStringLiteral("whatsapp"))
                                        confirmByWhatsApp(screen, container, pupil, number);
                                });
    });
}

QString PaymentActions::reminderFailedText() {
    return QStringLiteral("WhatsApp n'a pas pu être ouvert. Vérifiez le numéro du tuteur.");
}

QString PaymentActions::receiptFileName(const QString& receiptNumber, const StudentModel& pupil) {
    return QStringLiteral("Recu_") + receiptNumber + QLatin1Char('_') + pupil.lastName;
}

void PaymentActions::printReceipt(QWidget* screen, state::Container& container, const StudentModel& pupil,
                                  const QString& receiptNumber) {
    // The pointer becomes null if the screen is destroyed while the receipt is being built.
    QPointer<QWidget> caller(screen);
    try {
        const auto config = schoolConfig(container);
        // Settings not loaded yet give this message; settings that failed to load throw and reach
        // the catch below.
        if (!config) {
            if (shown(caller)) MessageBars::show(caller, QStringLiteral("Configuration de l'école introuvable"));
            return;
        }
        const auto payment = paymentOf(container, pupil, receiptNumber);
        if (!payment) {
            if (shown(caller))
                MessageBars::show(caller, QStringLiteral("Reçu ") + receiptNumber + QStringLiteral(" introuvable"));
            return;
        }
        const auto schoolClass = classOf(container, pupil.classId);
        const auto guardian = guardianOf(container, pupil);
        const auto balance = balanceOf(container, pupil.id);
        // The balance, class and guardian may each be none; only the settings and the payment are
        // required.
        const pdf::BuiltDocument receipt = ReceiptPdf::build(balance, *config, schoolClass, guardian, *payment, pupil);
        // Nothing is shown if the screen closed or was hidden while the document was built.
        if (!shown(caller)) return;
        showPdfOptions(caller, receipt, receiptFileName(receiptNumber, pupil), QStringLiteral("Recus"),
                       QStringLiteral("Reçu ") + receiptNumber);
    } catch (...) {
        // Any exception, from a provider error or from building the PDF, becomes one message;
        // AsyncError turns the current exception into its text.
        if (shown(caller))
            MessageBars::show(caller, QStringLiteral("Impossible de générer le reçu : ") +
                                          state::AsyncError(std::current_exception()).message());
    }
}

void PaymentActions::confirmByWhatsApp(QWidget* screen, state::Container& container, const StudentModel& pupil,
                                       const QString& receiptNumber) {
    QPointer<QWidget> caller(screen);
    bool opened = false;
    try {
        const auto config = schoolConfig(container);
        if (!config) return;
        const auto guardian = guardianOf(container, pupil);
        if (!guardian) return;
        const auto payment = paymentOf(container, pupil, receiptNumber);
        if (!payment) return;
        const auto balance = balanceOf(container, pupil.id);
        opened = WhatsApp::ouvrir(WhatsApp::recuPaiement(*config, pupil, *payment, balance), guardian->phone);
    } catch (...) {
        return;  // a piece that cannot be read ends it, like a missing one
    }
    // Reached only when the settings, guardian and payment were all found, so only a failed open
    // is reported.
    if (!opened && shown(caller)) MessageBars::show(caller, QStringLiteral("WhatsApp n'a pas pu être ouvert."));
}

void PaymentActions::remind(QWidget* screen, state::Container& container, const StudentModel& pupil,
                            const ParentModel& guardian, const StudentBalance& balance) {
    QPointer<QWidget> caller(screen);
    std::optional<SchoolConfigModel> config;
    try {
        // Settings that cannot be read are treated like missing ones: the reminder silently does
        // nothing.
        config = schoolConfig(container);
    } catch (...) {
    }
    if (!config) return;
    const auto schoolClass = classOf(container, pupil.classId);
    // The class name is optional, so the reminder can be written without it when the class is
    // unknown.
    const std::optional<QString> className = schoolClass ? std::optional(schoolClass->name) : std::nullopt;
    const bool opened =
        WhatsApp::ouvrir(WhatsApp::relancePaiement(className, *config, pupil, guardian, balance), guardian.phone);
    // The failure text asks to check the guardian's number.
    if (!opened && shown(caller)) MessageBars::show(caller, reminderFailedText());
}

}  // namespace tav
