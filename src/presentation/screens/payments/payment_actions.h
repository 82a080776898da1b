#pragma once

#include "platform/state/state.h"

#include <QString>

class QWidget;

namespace tav {

struct ClassModel;
struct ParentModel;
struct StudentBalance;
struct StudentModel;

// What the payments screen does around one pupil's payments: the cash-in (the form, then the choice of
// a receipt or a WhatsApp confirmation), printing a receipt again, and reminding the guardian. Each
// reports its own problems in message bars over `screen`, and shows nothing once `screen` is gone.
// Receipts and messages leave through the system's handlers only (the PDF options, WhatsApp's link).
class PaymentActions {
public:
    // The payment form for the pupil of that class; after a save, the year's payments and the pupil's
    // balance are read again and "Paiement enregistré — reçu …" offers "Rien", "Confirmer par WhatsApp"
    // and "Imprimer le reçu". Nothing without an academic year.
    static void cashIn(QWidget* screen, state::Container& container, const StudentModel& pupil,
                       const ClassModel& schoolClass);
    // Builds the receipt of the pupil's payment of that number (any year) and offers to open, save or
    // print it ("Recu_<number>_<last name>.pdf" in "Recus").
    static void printReceipt(QWidget* screen, state::Container& container, const StudentModel& pupil,
                             const QString& receiptNumber);
    // Opens WhatsApp on the guardian's number with the payment's confirmation; a missing school,
    // guardian or payment ends it silently.
    static void confirmByWhatsApp(QWidget* screen, state::Container& container, const StudentModel& pupil,
                                  const QString& receiptNumber);
    // Opens WhatsApp on the guardian's number with the reminder of what the pupil still owes.
    static void remind(QWidget* screen, state::Container& container, const StudentModel& pupil,
                       const ParentModel& guardian, const StudentBalance& balance);

    // "WhatsApp n'a pas pu être ouvert. Vérifiez le numéro du tuteur."
    static QString reminderFailedText();
    // "Recu_REC-2026-0001_Diop": the receipt's file name before cleaning.
    static QString receiptFileName(const QString& receiptNumber, const StudentModel& pupil);
};

}  // namespace tav
