// Every dialog of the director's sections, opened over a school of many classes, subjects, services and long
// names, in the window's own 1280 x 720 and at the smallest size the window allows: it covers the window exactly,
// never resizing or moving it, its card lies inside, its title and its buttons in view, and what its body holds is
// reached by scrolling the body.
#include "presentation/screens/portal/publication_dialog.h"
#include "presentation/shell/shell_window.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/list_navigation.h"
#include "presentation/widgets/lists/table_roles.h"
#include "support/school_seed.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tav {
namespace {

using testing::School;
using testing::settle;

// Where a dialog is opened from: a section of the sidebar, the settings' tab when there is one, and how.
struct Opener {
    const char* name;
    int section;
    int tab = -1;  // the settings' tab
    // Opens the dialog from the shell (or from the dialog already open).
    std::function<void(testing::ShellWindowTest&)> open;
};

// The shell at a window size, over a large seeded school.
class DialogFit : public testing::ShellWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    void writeSchool(School& school) override {
        testing::SchoolSeedOptions options;
        options.classes = 12;
        options.pupilsPerClass = 6;
        options.academicYear = testing::kYear;
        options.today = QDate(2026, 3, 16);
        options.marks = false;
        options.attendance = false;
        testing::seedSchool(school.db(), options);
    }

public:
    void click(const char* name) {
        auto* button = named<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Presses the button cell of the table's first row whose tooltip or text is `label`.
    void pressCell(const char* table, const QString& label) {
        auto* view = named<DataTableView>(table);
        ASSERT_NE(view, nullptr) << table;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QVariant cell = view->model()->index(0, column).data(table::ButtonRole);
            if (!cell.canConvert<table::ButtonCell>()) continue;
            const auto button = cell.value<table::ButtonCell>();
            if (button.text != label && button.toolTip != label) continue;
            emit view->buttonClicked(0, column);
            settle();
            return;
        }
        ADD_FAILURE() << "no " << label.toStdString() << " in " << table;
    }
};

// The dialogs shown now, the last opened last.
QList<ModalDialog*> shownDialogs() {
    QList<ModalDialog*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ModalDialog*>(top); dialog && dialog->isVisible()) shown << dialog;
    return shown;
}

const std::vector<Opener>& openers() {
    using T = testing::ShellWindowTest;
    static const std::vector<Opener> all{
        {"enrolment wizard", testing::director::kPupils, -1,
         [](T& t) { static_cast<DialogFit&>(t).click("studentsEnrol"); }},
        {"official documents", testing::director::kPupils, -1,
         [](T& t) { static_cast<DialogFit&>(t).pressCell("studentTable", QStringLiteral("Éditer un document")); }},
        {"class form", 2, -1, [](T& t) { static_cast<DialogFit&>(t).click("newClassButton"); }},
        {"staff form", testing::director::kStaff, -1, [](T& t) { static_cast<DialogFit&>(t).click("addStaffButton"); }},
        {"subjects", testing::director::kMarks, -1,
         [](T& t) { static_cast<DialogFit&>(t).click("manageSubjectsButton"); }},
        {"subject form", testing::director::kMarks, -1,
         [](T& t) {
             static_cast<DialogFit&>(t).click("manageSubjectsButton");
             static_cast<DialogFit&>(t).click("addSubject");
         }},
        {"lesson form", 5, -1, [](T& t) { static_cast<DialogFit&>(t).click("timetableAdd"); }},
        {"timetable copy", 5, -1, [](T& t) { static_cast<DialogFit&>(t).click("timetableCopy"); }},
        {"payment form", testing::director::kPayments, -1,
         [](T& t) { static_cast<DialogFit&>(t).pressCell("paymentTable", QStringLiteral("Encaisser")); }},
        {"reminders", testing::director::kPayments, -1,
         [](T& t) { static_cast<DialogFit&>(t).click("remindAllButton"); }},
        {"expense form", 7, -1, [](T& t) { static_cast<DialogFit&>(t).click("newExpenseButton"); }},
        {"service form", testing::director::kServices, -1,
         [](T& t) { static_cast<DialogFit&>(t).click("newServiceButton"); }},
        {"subscription", testing::director::kServices, -1,
         [](T& t) { static_cast<DialogFit&>(t).click("subscribeButton"); }},
        {"date picker", testing::director::kAttendance, -1, [](T& t) { static_cast<DialogFit&>(t).click("dayField"); }},
        // Offered only online: opened as "Publier" opens it.
        {"publication", testing::director::kPortal, -1,
         [](T& t) {
             (new PublicationDialog(*t.container(), t.shell()))->openFor(t.shell(), {});
             settle();
         }},
        {"PIN change", testing::director::kSettings, 0,
         [](T& t) { static_cast<DialogFit&>(t).click("changePinButton"); }},
        {"school form", testing::director::kSettings, 1,
         [](T& t) { static_cast<DialogFit&>(t).click("editSchoolButton"); }},
        {"user form", testing::director::kSettings, 2, [](T& t) { static_cast<DialogFit&>(t).click("addUserButton"); }},
    };
    return all;
}

TEST_P(DialogFit, EveryDialogKeepsItsTitleAndButtonsInTheWindow) {
    // As the program's window: never smaller than this, whatever a screen asks.
    m_window.setMinimumSize(GetParam());
    m_window.resize(GetParam());
    settle();
    const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
    for (const Opener& opener : openers()) {
        SCOPED_TRACE(opener.name);
        open(opener.section);
        if (opener.tab >= 0) click(QStringLiteral("tab_%1").arg(opener.tab).toLatin1().constData());
        opener.open(*this);
        const QList<ModalDialog*> shown = shownDialogs();
        ASSERT_FALSE(shown.isEmpty());
        ModalDialog* dialog = shown.back();
        for (ModalDialog* below : shown) EXPECT_EQ(below->geometry(), window) << "a layer covers the window only";
        EXPECT_EQ(QRect(m_window.mapToGlobal(QPoint(0, 0)), m_window.size()), window) << "the window stays as it was";

        QWidget* card = dialog->card();
        EXPECT_TRUE(dialog->rect().contains(card->geometry()));
        QScrollArea* body = dialog->bodyArea();
        // The title, the cross and the buttons: every control of the card outside its body, whole in the card.
        for (QWidget* part : card->findChildren<QWidget*>()) {
            if (!part->isVisible() || body->isAncestorOf(part) || part == body) continue;
            if (!qobject_cast<QAbstractButton*>(part) && part->objectName() != QStringLiteral("modalDialogTitle"))
                continue;
            const QRect place(part->mapTo(card, QPoint(0, 0)), part->size());
            EXPECT_TRUE(card->rect().contains(place)) << part->objectName().toStdString();
        }
        // The body's last control is reached by scrolling (the body, or a form's own area in it).
        QWidget* last = nullptr;
        for (QWidget* inside : body->widget()->findChildren<QWidget*>())
            if (inside->isVisible() && (inside->focusPolicy() & Qt::TabFocus)) last = inside;
        if (last) {
            lists::reveal(last);
            EXPECT_FALSE(last->visibleRegion().isEmpty()) << last->objectName().toStdString();
        }
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) (*it)->dismiss();
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DialogFit, ::testing::Values(QSize(1280, 720), QSize(1100, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace tav
