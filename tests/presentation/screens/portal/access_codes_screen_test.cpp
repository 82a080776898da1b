/*
 * Tests the portal access codes screen. It lists guardians or teachers, one row per holder, with
 * the code, its validity and state and buttons to issue, print or send it. Each test opens
 * screen() from PortalTest and drives it by clicks, keys, the role toggle and the search field.
 * Rows are checked through cell() and button(), and stored codes through codeOf() and the
 * repositories. Dialogs a row opens are reached as the application's active modal widget and
 * closed by their own buttons or keys, with settle() letting the screen catch up before the next
 * check.
 */
#include "presentation/screens/portal/portal_fixture.h"

#include "presentation/providers/list_providers.h"
#include "presentation/screens/portal/new_code_dialog.h"
#include "presentation/screens/portal/portal_holder.h"
#include "presentation/screens/portal/publication_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/inputs/segmented_toggle.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/info_strip.h"
#include "support/pdf_tools.h"
#include "support/url_recorder.h"
#include "support/waits.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QUrlQuery>

namespace tav {
namespace {

using testing::messageBarText;
using testing::PortalTest;
using testing::settle;

class AccessCodesScreenTest : public PortalTest {
protected:
    // The page subtitle carries the active-code count of the role shown, as in "0 code actif" or
    // "2 codes actifs".
    QString subtitle() { return screen().findChild<PageScaffold*>()->subtitleLabel()->text(); }
    // Null when no modal is open or the modal is not a T, so one call both finds the dialog and
    // checks its type.
    template <class T = QWidget>
    T* modal() {
        return qobject_cast<T*>(QApplication::activeModalWidget());
    }
    // Read straight from the repository. This is the order the parents' rows are expected to
    // follow.
    std::vector<ParentModel> parents() { return container->read(parentRepositoryProvider).getAll(); }
    // Only staff with the enseignant role, the ones the teachers' list shows. Other staff are left
    // out.
    std::vector<TeacherModel> teachers() {
        std::vector<TeacherModel> list;
        for (const TeacherModel& member : container->read(teacherRepositoryProvider).getAll())
            if (member.role == StaffRole::enseignant) list.push_back(member);
        return list;
    }
    void search(const QString& text) {
        child<SearchField>("codeSearch")->setText(text);
        settle();
    }
    // Segment 0 shows the parents, segment 1 the teachers.
    void chooseRole(int segment) {
        QTest::mouseClick(child<SegmentedToggle>("roleToggle")->segment(segment), Qt::LeftButton);
        settle();
    }
    QStringList shownIds() {
        QStringList ids;
        for (int row = 0; row < rows().size(); ++row) ids << rows().keyAt(row);
        return ids;
    }
    // Issues a code from the holder's row, with no code yet, and closes the new code's dialog.
    AccessCode issueFromRow(const QString& holderId) {
        click(holderId, HolderColumn::Issue);
        auto* dialog = modal<NewCodeDialog>();
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros return void and cannot
        // be used in a function returning AccessCode. A missing dialog yields an empty code
        // instead.
        EXPECT_TRUE(dialog);
        if (!dialog) return {};
        QTest::mouseClick(dialog->findChild<QPushButton*>("newCodeDone"), Qt::LeftButton);
        settle();
        return codeOf(holderId).value_or(AccessCode{});
    }
};

TEST_F(AccessCodesScreenTest, ParentsFirstWithTheirChildrenAndNoCodeYet) {
    screen();
    EXPECT_EQ(child<SegmentedToggle>("roleToggle")->currentIndex(), 0);
    // With no code yet the count reads zero, in the singular.
    EXPECT_EQ(subtitle(), "0 code actif");
    EXPECT_EQ(child<InfoStrip>("portalBanner")->text(),
              "Chaque parent reçoit un code qui lui donne accès aux notes, bulletins, absences et à la situation "
              "financière de ses enfants uniquement.");
    const auto all = parents();
    ASSERT_EQ(rows().size(), int(all.size()));
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(rows().keyAt(int(i)), all[i].id);  // by last name
    QStringList headers;
    for (int c = 0; c < rows().columnCount(); ++c)
        headers << rows().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Eight columns, three of them with no header.
    EXPECT_EQ(headers, QStringList({"Tuteur", "Enfants", "Code", "Validité", "État", "", "", ""}));
    // Widths are checked from the Code column on: 140 for the code, 80 for validity and 130 for
    // state, then 44, 44 and 48 for the three unnamed columns. The holder and link columns are
    // left out of the check.
    EXPECT_EQ(screen().tableView()->columnWidthsNow().mid(2), QList<int>({140, 80, 130, 44, 44, 48}));

    // A guardian of two pupils lists both, one per line, first name and matricule.
    const ParentModel& first = all.front();
    std::vector<StudentModel> children = container->read(studentRepositoryProvider).getByParent(first.id);
    QStringList lines;
    // Each child gives one line, "first name (matricule)", in the repository's order of the
    // guardian's children.
    for (const StudentModel& child : children) lines << child.firstName + " (" + child.matricule + ")";
    EXPECT_EQ(cell(first.id, HolderColumn::Link, table::LinesRole).toStringList(), lines);
    EXPECT_EQ(cell(first.id, HolderColumn::Holder, Qt::DisplayRole).toString(), first.fullName());
    // The holder's second line ends with the phone after a "  ·  " separator. What comes before it
    // is not checked.
    EXPECT_TRUE(cell(first.id, HolderColumn::Holder, table::SubtitleRole).toString().endsWith("  ·  " + first.phone));
    EXPECT_EQ(cell(first.id, HolderColumn::Code, Qt::DisplayRole).toString(), "—");
    EXPECT_FALSE(cell(first.id, HolderColumn::Validity, Qt::DisplayRole).isValid());
    EXPECT_FALSE(cell(first.id, HolderColumn::State, table::PillRole).isValid());
    EXPECT_EQ(button(first.id, HolderColumn::Issue)->toolTip, "Générer un code");
    // Without a code, the sheet and WhatsApp buttons are both disabled.
    EXPECT_FALSE(button(first.id, HolderColumn::Sheet)->enabled);
    EXPECT_FALSE(button(first.id, HolderColumn::WhatsApp)->enabled);
}

TEST_F(AccessCodesScreenTest, IssuingShowsTheNewCodeWhichCopiesAndCountsByRole) {
    const auto all = parents();
    const ParentModel& guardian = all.front();
    screen();
    click(guardian.id, HolderColumn::Issue);
    auto* dialog = modal<NewCodeDialog>();
    ASSERT_TRUE(dialog);
    // The code is already stored while its dialog is still open, so codeOf() can be read before
    // "Terminé".
    const std::optional<AccessCode> stored = codeOf(guardian.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(dialog->title(), "Code pour " + guardian.fullName());
    EXPECT_EQ(dialog->findChild<QLabel*>("newCode")->text(), stored->code);
    EXPECT_TRUE(stored->code.startsWith("PAR-"));
    // The expiry is what portal::codeExpiry gives for today, and the dialog's validity line is
    // built from that same date.
    EXPECT_EQ(stored->expiresAt, portal::codeExpiry(QDate::currentDate()));
    EXPECT_EQ(stored->createdBy, container->read(currentUserNameProvider));
    EXPECT_EQ(dialog->findChild<QLabel*>("newCodeValidity")->text(), portal::validUntilText(stored->expiresAt));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>("copyCodeButton"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stored->code);
    EXPECT_EQ(messageBarText(dialog), "Code copié");
    // Return triggers "Terminé", which closes the dialog and leaves no modal.
    QTest::keyClick(dialog, Qt::Key_Return);  // "Terminé"
    settle();
    EXPECT_FALSE(modal());

    EXPECT_EQ(subtitle(), "1 code actif");
    const auto chip = button(guardian.id, HolderColumn::Code);
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->code);
    EXPECT_EQ(chip->text, stored->code);
    const auto pill = cell(guardian.id, HolderColumn::State, table::PillRole).value<table::PillCell>();
    EXPECT_EQ(pill.text, "Jamais utilisé");
    // A code never used shows "Jamais utilisé" in the Sky tone. A used one shows "Actif" in Blue,
    // as a later test checks.
    EXPECT_EQ(pill.look.foreground, Pill::look(Pill::Tone::Sky).foreground);
    // With a code, the issue button turns to replacing it and the sheet and WhatsApp buttons are
    // enabled.
    EXPECT_EQ(button(guardian.id, HolderColumn::Issue)->toolTip, "Remplacer le code");
    EXPECT_TRUE(button(guardian.id, HolderColumn::Sheet)->enabled);
    EXPECT_TRUE(button(guardian.id, HolderColumn::WhatsApp)->enabled);

    issueFromRow(all[1].id);
    EXPECT_EQ(subtitle(), "2 codes actifs");
    // The count is the role's own.
    chooseRole(1);
    EXPECT_EQ(subtitle(), "0 code actif");
    const auto staff = teachers();
    const AccessCode teacherCode = issueFromRow(staff.front().id);
    // Teacher codes start with ENS-, parent codes with PAR-.
    EXPECT_TRUE(teacherCode.code.startsWith("ENS-"));
    EXPECT_EQ(teacherCode.role, PortalRole::enseignant);
    EXPECT_EQ(subtitle(), "1 code actif");
    chooseRole(0);
    EXPECT_EQ(subtitle(), "2 codes actifs");
}

TEST_F(AccessCodesScreenTest, ReplacingAsksFirstAndWithdrawsTheOldCode) {
    const ParentModel guardian = parents().front();
    screen();
    const AccessCode first = issueFromRow(guardian.id);

    // A holder who already has a code is asked to confirm before anything is issued.
    click(guardian.id, HolderColumn::Issue);
    auto* confirm = modal<ConfirmDialog>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), "Remplacer le code");
    EXPECT_EQ(confirm->findChild<QLabel*>("confirmDialogText")->text(),
              "Le code actuel de " + guardian.fullName() +
                  " sera retiré et ne fonctionnera plus. Un nouveau code sera émis.");
    EXPECT_EQ(confirm->confirmButton()->text(), "Remplacer");
    EXPECT_EQ(theme::variantOf(confirm->confirmButton()), theme::ButtonVariant::Warning);
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(codeOf(guardian.id)->code, first.code);  // "Annuler" changes nothing

    click(guardian.id, HolderColumn::Issue);
    QTest::keyClick(modal(), Qt::Key_Escape);  // nor does dismissing
    settle();
    EXPECT_EQ(codeOf(guardian.id)->code, first.code);

    click(guardian.id, HolderColumn::Issue);
    QTest::mouseClick(modal<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    settle();
    auto* dialog = modal<NewCodeDialog>();
    ASSERT_TRUE(dialog);
    // Confirming issues a different code and opens its dialog just as for a first code.
    const AccessCode second = *codeOf(guardian.id);
    EXPECT_NE(second.code, first.code);
    EXPECT_EQ(dialog->findChild<QLabel*>("newCode")->text(), second.code);
    QTest::mouseClick(dialog->findChild<QPushButton*>("newCodeDone"), Qt::LeftButton);
    settle();
    bool withdrawn = false;
    // The first code is still stored but marked revoked. The count stays at 1 because only the new
    // code is active.
    for (const AccessCode& code : container->read(accessCodeRepositoryProvider).getAll(school.academicYear))
        if (code.code == first.code) withdrawn = code.revoked;
    EXPECT_TRUE(withdrawn);
    EXPECT_EQ(subtitle(), "1 code actif");
    EXPECT_EQ(button(guardian.id, HolderColumn::Code)->text, second.code);
}

TEST_F(AccessCodesScreenTest, StoredCodesShowTheirDaysLeftAndStateAndLapsedOnesShowNone) {
    const auto all = parents();
    ASSERT_GE(all.size(), 4u);
    const QDateTime now = QDateTime::currentDateTime();
    // Each expiry is an hour past the whole day count. The days left still read 10 and 200 when
    // the screen reads the clock a little after now.
    storeCode(all[0].id, now.addDays(10).addSecs(3600));
    AccessCode used = storeCode(all[1].id, now.addDays(200).addSecs(3600));
    used.lastUsedAt = now.addDays(-1);
    // A last-use time turns the state from "Jamais utilisé" to "Actif".
    container->read(accessCodeRepositoryProvider).save(used);
    storeCode(all[2].id, now.addDays(-1));  // expired
    const AccessCode withdrawn = storeCode(all[3].id, now.addDays(100));
    container->read(accessCodeRepositoryProvider).revoke(withdrawn.id);
    // The codes were written straight to the repository, so the code lists for all roles and for
    // parents are invalidated for the screen to read them anew.
    container->invalidate(accessCodeListProvider(std::nullopt));
    container->invalidate(accessCodeListProvider(PortalRole::parent));
    screen();

    // Only the two codes neither expired nor revoked are counted.
    EXPECT_EQ(subtitle(), "2 codes actifs");
    EXPECT_EQ(cell(all[0].id, HolderColumn::Validity, Qt::DisplayRole).toString(), "10 jours");
    EXPECT_EQ(cell(all[0].id, HolderColumn::Validity, Qt::ForegroundRole).value<QColor>(), theme::warning);
    EXPECT_EQ(cell(all[1].id, HolderColumn::Validity, Qt::DisplayRole).toString(), "200 jours");
    EXPECT_EQ(cell(all[1].id, HolderColumn::Validity, Qt::ForegroundRole).value<QColor>(), theme::muted);
    EXPECT_EQ(cell(all[1].id, HolderColumn::State, table::PillRole).value<table::PillCell>().text, "Actif");
    EXPECT_EQ(cell(all[1].id, HolderColumn::State, table::PillRole).value<table::PillCell>().look.foreground,
              Pill::look(Pill::Tone::Blue).foreground);
    // A holder whose code lapsed or was withdrawn has none: no validity, no state, and a new one at once.
    for (const ParentModel& holder : {all[2], all[3]}) {
        EXPECT_EQ(cell(holder.id, HolderColumn::Code, Qt::DisplayRole).toString(), "—");
        EXPECT_FALSE(cell(holder.id, HolderColumn::Validity, Qt::DisplayRole).isValid());
        EXPECT_FALSE(cell(holder.id, HolderColumn::State, table::PillRole).isValid());
        EXPECT_EQ(button(holder.id, HolderColumn::Issue)->toolTip, "Générer un code");
    }
    // A holder with only a lapsed code gets a new one at once, with no confirmation, and the count
    // rises to 3.
    click(all[2].id, HolderColumn::Issue);
    EXPECT_TRUE(modal<NewCodeDialog>());  // no confirmation
    QTest::keyClick(modal(), Qt::Key_Return);
    settle();
    EXPECT_EQ(subtitle(), "3 codes actifs");
}

// At the program's smallest window (1,100 x 640: the screen beside the sidebar) a guardian's relationship and
// phone show whole, so does a pupil's short first name with the matricule, and so do the code, its validity and
// its state; a longer line is cut before the phone or the matricule at its end, which stay whole.
TEST_F(AccessCodesScreenTest, AtTheSmallestWindowPhonesAndMatriculesShowWhole) {
    const QDateTime at = QDateTime(QDate(2026, 9, 1), QTime(8, 0));
    // A guardian named short, of the longest relationship, whose one pupil is the seeded pupil `pupil` renamed.
    const auto guardian = [&](const QString& id, const QString& childFirst, int pupil) {
        container->read(parentRepositoryProvider)
            .save(ParentModel{.id = id,
                              .firstName = QStringLiteral("Awa"),
                              .lastName = QStringLiteral("Ba"),
                              .relationship = ParentRelationship::tuteur,
                              .phone = QStringLiteral("77 706 35 70"),
                              .createdAt = at});
        StudentModel child = *container->read(studentRepositoryProvider).getById(school.pupilIds[pupil]);
        child.firstName = childFirst;
        child.parentId = id;
        container->read(studentRepositoryProvider).save(child);
    };
    // Both guardians share the same short name, relationship and phone, and each takes one seeded
    // pupil. Only the child's first name differs. par_long's child has a long name, so that link
    // line cannot fit.
    guardian(QStringLiteral("par_short"), QStringLiteral("Awa"), 0);
    guardian(QStringLiteral("par_long"), QStringLiteral("Cheikh Ahmadou Bamba"), 1);
    // Only par_short has a code, so its code, validity and state cells are filled for the checks
    // below.
    storeCode(QStringLiteral("par_short"), QDateTime::currentDateTime().addDays(365));
    // The screen is made 864 pixels wide, the window's 1 100 less 236, and 640 high.
    screen().resize(1100 - 236, 640);
    settle();

    DataTableView* view = screen().tableView();
    auto* cells = qobject_cast<TableCellDelegate*>(view->itemDelegate());
    ASSERT_NE(cells, nullptr);
    // No horizontal scroll bar: every column fits in that width.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    const auto index = [this](const char* id, HolderColumn column) {
        return rows().index(rowOf(QString::fromLatin1(id)), int(column));
    };
    // Scrolls the cell into view so it is laid out on screen, then asks the delegate what it would
    // cut. An empty result means the text shows whole.
    const auto shownWhole = [&](const QModelIndex& at) {
        view->scrollTo(at);
        settle();
        return cells->cutText(view->visualRect(at), at).isEmpty();
    };
    EXPECT_TRUE(cell("par_short", HolderColumn::Holder, table::SubtitleRole).toString().endsWith("77 706 35 70"));
    EXPECT_TRUE(shownWhole(index("par_short", HolderColumn::Holder)));
    EXPECT_TRUE(shownWhole(index("par_short", HolderColumn::Link)));
    EXPECT_TRUE(shownWhole(index("par_short", HolderColumn::Validity)));
    EXPECT_TRUE(shownWhole(index("par_short", HolderColumn::State)));
    const QModelIndex chip = index("par_short", HolderColumn::Code);
    const auto code = chip.data(table::ButtonRole).value<table::ButtonCell>();
    // The code chip gets the full width CodeChip::sizeFor asks for its text, not a narrowed one.
    EXPECT_EQ(cells->buttonRect(view->visualRect(chip), chip).width(), CodeChip::sizeFor(code.text).width());
    // Too long for its column: the line is cut (before the matricule).
    EXPECT_FALSE(shownWhole(index("par_long", HolderColumn::Link)));
    for (const char* id : {"par_short", "par_long"}) {
        // KeepEndRole gives the separator after which text stays whole when a line is cut. The
        // phone is kept after "  ·  " on the holder line, the matricule after " (" on a child's
        // line.
        EXPECT_EQ(index(id, HolderColumn::Holder).data(table::KeepEndRole).toString(), "  ·  ") << id;
        EXPECT_EQ(index(id, HolderColumn::Link).data(table::KeepEndRole).toString(), " (") << id;
    }
}

TEST_F(AccessCodesScreenTest, TheCodeChipCopiesWithTheMouseOrTheKeyboard) {
    const ParentModel guardian = parents().front();
    const AccessCode code = storeCode(guardian.id, QDateTime::currentDateTime().addDays(90));
    screen();
    QGuiApplication::clipboard()->clear();
    // A click on the chip copies the code and says so in the screen's message bar.
    click(guardian.id, HolderColumn::Code);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code.code);
    EXPECT_EQ(messageBarText(&screen()), "Code copié");

    QGuiApplication::clipboard()->clear();
    DataTableView* view = screen().tableView();
    view->setFocus();
    view->setCurrentIndex(rows().index(rowOf(guardian.id), int(HolderColumn::Code)));
    // With the code cell current, Space copies it too.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code.code);
}

TEST_F(AccessCodesScreenTest, TheSearchNarrowsNameAndPhoneAndKeepsAcrossRoles) {
    const auto all = parents();
    screen();
    // Blank search text filters nothing: every guardian stays listed.
    search("   ");
    EXPECT_EQ(rows().size(), int(all.size()));
    // The last name in capitals still matches. Every row left has that name somewhere in its full
    // name, whatever the case.
    search(all[0].lastName.toUpper());
    for (const QString& id : shownIds()) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const ParentModel& p) { return p.id == id; });
        EXPECT_TRUE(it->fullName().toLower().contains(all[0].lastName.toLower()));
    }
    EXPECT_TRUE(shownIds().contains(all[0].id));
    // The first six characters of a phone find that guardian too.
    search(all[1].phone.left(6));
    EXPECT_TRUE(shownIds().contains(all[1].id));

    search("zzzz");
    EXPECT_EQ(rows().size(), 0);
    EXPECT_TRUE(child<QLabel>("codesEmptyNote")->isVisible());
    EXPECT_FALSE(screen().tableView()->isVisible());
    // With nothing matching, the table hides and the note shows the role's empty text, though
    // guardians exist.
    EXPECT_EQ(child<QLabel>("codesEmptyNote")->text(), "Aucun tuteur enregistré");

    chooseRole(1);  // the search stays
    EXPECT_EQ(child<SearchField>("codeSearch")->text(), "zzzz");
    EXPECT_EQ(child<QLabel>("codesEmptyNote")->text(), "Aucun enseignant enregistré");
    EXPECT_EQ(child<InfoStrip>("portalBanner")->text(),
              "Chaque enseignant reçoit un code qui lui donne accès aux classes et matières que vous lui avez "
              "attribuées.");
    search(QString());
    EXPECT_TRUE(screen().tableView()->isVisible());
    QStringList expected;
    for (const TeacherModel& member : teachers()) expected << member.id;
    EXPECT_EQ(shownIds(), expected);  // teachers only, not the other staff
    EXPECT_EQ(rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Enseignant");
    EXPECT_EQ(rows().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Charge");
    const TeacherModel teacher = teachers().front();
    const TeacherWorkload load = container->read(teacherRepositoryProvider).workload(school.academicYear, teacher);
    // For teachers the second column shows portal::loadText of the workload: its count on the
    // first line and the classes below.
    EXPECT_EQ(cell(teacher.id, HolderColumn::Link, Qt::DisplayRole).toString(), portal::loadText(load).count);
    EXPECT_EQ(cell(teacher.id, HolderColumn::Link, table::SubtitleRole).toString(), portal::loadText(load).classes);
}

TEST_F(AccessCodesScreenTest, GeneratingTheMissingCodesCodesEverybodyOnceEvenThoseHiddenByTheSearch) {
    const auto all = parents();
    screen();
    const AccessCode kept = issueFromRow(all[0].id);
    search(all[1].fullName());  // the others are hidden
    auto* generate = child<BusyButton>("generateMissingButton");
    EXPECT_TRUE(generate->isVisible());
    QTest::mouseClick(generate, Qt::LeftButton);
    // isGeneratingAll() is polled until it turns false, within kWaitMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen().isGeneratingAll(); }, tav::testing::kWaitMs));
    settle();
    // all.size() − 1 codes are made: everyone but all[0], who already had one, rows hidden by the
    // search included.
    EXPECT_EQ(messageBarText(&screen()), QString::number(all.size() - 1) + " code(s) généré(s)");
    for (const ParentModel& parent : all) EXPECT_TRUE(codeOf(parent.id)) << parent.fullName().toStdString();
    EXPECT_EQ(codeOf(all[0].id)->code, kept.code);  // nobody's code is replaced
    EXPECT_FALSE(generate->isBusy());
    EXPECT_EQ(subtitle(), portal::activeCodesLine(qsizetype(all.size())));
    EXPECT_TRUE(button(all[1].id, HolderColumn::Code)->code);

    // The first message is dismissed so the one read next is the second run's.
    MessageBarHost::find(&screen())->dismissCurrent();
    QTest::mouseClick(generate, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen().isGeneratingAll(); }, tav::testing::kWaitMs));
    settle();
    // The second run adds no code, so the year still holds exactly one code per guardian.
    EXPECT_EQ(container->read(accessCodeRepositoryProvider).getAll(school.academicYear).size(), all.size());
    EXPECT_EQ(messageBarText(&screen()), "Tout le monde a déjà un code");
}

TEST_F(AccessCodesScreenTest, TheSheetPrintsIntoAccesAndWhatsAppNeedsAPhone) {
    const auto all = parents();
    // all[1] loses its phone, and the parent list provider is invalidated so the screen sees it.
    ParentModel silent = all[1];
    silent.phone = QString();
    container->read(parentRepositoryProvider).save(silent);
    container->invalidate(parentListProvider);
    const AccessCode code = storeCode(all[0].id, QDateTime::currentDateTime().addDays(90));
    storeCode(silent.id, QDateTime::currentDateTime().addDays(90));
    screen();
    // The sheet needs only a code, while WhatsApp also needs a phone.
    EXPECT_TRUE(button(silent.id, HolderColumn::Sheet)->enabled);
    EXPECT_FALSE(button(silent.id, HolderColumn::WhatsApp)->enabled);  // no phone

    // The choice of output runs its own loop: it is answered once it shows.
    QString title;
    // Started before click(), the timer fires every 5 ms inside the dialog's loop. It ignores any
    // other modal and stops itself once it has read the title and pressed Save.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "pdfOptionsDialog") return;
        answer.stop();
        title = dialog->findChild<QLabel*>("pdfOptionsTitle")->text();
        dialog->findChild<QPushButton*>("pdfOptionSave")->click();
    });
    answer.start();
    click(all[0].id, HolderColumn::Sheet);
    // Stopped again in case the options dialog never showed.
    answer.stop();
    EXPECT_EQ(title, "Accès portail — " + all[0].fullName());
    // Saving writes into the Acces folder under documents(), with the file named by
    // portal::accessSheetFileName after the guardian.
    const QString path = documents() + "/Acces/" + portal::accessSheetFileName(all[0].fullName()) + ".pdf";
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PDF text must hold the code, the "EXEMPLAIRE REMIS" mention and the matricule of each of
    // the guardian's children.
    const QString text = test::PdfTools(file.readAll()).text(false);
    EXPECT_TRUE(text.contains(code.code));
    EXPECT_TRUE(text.contains("EXEMPLAIRE REMIS"));
    for (const StudentModel& child : container->read(studentRepositoryProvider).getByParent(all[0].id))
        EXPECT_TRUE(text.contains(child.matricule)) << child.matricule.toStdString();

    test::UrlRecorder recorder;
    // https links go to the recorder's open method instead of a browser. The handler is removed
    // right after so it does not outlast this click.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    click(all[0].id, HolderColumn::WhatsApp);
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.opened.size(), 1);
    // The message travels in the link's text query item, which, fully decoded, holds the code.
    EXPECT_TRUE(QUrlQuery(recorder.opened[0])
                    .queryItemValue("text", QUrl::FullyDecoded)
                    .contains("Votre code d'accès : " + code.code));
}

TEST_F(AccessCodesScreenTest, PublishingIsOfferedOnlineOnly) {
    screen();
    auto* publish = child<QPushButton>("publishButton");
    EXPECT_TRUE(publish->isVisible());
    EXPECT_TRUE(publish->isEnabled());
    // Offline, the publish button stays shown but disabled. Back online it is enabled again.
    setOnline(false);
    EXPECT_FALSE(publish->isEnabled());
    setOnline(true);
    ASSERT_TRUE(publish->isEnabled());
    QTest::mouseClick(publish, Qt::LeftButton);
    settle();
    // The publication dialog opens as the modal widget, and its cancel button closes it.
    auto* dialog = qobject_cast<PublicationDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), "Publier vers le portail");
    QTest::mouseClick(dialog->findChild<QPushButton*>("publicationCancel"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(AccessCodesScreenTest, OnlyTheDirectorHasActions) {
    // Signed in as secretaire: the bulk and publish buttons are hidden and the row has no action
    // buttons, only the code.
    signIn(QStringLiteral("secretaire"));
    const ParentModel guardian = parents().front();
    storeCode(guardian.id, QDateTime::currentDateTime().addDays(90));
    screen();
    EXPECT_FALSE(child<QPushButton>("generateMissingButton")->isVisible());
    EXPECT_FALSE(child<QPushButton>("publishButton")->isVisible());
    for (const HolderColumn column : {HolderColumn::Issue, HolderColumn::Sheet, HolderColumn::WhatsApp})
        EXPECT_FALSE(button(guardian.id, column)) << int(column);
    EXPECT_TRUE(button(guardian.id, HolderColumn::Code));  // the code still shows
}

}  // namespace
}  // namespace tav
