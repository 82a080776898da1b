/*
 * Builds one fixed class of pupils and their report cards once, then draws any pupil's card as a
 * one-page A4 PDF through direct libharu calls, with every position written out in the code.
 * data() is the shared input. floorCard() reads one pupil's entries from it and draws through Raw,
 * which converts top-down coordinates to libharu's bottom-up ones for text, filled boxes and
 * rules. The finished PDF is returned as bytes copied out of libharu's memory stream.
 */
#pragma once

// The report cards of a 60-pupil class with 12 subjects, and the floor of their documents: libharu
// writing the same strings at the same places by hand, one card after another. The report-card and
// marks benchmarks hold the application's ways of making these cards to it.
#include "core/constants/appreciations.h"
#include "core/pdf/report_card_pdf.h"
#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"

#include <hpdf.h>
#include <hpdf_doc.h>
#include <QStringEncoder>

#include <vector>

namespace tav::bench::cards {

inline constexpr int kPupils = 60;
inline constexpr int kSubjects = 12;

struct ClassData {
    SchoolConfigModel config;
    ClassModel schoolClass;
    std::vector<StudentModel> pupils;
    std::vector<ReportCard> cards;
};

// Built on the first call by an immediately invoked lambda into a function-local static, so every
// later call returns the same object without rebuilding it.
inline const ClassData& data() {
    static const ClassData d = [] {
        ClassData c;
        c.config.name = QStringLiteral("Groupe Scolaire Les Palmiers");
        c.config.city = QStringLiteral("Thiès");
        c.config.address = QStringLiteral("Quartier Escale, rue 12");
        c.config.phone = QStringLiteral("77 123 45 67");
        c.config.email = QStringLiteral("contact@palmiers.sn");
        c.config.matricule = QStringLiteral("AGR-2019-044");
        c.config.logo = QStringLiteral("#0F6E56");
        c.config.director = QStringLiteral("Mamadou Ndiaye");
        c.schoolClass.name = QStringLiteral("3e B");
        c.schoolClass.level = QStringLiteral("3e");
        c.schoolClass.cycle = SchoolCycle::college;
        c.schoolClass.academicYear = QStringLiteral("2024-2025");
        for (int p = 0; p < kPupils; ++p) {
            StudentModel s;
            s.firstName = QStringLiteral("Élève%1").arg(p);
            s.lastName = QStringLiteral("Ndiaye");
            s.matricule = QStringLiteral("ELV-2024-%1").arg(p, 4, 10, QLatin1Char('0'));
            // The day is 1 + p % 28, which never passes 28, so each date is valid whatever the
            // month.
            s.birthDate = QDateTime(QDate(2010, 1 + p % 12, 1 + p % 28), QTime(0, 0));
            c.pupils.push_back(s);
            ReportCard card;
            // Coefficients cycle from 1 to 4. Averages are 5 + ((7p + 3i) mod 150) / 10, so they
            // lie between 5.0 and 19.9; for example, pupil 2, subject 1 gives 5 + 17 / 10 = 6.7.
            for (int i = 0; i < kSubjects; ++i)
                card.averages.append(SubjectAverage{QStringLiteral("Matière n°%1").arg(i + 1), 1 + i % 4,
                                                    5 + ((p * 7 + i * 3) % 150) / 10.0});
            card.rank = p + 1;
            card.classSize = kPupils;
            card.classAverage = 11.5;
            c.cards.push_back(card);
        }
        return c;
    }();
    return d;
}

// ---- The floor: the same page written straight with libharu, places computed by hand. ----

struct Raw {
    // floorCard() fills page, regular and bold by aggregate initialisation, in that order. Texts
    // are encoded to windows-1252 to match the fonts' WinAnsiEncoding.
    HPDF_Page page;
    HPDF_Font regular, bold;
    QStringEncoder encoder{"windows-1252"};

    // yTop is measured from the page top, and the baseline goes 0.718 of the font size below it:
    // yTop 28 at size 15 lands at 841.89 - 28 - 10.77 = 803.12. Each call opens its own text
    // object and sets the font and colour, black unless given.
    void text(double x, double yTop, const QString& s, double size, bool b, double r = 0, double g = 0, double bl = 0) {
        const QByteArray bytes = encoder.encode(s);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, b ? bold : regular, size);
        HPDF_Page_SetRGBFill(page, r, g, bl);
        HPDF_Page_TextOut(page, x, 841.89 - yTop - size * 0.718, bytes.constData());
        HPDF_Page_EndText(page);
    }
    // The font is set before measuring because HPDF_Page_TextWidth uses the page's current font
    // and size. Starting half the width left of cx centres the text.
    void centered(double cx, double yTop, const QString& s, double size, bool b) {
        const QByteArray bytes = encoder.encode(s);
        HPDF_Page_SetFontAndSize(page, b ? bold : regular, size);
        const double w = HPDF_Page_TextWidth(page, bytes.constData());
        text(cx - w / 2, yTop, s, size, b);
    }
    // PDF rectangles are placed by their lower-left corner, so the bottom edge passed is 841.89 -
    // yTop - h.
    void fill(double x, double yTop, double w, double h, double r, double g, double b) {
        HPDF_Page_SetRGBFill(page, r, g, b);
        HPDF_Page_Rectangle(page, x, 841.89 - yTop - h, w, h);
        HPDF_Page_Fill(page);
    }
    void line(double x1, double y1, double x2, double y2) {
        HPDF_Page_SetRGBStroke(page, 0.867, 0.89, 0.925);
        HPDF_Page_SetLineWidth(page, 0.6);
        HPDF_Page_MoveTo(page, x1, 841.89 - y1);
        HPDF_Page_LineTo(page, x2, 841.89 - y2);
        HPDF_Page_Stroke(page);
    }
};

inline QByteArray floorCard(const ClassData& d, int p) {
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    Raw raw{HPDF_AddPage(doc), HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding"),
            HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding")};
    // 595.28 by 841.89 points is A4. In the code below, 297.64 is half its width and 531.28 is the
    // width between 32-point margins.
    HPDF_Page_SetWidth(raw.page, 595.28);
    HPDF_Page_SetHeight(raw.page, 841.89);
    const SchoolConfigModel& c = d.config;
    const StudentModel& s = d.pupils[p];
    const ReportCard& card = d.cards[p];

    // A 42-wide square at x 32, so the "GS" centred at 53 sits in its middle.
    raw.fill(32, 28, 42, 42, 0.06, 0.43, 0.34);
    raw.centered(53, 42, QStringLiteral("GS"), 15.12, true);
    raw.text(86, 28, c.name.toUpper(), 15, true, 0.004, 0.133, 0.349);
    raw.text(86, 46, c.address + QStringLiteral(", ") + c.city, 8.5, false);
    raw.text(86, 56, QStringLiteral("Tél : ") + c.phone + QStringLiteral("   •   ") + c.email, 8.5, false);
    raw.text(510, 28, QStringLiteral("Matricule"), 7.5, false);
    raw.text(500, 36, c.matricule, 9, true);
    raw.fill(32, 80, 531.28, 2, 0, 0.41, 0.78);
    raw.centered(297.64, 98, QStringLiteral("BULLETIN DE NOTES"), 16, true);
    raw.centered(297.64, 116, QStringLiteral("Premier trimestre  —  Année scolaire 2024-2025"), 10, false);
    raw.fill(32, 140, 531.28, 62, 0.89, 0.94, 0.99);
    const QString left[3][2] = {{QStringLiteral("Élève :"), s.fullName().toUpper()},
                                {QStringLiteral("Matricule :"), s.matricule},
                                {QStringLiteral("Date de naissance :"), QStringLiteral("1 janvier 2010")}};
    const QString right[3][2] = {{QStringLiteral("Classe :"), d.schoolClass.name},
                                 {QStringLiteral("Niveau :"), QStringLiteral("3e  (Collège)")},
                                 {QStringLiteral("Sexe :"), QStringLiteral("Masculin")}};
    for (int i = 0; i < 3; ++i) {
        raw.text(42, 152 + i * 14, left[i][0], 9, false);
        raw.text(134, 152 + i * 14, left[i][1], 9.5, i == 0);
        raw.text(300, 152 + i * 14, right[i][0], 9, false);
        raw.text(392, 152 + i * 14, right[i][1], 9.5, i == 0);
    }
    // Six edges bound five columns, and each centre is the mean of its edges: (218 + 276) / 2 =
    // 247 for coefficients and (340 + 410) / 2 = 375 for points, the values the total row reuses.
    const double cols[] = {32, 218, 276, 340, 410, 563.28};
    double y = 218;
    raw.fill(32, y, 531.28, 20, 0.004, 0.133, 0.349);
    const QString heads[] = {QStringLiteral("Matière"), QStringLiteral("Coef."), QStringLiteral("Moyenne"),
                             QStringLiteral("Points"), QStringLiteral("Appréciation")};
    for (int i = 0; i < 5; ++i) raw.text(cols[i] + 6, y + 6, heads[i], 8.5, true, 1, 1, 1);
    y += 20;
    // Each row's rule is drawn at its top before y advances. With 12 subjects the rows run from
    // 238 to 238 + 12 × 18.3 = 457.6, where the total row starts.
    for (const SubjectAverage& a : card.averages) {
        raw.text(cols[0] + 6, y + 5, a.subjectName, 9, false);
        raw.centered((cols[1] + cols[2]) / 2, y + 5, QString::number(a.coefficient), 9, false);
        raw.centered((cols[2] + cols[3]) / 2, y + 5, QString::number(a.average, 'f', 2), 9, true);
        raw.centered((cols[3] + cols[4]) / 2, y + 5, QString::number(a.average * a.coefficient, 'f', 2), 9, false);
        raw.text(cols[4] + 6, y + 5, appreciationOf(a.average), 8.5, false);
        raw.line(32, y, 563.28, y);
        y += 18.3;
    }
    raw.fill(32, y, 531.28, 18.3, 0.89, 0.94, 0.99);
    raw.text(38, y + 5, QStringLiteral("TOTAL"), 9, true);
    raw.centered(247, y + 5, QString::number(card.totalCoefficients()), 9, true);
    raw.centered(375, y + 5, QString::number(card.totalPoints(), 'f', 2), 9, true);
    // Column rules come last because only now is the total row's bottom known: 457.6 + 18.3 =
    // 475.9 with 12 subjects.
    for (double x : cols) raw.line(x, 218, x, y + 18.3);
    y += 32;
    const QString labels[] = {QStringLiteral("MOYENNE GÉNÉRALE"), QStringLiteral("RANG"),
                              QStringLiteral("MOYENNE DE CLASSE"), QStringLiteral("MENTION")};
    const QString values[] = {QString::number(card.generalAverage(), 'f', 2) + QStringLiteral(" / 20"),
                              ReportCardPdf::rankLabel(card), QStringLiteral("11.50 / 20"), card.mention()};
    for (int i = 0; i < 4; ++i) {
        // Boxes 125.3 wide on a 135.3 pitch leave 10-point gaps. The last one ends at 32 + 3 ×
        // 135.3 + 125.3 = 563.2, at the right margin.
        const double x = 32 + i * 135.3;
        HPDF_Page_SetRGBStroke(raw.page, 0.867, 0.89, 0.925);
        HPDF_Page_Rectangle(raw.page, x, 841.89 - y - 50, 125.3, 50);
        HPDF_Page_Stroke(raw.page);
        raw.text(x + 10, y + 10, labels[i], 8, false);
        raw.text(x + 10, y + 22, values[i], i == 0 ? 19 : 12, true);
    }
    raw.text(32, 740, QStringLiteral("Fait à ") + c.city + QStringLiteral(", le 14 décembre 2026"), 8.5, false);
    raw.centered(488, 700, QStringLiteral("Le Directeur"), 9, true);
    raw.line(413, 760, 563, 760);
    raw.centered(488, 764, c.director, 9, false);
    raw.line(32, 790, 563.28, 790);
    raw.centered(297.64, 796, QStringLiteral("Document généré par Le Tavelune  •  QUENROD"), 7, false);

    // The version is written straight into the document struct, which is why hpdf_doc.h is
    // included.
    doc->pdf_version = HPDF_VER_15;
    // The PDF is saved to libharu's memory stream, then sized, rewound and copied into the buffer
    // before the document is freed.
    HPDF_SaveToStream(doc);
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(doc)), Qt::Uninitialized);
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(doc);
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    HPDF_Free(doc);
    return bytes;
}

}  // namespace tav::bench::cards
