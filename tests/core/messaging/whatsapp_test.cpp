/*
 * Checks the WhatsApp message builders against complete expected texts: absence notices, payment
 * reminders for one pupil or a whole family, access-code messages and payment receipts. Small
 * factories build a school, a pupil and a parent with fixed French names. lines() joins the
 * expected lines with newlines, so each check compares a whole message exactly. Phone
 * normalisation is tested on its own. ouvrir() is then run with the https handler pointed at a
 * recorder, so the test can read back the click-to-chat links instead of launching a browser.
 */
#include "core/messaging/whatsapp.h"
#include "core/app_settings.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"

#include <QDesktopServices>
#include <QStringList>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The default phone fills the closing "Tél" line; passing an empty string shows that this line is
// left out.
SchoolConfigModel school(const QString& phone = QStringLiteral("33 821 45 67")) {
    SchoolConfigModel c;
    c.name = QStringLiteral("Groupe Scolaire Les Palmiers");
    c.phone = phone;
    return c;
}

// The gender picks the first name and, in the messages, the agreement of words such as
// absente/absent.
StudentModel pupil(Gender gender = Gender::f) {
    StudentModel s;
    s.firstName = gender == Gender::f ? QStringLiteral("Aïssatou") : QStringLiteral("Ɓuubu");
    s.lastName = QStringLiteral("Diallo");
    s.matricule = QStringLiteral("ELV-2024-0007");
    s.gender = gender;
    return s;
}

ParentModel parent(ParentRelationship relationship) {
    ParentModel p;
    p.firstName = QStringLiteral("Ousmane");
    p.lastName = QStringLiteral("Diallo");
    p.relationship = relationship;
    return p;
}

// Joins without a trailing newline, so an expected list must end exactly where the message ends.
QString lines(const QStringList& list) {
    return list.join('\n');
}

TEST(WhatsApp, AbsenceNotice) {
    const QDate day(2024, 2, 5);
    // The second case has no class and no school phone, so the message has no "(classe de …)" part
    // and no "Tél" line; the masculine pupil reads "absent".
    const struct {
        QString message;
        QStringList expected;
    } cases[] = {
        {WhatsApp::absenceDuJour(QStringLiteral("CM2 A"), school(), day, pupil(Gender::f)),
         {"Bonjour,", "",
          "Groupe Scolaire Les Palmiers vous informe que Aïssatou Diallo (classe de CM2 A) était absente le 5 février "
          "2024.",
          "", "Si cette absence est justifiée, merci de nous faire parvenir un justificatif.", "",
          "Groupe Scolaire Les Palmiers", "Tél : 33 821 45 67"}},
        {WhatsApp::absenceDuJour(std::nullopt, school(QString()), day, pupil(Gender::m)),
         {"Bonjour,", "", "Groupe Scolaire Les Palmiers vous informe que Ɓuubu Diallo était absent le 5 février 2024.",
          "", "Si cette absence est justifiée, merci de nous faire parvenir un justificatif.", "",
          "Groupe Scolaire Les Palmiers"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, lines(c.expected));
}

TEST(WhatsApp, PaymentReminders) {
    // The 10 000 registration plus 15 000 + 5 000 for each of nine months gives the 190 000 total
    // expected below; 10 000 + 30 000 + 2 500 paid gives 42 500.
    StudentBalance b;
    b.registrationDue = 10000;
    b.monthlyDue = 15000;
    b.monthlyServicesDue = 5000;
    b.registrationPaid = 10000;
    b.monthlyPaid = 30000;
    b.otherPaid = 2500;
    b.paidMonths = {10, 11, 1, 2, 3, 4, 5, 6};  // only December unpaid
    // Every month is paid and all amounts are zero, so the message shows zero totals and no
    // pending-months line.
    StudentBalance upToDate;
    upToDate.paidMonths = {10, 11, 12, 1, 2, 3, 4, 5, 6};

    const QStringList closing{"", "Nous vous remercions de bien vouloir régulariser dès que possible.", "",
                              "Groupe Scolaire Les Palmiers", "Tél : 33 821 45 67"};
    // The remaining 150 000 is 190 000 less the 10 000 registration and 30 000 monthly payments;
    // the 2 500 of other payments shows in "Déjà réglé" but is not taken off the debt.
    EXPECT_EQ(
        WhatsApp::relancePaiement(QStringLiteral("CM2 A"), school(), pupil(), parent(ParentRelationship::mere), b),
        lines(QStringList{"Bonjour Mère Diallo,", "",
                          "Groupe Scolaire Les Palmiers vous informe de la situation de scolarité de Aïssatou "
                          "Diallo (classe de CM2 A), matricule ELV-2024-0007.",
                          "", "Total dû : 190 000 FCFA", "Déjà réglé : 42 500 FCFA", "Reste à payer : 150 000 FCFA", "",
                          "Mensualités en attente : Décembre."} +
              closing));
    // Without a class or a parent, the class part and the parent's title disappear, leaving a bare
    // "Bonjour,".
    EXPECT_EQ(WhatsApp::relancePaiement(std::nullopt, school(), pupil(), std::nullopt, upToDate),
              lines(QStringList{"Bonjour,", "",
                                "Groupe Scolaire Les Palmiers vous informe de la situation de scolarité de Aïssatou "
                                "Diallo, matricule ELV-2024-0007.",
                                "", "Total dû : 0 FCFA", "Déjà réglé : 0 FCFA", "Reste à payer : 0 FCFA"} +
                    closing));
    // A default balance has no paid months, so all nine months from October to June are listed as
    // pending.
    StudentBalance nothingPaid;
    EXPECT_TRUE(
        WhatsApp::relancePaiement(std::nullopt, school(), pupil(), parent(ParentRelationship::pere), nothingPaid)
            .contains("Bonjour Père Diallo,\n\n"));
    EXPECT_TRUE(
        WhatsApp::relancePaiement(std::nullopt, school(), pupil(), parent(ParentRelationship::tuteur), nothingPaid)
            .contains("\n\nMensualités en attente : Octobre, Novembre, Décembre, Janvier, Février, Mars, "
                      "Avril, Mai, Juin.\n\n"));

    // Two pupils of the same family, with distinct registration numbers so each bullet line can be
    // told apart.
    std::vector<StudentModel> family{pupil(Gender::f), pupil(Gender::m)};
    family[1].matricule = QStringLiteral("ELV-2024-0012");
    EXPECT_EQ(WhatsApp::relanceFamille(school(), family, parent(ParentRelationship::tuteur), 275000),
              lines(QStringList{"Bonjour Tuteur Diallo,", "",
                                "Groupe Scolaire Les Palmiers vous informe de la situation de scolarité de vos "
                                "enfants :",
                                "", "• Aïssatou Diallo (ELV-2024-0007)", "• Ɓuubu Diallo (ELV-2024-0012)", "",
                                "Reste à payer pour la famille : 275 000 FCFA"} +
                    closing));
    // An empty family still yields the header, an empty bullet block and the closing request, even
    // at 0 FCFA; with no school phone the message ends on the school name.
    EXPECT_EQ(WhatsApp::relanceFamille(school(QString()), {}, parent(ParentRelationship::pere), 0),
              lines({"Bonjour Père Diallo,", "",
                     "Groupe Scolaire Les Palmiers vous informe de la situation de scolarité de vos enfants :", "", "",
                     "", "Reste à payer pour la famille : 0 FCFA", "",
                     "Nous vous remercions de bien vouloir régulariser dès que possible.", "",
                     "Groupe Scolaire Les Palmiers"}));
}

TEST(WhatsApp, AccessCodeAndPaymentConfirmation) {
    // The portal address comes from the settings constant, so this expectation follows it if it
    // changes.
    EXPECT_EQ(
        WhatsApp::codeAcces(QStringLiteral("PAR-7KQ2-M9XD"), school(), QStringLiteral("Ousmane Diallo")),
        lines({"Bonjour Ousmane Diallo,", "",
               "Groupe Scolaire Les Palmiers met à votre disposition un espace en ligne pour suivre la "
               "scolarité de vos enfants.",
               "", "Votre code d'accès : PAR-7KQ2-M9XD", "Adresse : " + QString::fromUtf8(settings::kPortalAddress), "",
               "Ce code est personnel, ne le communiquez à personne.", "", "Groupe Scolaire Les Palmiers"}));

    // A monthly payment for month 11 is labelled "Mensualité Novembre"; the date line shows only
    // the day, not the 10:30 time.
    PaymentModel p;
    p.receiptNumber = QStringLiteral("REC-2024-0042");
    p.type = PaymentType::mensualite;
    p.month = 11;
    p.amount = 25000;
    p.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    const QStringList head{"Bonjour,",
                           "",
                           "Groupe Scolaire Les Palmiers confirme la réception de votre paiement.",
                           "",
                           "Élève : Aïssatou Diallo (ELV-2024-0007)",
                           "Objet : Mensualité Novembre",
                           "Montant : 25 000 FCFA",
                           "Reçu n° REC-2024-0042",
                           "Date : 5 novembre 2024"};
    StudentBalance owing;
    owing.registrationDue = 10000;
    StudentBalance settled;
    // With no balance the receipt ends after the head; a balance still owing adds the remaining
    // amount; a zero balance adds the up-to-date line instead.
    EXPECT_EQ(WhatsApp::recuPaiement(school(), pupil(), p, std::nullopt),
              lines(head + QStringList{"", "Groupe Scolaire Les Palmiers"}));
    EXPECT_EQ(WhatsApp::recuPaiement(school(), pupil(), p, owing),
              lines(head + QStringList{"", "Reste à payer : 10 000 FCFA", "", "Groupe Scolaire Les Palmiers"}));
    EXPECT_EQ(WhatsApp::recuPaiement(school(), pupil(), p, settled),
              lines(head + QStringList{"", "Votre scolarité est à jour. Merci.", "", "Groupe Scolaire Les Palmiers"}));
}

TEST(WhatsApp, NormalisesTypedNumbers) {
    // The cases show the rules: separators and a leading + or 00 are dropped, a nine-digit number
    // gets 221 in front, other digit counts are kept as typed, and text without digits gives an
    // empty string.
    const struct {
        const char* typed;
        const char* digits;
    } cases[] = {
        {"+221 77 123 45 67", "221771234567"},
        {"77 123 45 67", "221771234567"},
        {"77-123-45-67", "221771234567"},
        {"00221 77 123 45 67", "221771234567"},
        {"0033 6 12 34 56 78", "33612345678"},  // eleven digits: accepted
        {"0612345678", "0612345678"},           // ten digits not starting with 221 stay as they are
        {"221 12 34 56", "221123456"},          // nine digits already starting with 221
        {"", ""},
        {"pas de numéro", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WhatsApp::normaliser(QString::fromUtf8(c.typed)), c.digits) << c.typed;
}

// Stands for the browser: records what would have been opened.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the slot, in call order.
    QList<QUrl> opened;
public slots:
    // Invoked by name through QDesktopServices, so it must stay a slot.
    void open(const QUrl& url) { opened.append(url); }
};

TEST(WhatsApp, OpensTheWholeMessageAsOneEncodedComponent) {
    LinkRecorder recorder;
    // Sends every https URL to the recorder's open slot instead of the system browser.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    const QString message = QStringLiteral("Reçu n° 12 & 13?\n#1 + 2 = 3 (ok) 'oui' ~ *!\nÉlève : Ɓuubu");
    EXPECT_TRUE(WhatsApp::ouvrir(message, QStringLiteral("+221 77 123 45 67")));
    EXPECT_TRUE(WhatsApp::ouvrir(QStringLiteral("a"), QStringLiteral("0033 6 12 34 56 78")));
    // Too short once normalised: nothing is opened.
    EXPECT_FALSE(WhatsApp::ouvrir(message, QStringLiteral("0612345678")));
    // A nine-digit number and an empty one fail too; with the accepted eleven-digit case, this
    // puts the minimum length between ten and eleven digits.
    EXPECT_FALSE(WhatsApp::ouvrir(message, QStringLiteral("221 12 34 56")));
    EXPECT_FALSE(WhatsApp::ouvrir(message, QString()));
    // The handler is removed before the assertions, so a failing ASSERT cannot leave it in place
    // for later tests.
    QDesktopServices::unsetUrlHandler("https");

    // Only the two accepted calls reached the handler.
    ASSERT_EQ(recorder.opened.size(), 2);
    // The whole message is one percent-encoded text value, so characters such as &, ?, # or + in
    // it cannot start a new parameter or a fragment.
    const QByteArray expected =
        QByteArray(settings::kClickToChatAddress) +
        "/221771234567?text=Re%C3%A7u%20n%C2%B0%2012%20%26%2013%3F%0A%231%20%2B%202%20%3D%203%20"
        "(ok)%20'oui'%20~%20*!%0A%C3%89l%C3%A8ve%20%3A%20%C6%81uubu";
    EXPECT_EQ(recorder.opened[0].toEncoded(), expected);
    EXPECT_EQ(recorder.opened[0].host(), "wa.me");
    // What WhatsApp reads back is the message, unchanged.
    const QString query = recorder.opened[0].query(QUrl::FullyEncoded);
    // mid(5) skips the five characters of "text=" before decoding the value back.
    EXPECT_EQ(QUrl::fromPercentEncoding(query.mid(5).toUtf8()), message);
    // The 0033 prefix was reduced, leaving the eleven digits 33612345678 as the link path.
    EXPECT_EQ(recorder.opened[1].path(), "/33612345678");
}

}  // namespace
}  // namespace tav

#include "whatsapp_test.moc"
