// The pupils screen driven by its controls' names over a small school: the count line, the search and the
// class filter, the actions each role gets, the two empty states and the rows' texts.
#include "presentation/screens/students/students_screen.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/students/document_dialog.h"
#include "presentation/screens/students/identity_step.h"
#include "presentation/screens/students/import_dialog.h"
#include "presentation/screens/students/schooling_step.h"
#include "presentation/screens/students/student_form_dialog.h"
#include "presentation/screens/students/student_table.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/lists/table_roles.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"
#include "students_world.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace tav::testing {
namespace {

// Fixture built on StudentsWorld's seeding helpers; each helper below reaches the screen's parts
// through object names, so renaming a widget's object name breaks these tests even though the code
// still compiles.
class StudentsScreenTest : public StudentsWorld {
protected:
    // Two classes; four pupils, one of them in a class that was deleted and one without a class.
    void seedPupils() {
        // The filter lists only these two classes, so its expected three entries are these plus
        // the "all classes" choice at index 0.
        addClass(QStringLiteral("cls_cm2"), QStringLiteral("CM2 A"));
        addClass(QStringLiteral("cls_ce1"), QStringLiteral("CE1 B"));
        addParent(QStringLiteral("par_1"), QStringLiteral("Mamadou"), QStringLiteral("Diop"),
                  QStringLiteral("771234567"));
        // Only elv_1 gets a parent, and later tests depend on that; elv_2 passes no gender, and
        // the row test expects the masculine birth line for it.
        addPupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"),
                 QStringLiteral("ELV-2026-0001"), QStringLiteral("cls_cm2"), QStringLiteral("par_1"), Gender::f);
        addPupil(QStringLiteral("elv_2"), QStringLiteral("Moussa"), QStringLiteral("Ndiaye"),
                 QStringLiteral("ELV-2026-0002"), QStringLiteral("cls_ce1"));
        // cls_gone is never added as a class, so this pupil refers to a class that does not exist,
        // and its class cell must read "Classe supprimée".
        addPupil(QStringLiteral("elv_3"), QStringLiteral("Fatou"), QStringLiteral("Sarr"),
                 QStringLiteral("ELV-2026-0003"), QStringLiteral("cls_gone"), std::nullopt, Gender::f);
        // addPupil returns the stored model, so clearing its birth date and saving again gives the
        // one pupil with neither class nor birth date, used for the dash in the age column and the
        // missing subtitle.
        StudentModel lone = addPupil(QStringLiteral("elv_4"), QStringLiteral("Ibrahima"), QStringLiteral("Ba"),
                                     QStringLiteral("ELV-2026-0004"), std::nullopt);
        lone.birthDate.reset();
        savePupil(lone);
    }

    // The role is set before the screen is built, because the screen reads it when it is
    // constructed; tests that override providers follow the same order by hand.
    StudentsScreen* open(UserRole role) {
        signIn(role);
        return show(new StudentsScreen(container()));
    }

    // The count is read from the label named pageSubtitle, the same text the pluralisation test
    // checks against countLine.
    static QString countText(StudentsScreen* screen) {
        return child<QLabel>(screen, QStringLiteral("pageSubtitle"))->text();
    }
    // Names come out in the model's record order, so comparing whole lists also checks how the
    // rows are sorted.
    static QStringList names(StudentsScreen* screen) {
        QStringList out;
        for (const StudentListItem& s : screen->tableModel()->records()) out << s.fullName();
        return out;
    }
    // Clearing and then sending real key clicks makes the text pass through the field's own
    // signals into studentSearchProvider; settle lets the list recompute before the caller reads
    // it.
    static void type(StudentsScreen* screen, const QString& text) {
        auto* search = child<SearchField>(screen, QStringLiteral("studentSearch"));
        search->setFocus();
        search->clear();
        QTest::keyClicks(search, text);
        settle();
    }
};

// countLine keeps the singular for both 0 and 1 and switches to the plural from 2; the second half
// checks the live label as the search narrows four pupils to one, then to none.
TEST_F(StudentsScreenTest, CountLineTakesThePluralFromTwo) {
    EXPECT_EQ(StudentsScreen::countLine(0), QStringLiteral("0 élève"));
    EXPECT_EQ(StudentsScreen::countLine(1), QStringLiteral("1 élève"));
    EXPECT_EQ(StudentsScreen::countLine(2), QStringLiteral("2 élèves"));

    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    EXPECT_EQ(countText(screen), QStringLiteral("4 élèves"));
    type(screen, QStringLiteral("ELV-2026-0002"));
    EXPECT_EQ(countText(screen), QStringLiteral("1 élève"));
    type(screen, QStringLiteral("personne"));
    EXPECT_EQ(countText(screen), QStringLiteral("0 élève"));
}

// The first expectation holds the unfiltered order, sorted by last name, which later comparisons
// rely on.
TEST_F(StudentsScreenTest, SearchMatchesNamesAndMatriculeAndKeepsTheTextAsTyped) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::secretaire);
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("Ibrahima Ba"), QStringLiteral("Awa Diop"),
                                          QStringLiteral("Moussa Ndiaye"), QStringLiteral("Fatou Sarr")}));

    type(screen, QStringLiteral("diop"));  // last name, any case
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Awa Diop")});
    type(screen, QStringLiteral("MOUSS"));  // first name
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Moussa Ndiaye")});
    type(screen, QStringLiteral("0003"));  // matricule
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Fatou Sarr")});

    // The text reaches the list untrimmed: a blank at the end is part of what is searched.
    type(screen, QStringLiteral("awa "));
    // The provider holds the text exactly as typed, and the following check finds no match, so the
    // trailing blank is not stripped before matching.
    EXPECT_EQ(container().read(studentSearchProvider), QStringLiteral("awa "));
    EXPECT_TRUE(names(screen).isEmpty());
    type(screen, QStringLiteral("   "));  // blank: the whole year
    // Unlike the trailing blank, text made only of blanks lists all four pupils, yet the provider
    // still stores the blanks unchanged.
    EXPECT_EQ(container().read(studentSearchProvider), QStringLiteral("   "));
    EXPECT_EQ(names(screen).size(), 4);
}

// The search is set through the provider's notifier rather than typed, so these checks cover the
// list's matching alone, apart from the field.
TEST_F(StudentsScreenTest, SearchIgnoresTheCaseOfAccentedLettersAndTakesEveryCharacterLiterally) {
    addClass(QStringLiteral("cls_cm2"), QStringLiteral("CM2 A"));
    addPupil(QStringLiteral("elv_1"), QStringLiteral("Élodie"), QStringLiteral("Sène"), QStringLiteral("ELV-2026-0001"),
             QStringLiteral("cls_cm2"));
    addPupil(QStringLiteral("elv_2"), QStringLiteral("Aminata"), QStringLiteral("Diallo"),
             QStringLiteral("ELV-2026-0002"), QStringLiteral("cls_cm2"));
    StudentsScreen* screen = open(UserRole::directeur);
    const QStringList elodie{QStringLiteral("Élodie Sène")};
    // Each spelling differs from the stored name only in letter case, accented letters included;
    // SCOPED_TRACE names the text when a check fails.
    for (const QString& text : {QStringLiteral("élodie"), QStringLiteral("ÉLODIE"), QStringLiteral("SÈNE")}) {
        SCOPED_TRACE(text.toStdString());
        container().notifier(studentSearchProvider).setState(text);
        settle();
        EXPECT_EQ(names(screen), elodie);
    }
    // "%" and "_" are characters like the others, not patterns.
    for (const QString& text : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("A%a")}) {
        SCOPED_TRACE(text.toStdString());
        container().notifier(studentSearchProvider).setState(text);
        settle();
        EXPECT_TRUE(names(screen).isEmpty());
    }
}

// Index 0 of the filter is the "all classes" choice, which stands for std::nullopt in the
// provider; the classes follow in the class list's order.
TEST_F(StudentsScreenTest, ClassFilterNarrowsAndBothChoicesOutliveTheScreen) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    auto* filter = child<ChoiceCombo>(screen, QStringLiteral("studentClassFilter"));
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("Toutes les classes"));
    EXPECT_EQ(filter->itemText(1), QStringLiteral("CE1 B"));  // the class list's order: by name
    EXPECT_EQ(filter->itemText(2), QStringLiteral("CM2 A"));

    // Index 2 is the second class by name, so its id, cls_cm2, becomes the provider's value.
    pick(filter, 2);
    settle();
    EXPECT_EQ(container().read(studentClassFilterProvider), std::optional<QString>(QStringLiteral("cls_cm2")));
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Awa Diop")});
    // "a" alone matches several pupils, but only one of them is in the filtered class, which shows
    // that both conditions apply together.
    type(screen, QStringLiteral("a"));  // the search then the filter
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("Awa Diop")});

    // Back in the section: the field shows the kept text and the filter its kept class.
    auto* again = show(new StudentsScreen(container()));
    EXPECT_EQ(child<SearchField>(again, QStringLiteral("studentSearch"))->text(), QStringLiteral("a"));
    EXPECT_EQ(child<ChoiceCombo>(again, QStringLiteral("studentClassFilter"))->currentText(), QStringLiteral("CM2 A"));
    EXPECT_EQ(names(again), QStringList{QStringLiteral("Awa Diop")});

    // Choosing index 0 clears the provider to std::nullopt, not to an empty id.
    pick(child<ChoiceCombo>(again, QStringLiteral("studentClassFilter")), 0);
    settle();
    EXPECT_EQ(container().read(studentClassFilterProvider), std::nullopt);
}

// A list narrowed by the search or the class filter starts at its first match, not where the longer list
// was scrolled to; the same list again (a save elsewhere) keeps its place.
TEST_F(StudentsScreenTest, ANarrowedListStartsAtItsTop) {
    // There are 120 pupils: odd indices get one last name and even indices the other, 60 each;
    // indices not divisible by 3 go to the first class, the rest to the second.
    addClass(QStringLiteral("cls_cm2"), QStringLiteral("CM2 A"));
    addClass(QStringLiteral("cls_ce1"), QStringLiteral("CE1 B"));
    for (int i = 0; i < 120; ++i)
        addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("Prénom%1").arg(i),
                 i % 2 ? QStringLiteral("Wade") : QStringLiteral("Sow"),
                 QStringLiteral("ELV-2026-%1").arg(i, 4, 10, QLatin1Char('0')),
                 i % 3 ? QStringLiteral("cls_cm2") : QStringLiteral("cls_ce1"));
    StudentsScreen* screen = open(UserRole::directeur);
    auto* table = child<DataTableView>(screen, QStringLiteral("studentTable"));
    QScrollBar* bar = table->verticalScrollBar();
    // The assertion makes sure the bar really moved, so a later value of 0 shows a reset rather
    // than a list that never scrolled.
    const auto scrolledToEnd = [&] {
        table->scrollToBottom();
        settle();
        ASSERT_GT(bar->value(), 0);
    };

    scrolledToEnd();
    type(screen, QStringLiteral("Wade"));
    ASSERT_EQ(countText(screen), QStringLiteral("60 élèves"));
    // With 60 rows the bar can still move, so a value of 0 below proves the reset instead of a
    // list too short to scroll.
    ASSERT_GT(bar->maximum(), 0) << "the narrowed list still scrolls";
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(table->rowAt(0), 0);

    scrolledToEnd();
    // The search for "Wade" still applies, so this class keeps the odd indices not divisible by 3:
    // of the 60 odd ones up to 119, 20 are multiples of 3 (3, 9, …, 117), which leaves 40.
    pick(child<ChoiceCombo>(screen, QStringLiteral("studentClassFilter")), 2);  // CM2 A
    settle();
    ASSERT_EQ(countText(screen), QStringLiteral("40 élèves"));
    EXPECT_EQ(bar->value(), 0);

    // The same search and filter again, the list read anew: it stays where it was.
    scrolledToEnd();
    const int place = bar->value();
    // Invalidating reloads the same rows under the same search and filter, and the position must
    // stay, so the jump to the top happens only when the narrowing itself changes.
    container().invalidate(studentListProvider);
    settle();
    EXPECT_EQ(bar->value(), place);
}

TEST_F(StudentsScreenTest, RowsShowClassNamesBirthLineAgeAndStatus) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    StudentTable* model = screen->tableModel();
    // cell finds rows by key, not by position, so it holds whatever order the table sorts into;
    // columns are 0 badge, 1 name, 3 class, 4 gender, 5 age and 6 status.
    auto cell = [&](const QString& id, int column, int role = Qt::DisplayRole) {
        return model->data(model->index(model->rowOfKey(id), column), role);
    };
    EXPECT_EQ(cell(QStringLiteral("elv_1"), 3).toString(), QStringLiteral("CM2 A"));
    EXPECT_EQ(cell(QStringLiteral("elv_3"), 3).toString(), QStringLiteral("Classe supprimée"));
    EXPECT_EQ(cell(QStringLiteral("elv_4"), 3).toString(), QStringLiteral("Non affecté"));
    // The birth line agrees with the pupil's gender: feminine for elv_1, masculine for elv_2, and
    // an invalid QVariant rather than an empty string when there is no birth date.
    EXPECT_EQ(cell(QStringLiteral("elv_1"), 1, table::SubtitleRole).toString(), QStringLiteral("Née le 5/03/2015"));
    EXPECT_EQ(cell(QStringLiteral("elv_2"), 1, table::SubtitleRole).toString(), QStringLiteral("Né le 5/03/2015"));
    EXPECT_FALSE(cell(QStringLiteral("elv_4"), 1, table::SubtitleRole).isValid());
    EXPECT_EQ(cell(QStringLiteral("elv_4"), 5).toString(), QStringLiteral("—"));
    EXPECT_EQ(cell(QStringLiteral("elv_1"), 4).toString(), QStringLiteral("F"));
    EXPECT_EQ(cell(QStringLiteral("elv_1"), 6, table::PillRole).value<table::PillCell>().text,
              QStringLiteral("Inscrit"));
    // The badge initials take the first letter of the first name and of the last name.
    EXPECT_EQ(cell(QStringLiteral("elv_1"), 0, table::BadgeRole).value<table::BadgeCell>().initials,
              QStringLiteral("AD"));

    // ageText takes the reference day as an argument: the day before the birthday gives 11 and the
    // birthday itself gives 12, so a year counts only once its anniversary is reached.
    EXPECT_EQ(StudentTable::ageText(StudentListItem{.birthDate = moment(2015, 3, 5)}, QDate(2027, 3, 4)),
              QStringLiteral("11 ans"));
    EXPECT_EQ(StudentTable::ageText(StudentListItem{.birthDate = moment(2015, 3, 5)}, QDate(2027, 3, 5)),
              QStringLiteral("12 ans"));
}

// Pairs a role with whether it may write; every test of the suite runs once for each entry.
struct RoleCase {
    UserRole role;
    bool writes;
};

class StudentsScreenRoles : public StudentsScreenTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(StudentsScreenRoles, WritersGetImportEnrolAndRowsOthersOnlyReadAndDocuments) {
    seedPupils();
    StudentsScreen* screen = open(GetParam().role);
    const bool writes = GetParam().writes;
    // Enrol and import show only for roles that write, while export stays visible and enabled for
    // every role.
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->isVisible(), writes);
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("studentsImport"))->isVisible(), writes);
    EXPECT_TRUE(child<ExportButton>(screen, QStringLiteral("studentsExport"))->isVisible());
    EXPECT_TRUE(child<ExportButton>(screen, QStringLiteral("studentsExport"))->isEnabled());

    auto* table = child<DataTableView>(screen, QStringLiteral("studentTable"));
    const int row = screen->tableModel()->rowOfKey(QStringLiteral("elv_2"));
    // Clicking column 2 opens the edit form only for roles that write; for the others shownDialog
    // finds no form.
    clickCell(table, row, 2);
    auto* form = shownDialog<StudentFormDialog>();
    EXPECT_EQ(form != nullptr, writes);
    if (form) {
        EXPECT_EQ(form->title(), QStringLiteral("Modifier l'élève"));
        form->cancel();
        settle();
    }

    // The document button answers every role.
    clickCell(table, row, StudentTable::kDocumentColumn);
    auto* document = shownDialog<DocumentDialog>();
    // The document dialog opens for every role and names the pupil by full name and matricule.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->findChild<QLabel*>(QStringLiteral("documentPupil"))->text(),
              QStringLiteral("Moussa Ndiaye  •  ELV-2026-0002"));
    document->cancel();
}

// Of the four roles, directeur and secretaire write; comptable and enseignant only read.
INSTANTIATE_TEST_SUITE_P(EveryRole, StudentsScreenRoles,
                         ::testing::Values(RoleCase{UserRole::directeur, true}, RoleCase{UserRole::secretaire, true},
                                           RoleCase{UserRole::comptable, false},
                                           RoleCase{UserRole::enseignant, false}));

TEST_F(StudentsScreenTest, ImporterOpensTheImportAndAnImportReloadsTheList) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::secretaire);
    auto* import = child<QPushButton>(screen, QStringLiteral("studentsImport"));
    EXPECT_TRUE(import->isEnabled());
    import->click();
    auto* dialog = shownDialog<ImportDialog>();
    ASSERT_NE(dialog, nullptr);
    // What the import stored shows once it answers that it stored something.
    addPupil(QStringLiteral("elv_9"), QStringLiteral("Coumba"), QStringLiteral("Faye"), QStringLiteral("ELV-2026-0009"),
             QStringLiteral("cls_cm2"));
    // The pupil is written while the dialog is still open, and finishWith(true) reports that rows
    // were stored, which makes the screen reload and count five.
    dialog->finishWith(true);
    settle();
    EXPECT_EQ(countText(screen), QStringLiteral("5 élèves"));
}

// With no class and no pupil, the body shows the empty state that asks for classes; enrol and
// import stay visible but disabled, and export is disabled too.
TEST_F(StudentsScreenTest, AYearWithoutClassesAsksForClassesFirst) {
    StudentsScreen* screen = open(UserRole::directeur);
    auto* body = child<StatePane>(screen, QStringLiteral("studentsBody"));
    EXPECT_EQ(body->state(), StatePane::State::Empty);
    auto* empty = child<EmptyState>(screen, QStringLiteral("studentsEmpty"));
    EXPECT_EQ(empty->title(), QStringLiteral("Créez d'abord vos classes"));
    EXPECT_EQ(empty->text(), QStringLiteral("Un élève doit être affecté à une classe existante."));
    auto* enrol = child<QPushButton>(screen, QStringLiteral("studentsEnrol"));
    EXPECT_TRUE(enrol->isVisible());
    EXPECT_FALSE(enrol->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen, QStringLiteral("studentsImport"))->isVisible());
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("studentsImport"))->isEnabled());
    EXPECT_FALSE(child<ExportButton>(screen, QStringLiteral("studentsExport"))->isEnabled());
    EXPECT_EQ(countText(screen), QStringLiteral("0 élève"));
}

// A pupil exists but no class does, so the body shows content, enrol and import stay disabled
// until a class exists, and export is enabled because there are rows.
TEST_F(StudentsScreenTest, PupilsOfDeletedClassesStillShowButEnrolmentWaitsForAClass) {
    addPupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"), QStringLiteral("ELV-2026-0001"),
             QStringLiteral("cls_gone"));
    StudentsScreen* screen = open(UserRole::secretaire);
    EXPECT_EQ(child<StatePane>(screen, QStringLiteral("studentsBody"))->state(), StatePane::State::Content);
    EXPECT_EQ(screen->tableModel()->data(screen->tableModel()->index(0, 3), Qt::DisplayRole).toString(),
              QStringLiteral("Classe supprimée"));
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(screen, QStringLiteral("studentsImport"))->isEnabled());
    EXPECT_TRUE(child<ExportButton>(screen, QStringLiteral("studentsExport"))->isEnabled());
}

// A search with no hits shows the same title and text as a year without pupils, not a message
// about the search; export is disabled and enrol stays enabled because classes exist.
TEST_F(StudentsScreenTest, ASearchMatchingNobodyShowsTheFirstEmptyState) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    type(screen, QStringLiteral("zzz"));
    EXPECT_EQ(child<StatePane>(screen, QStringLiteral("studentsBody"))->state(), StatePane::State::Empty);
    auto* empty = child<EmptyState>(screen, QStringLiteral("studentsEmpty"));
    EXPECT_EQ(empty->title(), QStringLiteral("Aucun élève inscrit"));
    EXPECT_EQ(empty->text(), QStringLiteral("Commencez par inscrire votre premier élève."));
    EXPECT_FALSE(child<ExportButton>(screen, QStringLiteral("studentsExport"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->isEnabled());
}

// The provider is overridden before the screen is built, so the screen's first read throws; the
// pane prefixes the message with "Erreur : " while the search field and enrol stay usable.
TEST_F(StudentsScreenTest, AFailingListShowsTheErrorAndKeepsTheToolbar) {
    seedPupils();
    signIn(UserRole::directeur);
    container().overrideWith(studentListProvider, [](state::Ref&) -> std::vector<StudentListItem> {
        throw Error(QStringLiteral("base illisible"));
    });
    auto* screen = show(new StudentsScreen(container()));
    auto* body = child<StatePane>(screen, QStringLiteral("studentsBody"));
    EXPECT_EQ(body->state(), StatePane::State::Error);
    EXPECT_EQ(body->errorText(), QStringLiteral("Erreur : base illisible"));
    EXPECT_TRUE(child<SearchField>(screen, QStringLiteral("studentSearch"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->isEnabled());
}

// With no current academic year, neither the enrol button nor a click on a row opens the form.
TEST_F(StudentsScreenTest, WithoutAnAcademicYearNothingOpens) {
    seedPupils();
    signIn(UserRole::directeur);
    container().overrideWithValue(currentAcademicYearProvider, std::optional<QString>());
    auto* screen = show(new StudentsScreen(container()));
    child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->click();
    EXPECT_EQ(shownDialog<StudentFormDialog>(), nullptr);
    clickCell(child<DataTableView>(screen, QStringLiteral("studentTable")), 0, 2);
    EXPECT_EQ(shownDialog<StudentFormDialog>(), nullptr);
}

TEST_F(StudentsScreenTest, ARowOpensThePupilsWholeRecordAsStoredNow) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    // Fields the list does not hold, written after the list was read.
    StudentModel moussa = *StudentRepository(m_db).getById(QStringLiteral("elv_2"));
    moussa.birthPlace = QStringLiteral("Kaolack");
    moussa.isRepeating = true;
    moussa.medicalNotes = QStringLiteral("Asthme");
    moussa.scholarshipPercent = 25;
    savePupil(moussa);
    settle();

    clickCell(child<DataTableView>(screen, QStringLiteral("studentTable")),
              screen->tableModel()->rowOfKey(QStringLiteral("elv_2")), 1);
    auto* form = shownDialog<StudentFormDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->identityStep()->birthPlace(), QStringLiteral("Kaolack"));
    EXPECT_TRUE(form->identityStep()->isRepeating());
    EXPECT_EQ(form->schoolingStep()->medicalNotes(), QStringLiteral("Asthme"));
    // A scholarship percent of 25 appears as the schooling step's discount.
    EXPECT_EQ(form->schoolingStep()->discount(), 25);
    form->cancel();
}

TEST_F(StudentsScreenTest, ClosingTheWizardChangesNothingAndASaveRefreshesTheList) {
    seedPupils();
    StudentsScreen* screen = open(UserRole::directeur);
    child<QPushButton>(screen, QStringLiteral("studentsEnrol"))->click();
    auto* form = shownDialog<StudentFormDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Inscription d'un élève"));
    // Cancelling saves nothing, so the count stays at four.
    form->cancel();
    settle();
    EXPECT_EQ(countText(screen), QStringLiteral("4 élèves"));

    // A pupil written behind the screen's back shows only after a save refreshes the list.
    addPupil(QStringLiteral("elv_9"), QStringLiteral("Coumba"), QStringLiteral("Faye"), QStringLiteral("ELV-2026-0009"),
             QStringLiteral("cls_cm2"));
    // A direct write followed by settle does not reload the list, so the count stays at four until
    // a save.
    settle();
    EXPECT_EQ(countText(screen), QStringLiteral("4 élèves"));
    clickCell(child<DataTableView>(screen, QStringLiteral("studentTable")),
              screen->tableModel()->rowOfKey(QStringLiteral("elv_2")), 1);
    form = shownDialog<StudentFormDialog>();
    ASSERT_NE(form, nullptr);
    // elv_2 has no parent, so Next is refused on the first step and the wizard stays at step 0.
    form->nextButton()->click();  // the guardian: none yet for this pupil
    EXPECT_EQ(form->currentStep(), 0);
    form->cancel();
    settle();

    clickCell(child<DataTableView>(screen, QStringLiteral("studentTable")),
              screen->tableModel()->rowOfKey(QStringLiteral("elv_1")), 1);
    form = shownDialog<StudentFormDialog>();
    ASSERT_NE(form, nullptr);
    // elv_1 has a parent, so three clicks on Next pass every step and save; the dialog closes, and
    // the reload also brings in elv_9, which gives five.
    for (int i = 0; i < 3; ++i) form->nextButton()->click();
    settle();
    EXPECT_EQ(shownDialog<StudentFormDialog>(), nullptr);
    EXPECT_EQ(countText(screen), QStringLiteral("5 élèves"));
}

}  // namespace
}  // namespace tav::testing
