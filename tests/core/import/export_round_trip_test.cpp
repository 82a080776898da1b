/*
 * Round-trips a pupil list through ExcelExport::students and StudentImport::read. The export's
 * column titles and cell encodings must therefore stay readable by the import's header mapping and
 * cell parsers, with no errors or warnings for a complete pupil.
 */
#include "core/export/excel_export.h"
#include "core/import/student_import.h"

#include "data/repositories/fixtures.h"

#include <gtest/gtest.h>

using namespace tav;

// A school's own pupil list, exported, is a file the import takes back line for line.
TEST(ImportOfAnExport, ThePupilListExportReadsBack) {
    const ClassModel cm1 = fixtures::makeClass("cls_cm1", "CM1");
    ParentModel mother = fixtures::makeParent("par_1", "Aminata", "Ndiaye", "77 123 45 67");
    StudentModel awa = fixtures::makePupil("elv_1", "Awa", "Ndiaye");
    awa.gender = Gender::f;
    awa.birthDate = fixtures::at(2015, 9, 3);
    awa.birthPlace = "Thiès";
    awa.classId = cm1.id;
    awa.parentId = mother.id;
    awa.notes = "Asthme";
    StudentModel ibou = fixtures::makePupil("elv_2", "Ibou", "Fall");  // no class, no guardian

    // The class and guardian lists let the export write names in place of ids. The import is told
    // only which class names exist.
    const QByteArray bytes = ExcelExport::students({cm1}, {mother}, {awa, ibou});
    const ImportResult result = StudentImport::read(bytes, {"CM1"});
    ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("|").toStdString();
    ASSERT_EQ(result.rows.size(), 2u);

    const ImportRow& a = result.rows[0];
    EXPECT_EQ(a.line, 2);
    EXPECT_EQ(a.fullName(), "Awa Ndiaye");
    EXPECT_EQ(a.gender, Gender::f);
    EXPECT_EQ(a.birthDate, QDateTime(QDate(2015, 9, 3), QTime(0, 0)));
    EXPECT_EQ(a.birthPlace, "Thiès");
    EXPECT_EQ(a.className, "CM1");
    EXPECT_EQ(a.parentLastName, "Ndiaye");
    EXPECT_EQ(a.parentFirstName, "Aminata");
    // The guardian phone comes back without its spaces, in the digits-only form that parsePhone
    // produces.
    EXPECT_EQ(a.parentPhone, "771234567");
    EXPECT_EQ(a.notes, "Asthme");
    EXPECT_TRUE(a.warnings.isEmpty()) << a.warnings.join("|").toStdString();

    // The second pupil, exported with no class and no guardian, comes back without either. Its
    // only warning is the missing class.
    const ImportRow& i = result.rows[1];
    EXPECT_EQ(i.gender, Gender::m);
    EXPECT_FALSE(i.className);
    EXPECT_FALSE(i.hasParent());
    EXPECT_EQ(i.warnings, QStringList({"Classe non précisée"}));
}
