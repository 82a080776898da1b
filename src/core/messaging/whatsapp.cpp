/*
 * Builds the French messages the school sends to families and turns them into click-to-chat links.
 * Each message function stacks lines in a QStringList, with empty strings as paragraph breaks,
 * then joins them with "\n"; amounts go through fcfa and dates through Formatters::dateLongue.
 * Sending runs normaliser, lien and ouvrir in that order. The typed number is reduced to
 * international digits and checked for length, and the percent-encoded text becomes the link's
 * query before the system opens it. No function keeps state between calls.
 */
#include "core/messaging/whatsapp.h"

#include "core/app_settings.h"
#include "core/pdf/formatters.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"

#include <QDesktopServices>
#include <QStringList>

namespace tav {

namespace {

// Shortest normalised number lien accepts. A nine-digit national number reaches 12 digits once
// prefixed, while a bare ten-digit number stays at ten and is refused.
constexpr qsizetype kMinimumDigits = 11;

QString fcfa(qint64 amount) {
    return Formatters::montant(amount) + QStringLiteral(" FCFA");
}

// Gives " (classe de 6e A)" for a named class, and an empty string when the class is absent or
// empty, so callers can append the result unconditionally.
QString classPart(const std::optional<QString>& className) {
    if (!className || className->isEmpty()) return {};
    return QStringLiteral(" (classe de ") + *className + QLatin1Char(')');
}

// The school's signature closing the absence notice and the reminders.
void sign(QStringList& lines, const SchoolConfigModel& config) {
    // Only the absence notice and the two reminders end with this. codeAcces and recuPaiement
    // close with the school name alone, without the phone.
    lines << config.name;
    if (!config.phone.isEmpty()) lines << QStringLiteral("Tél : ") + config.phone;
}

QString greeting(const ParentModel& parent) {
    return QStringLiteral("Bonjour ") + ParentRelationshipX::displayName(parent.relationship) + QLatin1Char(' ') +
           parent.lastName;
}

}  // namespace

// Keeps only the ASCII digits, so spaces, dashes and a leading + vanish. Example: "12 345 67 89"
// gives "123456789", which has nine digits and becomes "221123456789". "+221 12 345 67 89" already
// starts with 221 and comes back as "221123456789" unchanged. Any other length is returned without
// a prefix.
QString WhatsApp::normaliser(const QString& phone) {
    QString digits;
    for (const QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    // Drops the international call prefix, so "00221…" and "+221…" end up identical.
    if (digits.startsWith(QStringLiteral("00"))) digits.remove(0, 2);
    if (digits.startsWith(QStringLiteral("221")) || digits.size() != 9) return digits;
    return QStringLiteral("221") + digits;
}

std::optional<QUrl> WhatsApp::lien(const QString& message, const QString& phone) {
    const QString digits = normaliser(phone);
    if (digits.size() < kMinimumDigits) return std::nullopt;
    // Letters, digits and - _ . ! ~ * ' ( ) stay; every other UTF-8 byte is %XX.
    const QByteArray text = message.toUtf8().toPercentEncoding("!~*'()");
    const QByteArray link = QByteArray(settings::kClickToChatAddress) + '/' + digits.toLatin1() + "?text=" + text;
    // StrictMode makes a malformed link fail to parse instead of being silently corrected. An
    // invalid result yields nothing rather than a wrong address.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

bool WhatsApp::ouvrir(const QString& message, const QString& phone) {
    // lien and openUrl both run inside the try, so any exception becomes false. openUrl itself
    // returns false when no handler accepts the link.
    try {
        const std::optional<QUrl> url = lien(message, phone);
        return url && QDesktopServices::openUrl(*url);
    } catch (...) {
        return false;
    }
}

QString WhatsApp::absenceDuJour(const std::optional<QString>& className, const SchoolConfigModel& config,
                                const QDate& day, const StudentModel& pupil) {
    QStringList lines{QStringLiteral("Bonjour,"), QString()};
    // The feminine "e" of "absent" is added only for Gender::f; any other or unset gender reads as
    // masculine.
    lines << config.name + QStringLiteral(" vous informe que ") + pupil.fullName() + classPart(className) +
                 QStringLiteral(" était absent") + (pupil.gender == Gender::f ? QStringLiteral("e") : QString()) +
                 QStringLiteral(" le ") + Formatters::dateLongue(day) + QLatin1Char('.');
    lines << QString()
          << QStringLiteral("Si cette absence est justifiée, merci de nous faire parvenir un justificatif.")
          << QString();
    sign(lines, config);
    return lines.join(QLatin1Char('\n'));
}

QString WhatsApp::relanceFamille(const SchoolConfigModel& config, const std::vector<StudentModel>& pupils,
                                 const ParentModel& parent, qint64 remaining) {
    QStringList lines{greeting(parent) + QLatin1Char(','), QString(),
                      config.name + QStringLiteral(" vous informe de la situation de scolarité de vos enfants :"),
                      QString()};
    // Each pupil gets one bullet line with its matricule. The amount printed below is the family
    // total passed in, not a sum over these pupils.
    for (const StudentModel& s : pupils)
        lines << QStringLiteral("• ") + s.fullName() + QStringLiteral(" (") + s.matricule + QLatin1Char(')');
    // With no pupils, an extra blank line is added where the list would be.
    if (pupils.empty()) lines << QString();
    lines << QString() << QStringLiteral("Reste à payer pour la famille : ") + fcfa(remaining) << QString()
          << QStringLiteral("Nous vous remercions de bien vouloir régulariser dès que possible.") << QString();
    sign(lines, config);
    return lines.join(QLatin1Char('\n'));
}

QString WhatsApp::relancePaiement(const std::optional<QString>& className, const SchoolConfigModel& config,
                                  const StudentModel& pupil, const std::optional<ParentModel>& parent,
                                  const StudentBalance& balance) {
    // Without a parent the greeting falls back to a plain "Bonjour", because greeting needs the
    // relationship and the last name.
    QStringList lines{(parent ? greeting(*parent) : QStringLiteral("Bonjour")) + QLatin1Char(','), QString()};
    lines << config.name + QStringLiteral(" vous informe de la situation de scolarité de ") + pupil.fullName() +
                 classPart(className) + QStringLiteral(", matricule ") + pupil.matricule + QLatin1Char('.');
    lines << QString() << QStringLiteral("Total dû : ") + fcfa(balance.totalExpected())
          << QStringLiteral("Déjà réglé : ") + fcfa(balance.totalPaid())
          << QStringLiteral("Reste à payer : ") + fcfa(balance.remaining());
    const QList<qint64> unpaid = balance.unpaidMonths();
    if (!unpaid.isEmpty()) {
        QStringList months;
        for (const qint64 month : unpaid)
            if (const auto name = PaymentModel::monthName(month)) months << *name;
        lines << QString() << QStringLiteral("Mensualités en attente : ") + months.join(QStringLiteral(", ")) + '.';
    }
    lines << QString() << QStringLiteral("Nous vous remercions de bien vouloir régulariser dès que possible.")
          << QString();
    sign(lines, config);
    return lines.join(QLatin1Char('\n'));
}

QString WhatsApp::codeAcces(const QString& code, const SchoolConfigModel& config, const QString& holder) {
    return QStringList{
        QStringLiteral("Bonjour ") + holder + QLatin1Char(','),
        QString(),
        config.name + QStringLiteral(" met à votre disposition un espace en ligne pour suivre la scolarité de "
                                     "vos enfants."),
        QString(),
        QStringLiteral("Votre code d'accès : ") + code,
        QStringLiteral("Adresse : ") + QString::fromUtf8(settings::kPortalAddress),
        QString(),
        QStringLiteral("Ce code est personnel, ne le communiquez à personne."),
        QString(),
        config.name}
        .join(QLatin1Char('\n'));
}

QString WhatsApp::recuPaiement(const SchoolConfigModel& config, const StudentModel& pupil, const PaymentModel& payment,
                               const std::optional<StudentBalance>& balance) {
    QStringList lines{
        QStringLiteral("Bonjour,"),
        QString(),
        config.name + QStringLiteral(" confirme la réception de votre paiement."),
        QString(),
        QStringLiteral("Élève : ") + pupil.fullName() + QStringLiteral(" (") + pupil.matricule + QLatin1Char(')'),
        QStringLiteral("Objet : ") + payment.label(),
        QStringLiteral("Montant : ") + fcfa(payment.amount),
        QStringLiteral("Reçu n° ") + payment.receiptNumber,
        QStringLiteral("Date : ") + Formatters::dateLongue(payment.paidAt)};
    if (balance) {
        const qint64 remaining = balance->remaining();
        lines << QString()
              << (remaining != 0 ? QStringLiteral("Reste à payer : ") + fcfa(remaining)
                                 : QStringLiteral("Votre scolarité est à jour. Merci."));
    }
    lines << QString() << config.name;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tav
