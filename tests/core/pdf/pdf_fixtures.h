/*
 * Builds the fixed records that the PDF tests print: a school, a class, a pupil and a long-named
 * variant, a report card, a class list, a cash payment, and PNG picture files written to a folder.
 * Each helper returns a fresh value, so a test may change fields on its copy without touching
 * other tests. The ids line up across helpers: the pupil "elv_1" is the card's studentId and the
 * first entry of pupils(n).
 */
#pragma once

// Records and pictures shared by the document tests.

#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <vector>

namespace tav::test {

inline SchoolConfigModel school() {
    SchoolConfigModel c;
    c.name = QStringLiteral("Groupe Scolaire Les Palmiers");
    c.city = QStringLiteral("Thiès");
    c.address = QStringLiteral("Quartier Escale, rue 12");
    c.matricule = QStringLiteral("AGR-2019-044");
    // The logo holds colour text, the same "#0F6E56" that the colour tests parse to their green.
    c.logo = QStringLiteral("#0F6E56");
    c.phone = QStringLiteral("77 123 45 67");
    c.email = QStringLiteral("contact@palmiers.sn");
    c.director = QStringLiteral("Mamadou Ndiaye");
    c.academicYear = QStringLiteral("2024-2025");
    return c;
}

inline ClassModel schoolClass() {
    ClassModel k;
    k.id = QStringLiteral("cls_1");
    k.name = QStringLiteral("CM2 A");
    k.level = QStringLiteral("CM2");
    k.cycle = SchoolCycle::primaire;
    k.academicYear = QStringLiteral("2024-2025");
    return k;
}

inline StudentModel pupil() {
    StudentModel s;
    s.id = QStringLiteral("elv_1");
    s.matricule = QStringLiteral("ELV-2024-0007");
    s.firstName = QStringLiteral("Aïssatou");
    s.lastName = QStringLiteral("Diallo");
    s.gender = Gender::f;
    s.birthDate = QDateTime(QDate(2013, 3, 3), QTime(0, 0));
    s.academicYear = QStringLiteral("2024-2025");
    return s;
}

// A pupil whose name in capitals wraps over three lines in the receipt's pupil box.
inline StudentModel longNamedPupil() {
    // Starting from pupil() keeps the id, matricule and birth date, so only the name differs from
    // the usual pupil.
    StudentModel s = pupil();
    s.firstName = QStringLiteral("Marie-Thérèse Aïssatou Ndèye Fatoumata Bérénice");
    s.lastName = QStringLiteral("Ndiaye-Guèye de Saint-Exupéry Mbengue Sène Ba");
    return s;
}

// Subject i takes the (i mod 8)-th name, with " i" appended from the ninth on so names stay
// distinct. Its second value cycles 1, 2, 3. Averages rise as 6.5 + 1.75·i for the first eight
// (6.5 up to 18.75), then 4 + i mod 16, so card(12) gives 12 to 15 for subjects 8 to 11.
inline ReportCard card(int subjects = 8) {
    static const char* names[] = {
        "Français", "Mathématiques", "Histoire-Géographie", "Sciences", "Anglais", "Éducation civique", "Arabe", "EPS"};
    ReportCard c;
    c.studentId = QStringLiteral("elv_1");
    for (int i = 0; i < subjects; ++i) {
        c.averages.append(
            SubjectAverage{QString::fromUtf8(names[i % 8]) + (i >= 8 ? QStringLiteral(" %1").arg(i) : QString()),
                           (i % 3) + 1, i < 8 ? 6.5 + i * 1.75 : 4 + (i % 16)});
    }
    c.rank = 1;
    c.classSize = 32;
    c.classAverage = 11.234;
    return c;
}

// A class list of `count` pupils with French and Pulaar names, ids "elv_1" ... in order.
inline std::vector<StudentModel> pupils(int count) {
    static const char* first[] = {"Aïssatou", "Mamadou", "Fatou", "Ɓuubu", "Ousmane", "Khadija", "Élodie", "Cheikh"};
    static const char* last[] = {"Diallo", "Ndiaye", "Sarr", "Ŋaari Ɗiallo", "Ba", "Faye", "Guèye", "Sow"};
    std::vector<StudentModel> list;
    for (int i = 0; i < count; ++i) {
        StudentModel s;
        s.id = QStringLiteral("elv_%1").arg(i + 1);
        // Matricules are zero-padded to four digits, e.g. "ELV-2024-0001" for the first pupil.
        s.matricule = QStringLiteral("ELV-2024-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        s.firstName = QString::fromUtf8(first[i % 8]);
        // The last-name index (i / 8 + i) mod 8 shifts by one for each round of eight, so pupil 9
        // is not named like pupil 1: i = 8 pairs first[0] with last[1].
        s.lastName = QString::fromUtf8(last[(i / 8 + i) % 8]);
        s.gender = i % 2 == 0 ? Gender::f : Gender::m;
        s.academicYear = QStringLiteral("2024-2025");
        list.push_back(s);
    }
    return list;
}

// A picture file written in `dir`; a transparent PNG like the logos schools send.
// A month's fee paid in cash: the receipt every receipt test prints.
inline PaymentModel payment() {
    PaymentModel p;
    p.receiptNumber = QStringLiteral("REC-2024-0042");
    // The mensualite type with month 11 supplies the fee row and month name that the receipt text
    // test expects, and cash supplies its method text.
    p.type = PaymentType::mensualite;
    p.month = 11;
    p.amount = 25000;
    p.method = PaymentMethod::especes;
    p.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    p.academicYear = QStringLiteral("2024-2025");
    p.receivedBy = QStringLiteral("Fatou Sarr");
    return p;
}

// The picture is filled transparent, then a band in the given colour is painted across the full
// width over the middle half of its height. With the default 120×80 that is rows 20 to 59. The
// colour's own alpha is kept, so the band may itself be partly transparent.
inline QString pictureFile(const QDir& dir, const QString& name, const QColor& colour, QSize size = {120, 80}) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = size.height() / 4; y < 3 * size.height() / 4; ++y)
        for (int x = 0; x < size.width(); ++x) img.setPixelColor(x, y, colour);
    const QString path = dir.filePath(name);
    img.save(path);
    return path;
}

}  // namespace tav::test
