#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tav {

struct ParentModel;
struct PaymentModel;
struct SchoolConfigModel;
struct StudentBalance;
struct StudentModel;

// The messages the school sends to families, opened ready to send in WhatsApp through its
// click-to-chat link; the user sends them from WhatsApp. A message is lines joined by "\n",
// amounts and dates written by the shared formatters.
class WhatsApp {
public:
    // The digits of a typed number, as an international number: "00" dropped, and "221" put
    // in front of a nine-digit national number.
    static QString normaliser(const QString& phone);

    // The click-to-chat link of the message for the number; nothing when the number has fewer
    // than 11 digits once normalised. The whole message is one percent-encoded component.
    static std::optional<QUrl> lien(const QString& message, const QString& phone);
    // Opens the link with the system's handler (browser or WhatsApp); false when the number is
    // too short or nothing could open it. Never throws.
    static bool ouvrir(const QString& message, const QString& phone);

    // A pupil absent today; the class is named when given.
    static QString absenceDuJour(const std::optional<QString>& className, const SchoolConfigModel& config,
                                 const QDate& day, const StudentModel& pupil);
    // The reminder to a family with several pupils in arrears, and what the family still owes.
    static QString relanceFamille(const SchoolConfigModel& config, const std::vector<StudentModel>& pupils,
                                  const ParentModel& parent, qint64 remaining);
    // The reminder for one pupil, from the pupil's balance.
    static QString relancePaiement(const std::optional<QString>& className, const SchoolConfigModel& config,
                                   const StudentModel& pupil, const std::optional<ParentModel>& parent,
                                   const StudentBalance& balance);
    // A portal access code handed to its holder.
    static QString codeAcces(const QString& code, const SchoolConfigModel& config, const QString& holder);
    // The confirmation of a payment, with what remains when the balance is given.
    static QString recuPaiement(const SchoolConfigModel& config, const StudentModel& pupil, const PaymentModel& payment,
                                const std::optional<StudentBalance>& balance);
};

}  // namespace tav
