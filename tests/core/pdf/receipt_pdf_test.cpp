#include "core/pdf/receipt_pdf.h"
#include "pdf_fixtures.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PdfTools;

PaymentModel payment() {
    PaymentModel p;
    p.receiptNumber = QStringLiteral("REC-2024-0042");
    p.type = PaymentType::mensualite;
    p.month = 11;
    p.amount = 25000;
    p.method = PaymentMethod::especes;
    p.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    p.academicYear = QStringLiteral("2024-2025");
    p.receivedBy = QStringLiteral("Fatou Sarr");
    return p;
}

ParentModel guardian() {
    ParentModel g;
    g.firstName = QStringLiteral("Ousmane");
    g.lastName = QStringLiteral("Diallo");
    g.phone = QStringLiteral("77 555 66 77");
    return g;
}

StudentBalance balance() {
    StudentBalance b;
    b.registrationDue = 10000;
    b.monthlyDue = 15000;
    b.monthlyServicesDue = 5000;
    b.registrationPaid = 10000;
    b.monthlyPaid = 25000;
    return b;
}

QString flat(const QString& s) {
    return s.simplified();
}

TEST(ReceiptPdf, TwoCopiesWithAmountsAndBalance) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    config.directorSignature = test::pictureFile(dir.path(), "signature.png", QColor(20, 20, 20), {200, 60});
    const QByteArray bytes =
        ReceiptPdf::build(balance(), config, test::schoolClass(), guardian(), payment(), test::pupil());
    test::dumpPdf(bytes, "recu");
    PdfTools pdf(bytes);
    ASSERT_EQ(pdf.pages(), 1);
    const QString text = flat(pdf.text());

    EXPECT_EQ(text.count("REÇU DE PAIEMENT"), 2);
    EXPECT_EQ(text.count("EXEMPLAIRE FAMILLE"), 1);
    EXPECT_EQ(text.count("EXEMPLAIRE ÉCOLE"), 1);
    EXPECT_LT(text.indexOf("EXEMPLAIRE FAMILLE"), text.indexOf("EXEMPLAIRE ÉCOLE"));
    for (const char* line : {"N° REC-2024-0042", "5 novembre 2024", "Élève : AÏSSATOU DIALLO", "Classe : CM2 A",
                             "Matricule : ELV-2024-0007", "Année : 2024-2025", "Mensualité Novembre Espèces 25 000 F",
                             "MONTANT REÇU 25 000 FCFA", "Total dû", "190 000 F", "Total payé", "35 000 F",
                             "Reste à payer", "155 000 F", "Versé par : Ousmane Diallo • 77 555 66 77",
                             "Encaissé par : Fatou Sarr", "Quartier Escale, rue 12 • Thiès • Tél : 77 123 45 67",
                             "Ce reçu doit être conservé. Aucun remboursement sans présentation de ce document."}) {
        EXPECT_EQ(text.count(QString::fromUtf8(line)), 2) << line << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("Cachet et signature"));
}

TEST(ReceiptPdf, OptionalPartsLeftOut) {
    PaymentModel wave = payment();
    wave.method = PaymentMethod::wave;
    wave.reference = QStringLiteral("WV-889911");
    wave.receivedBy.reset();
    SchoolConfigModel config = test::school();
    config.address.clear();
    config.phone.clear();
    const QByteArray bytes = ReceiptPdf::build(std::nullopt, config, std::nullopt, std::nullopt, wave, test::pupil());
    test::dumpPdf(bytes, "recu_sans_solde");
    const QString text = flat(PdfTools(bytes).text());
    EXPECT_EQ(text.count("Wave"), 2);
    EXPECT_EQ(text.count("WV-889911"), 2);
    EXPECT_EQ(text.count("Classe : —"), 2);
    EXPECT_EQ(text.count("Encaissé par : —"), 2);
    EXPECT_EQ(text.count("Cachet et signature"), 2);
    EXPECT_FALSE(text.contains("Versé par"));
    EXPECT_FALSE(text.contains("Total dû"));
    EXPECT_FALSE(text.contains("Tél"));
    EXPECT_EQ(ReceiptPdf::methodText(wave), "Wave\nWV-889911");
    EXPECT_EQ(ReceiptPdf::methodText(payment()), "Espèces");
}

TEST(ReceiptPdf, SettledBalanceAndOtherPayments) {
    StudentBalance settled;
    settled.registrationDue = 10000;
    settled.registrationPaid = 10000;
    ParentModel noPhone = guardian();
    noPhone.phone.clear();
    QString text = flat(
        PdfTools(ReceiptPdf::build(settled, test::school(), test::schoolClass(), noPhone, payment(), test::pupil()))
            .text());
    EXPECT_EQ(text.count("Situation"), 2) << text.toStdString();
    EXPECT_EQ(text.count("À jour"), 2);
    EXPECT_FALSE(text.contains("Reste à payer"));
    EXPECT_EQ(text.count("Versé par : Ousmane Diallo •"), 2);

    // Other payments count in the total paid but not against what remains.
    StudentBalance other;
    other.registrationDue = 10000;
    other.otherPaid = 2000;
    text = flat(
        PdfTools(ReceiptPdf::build(other, test::school(), test::schoolClass(), std::nullopt, payment(), test::pupil()))
            .text());
    EXPECT_EQ(text.count(QRegularExpression("Total dû Total payé Reste à payer 10 000 F 2 000 F 10 000 F")), 2)
        << text.toStdString();
}

}  // namespace
}  // namespace tav
