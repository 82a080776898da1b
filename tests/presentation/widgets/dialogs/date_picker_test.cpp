/*
 * Tests DatePickerDialog's bounds, French calendar and answers, then DateField, which opens such a
 * picker itself. shownPicker finds that picker among the top-level widgets, because the field does
 * not hand it back.
 */
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/date_picker_dialog.h"
#include "presentation/widgets/inputs/date_field.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

class DatePicker : public testing::WindowTest {
protected:
    // The first visible DatePickerDialog among the top-level widgets, or null when none is open.
    static DatePickerDialog* shownPicker() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<DatePickerDialog*>(top); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    }
};

TEST_F(DatePicker, FrenchCalendarBoundedAndStartingOnMonday) {
    auto* dialog = new DatePickerDialog(
        host(), {.initial = QDate(2026, 3, 14), .first = QDate(1990, 1, 1), .last = QDate(2026, 3, 20)});
    QCalendarWidget* calendar = dialog->calendar();
    EXPECT_EQ(calendar->minimumDate(), QDate(1990, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 20));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    // Month 3 in the calendar's locale reads "mars", so the calendar is French.
    EXPECT_EQ(calendar->locale().monthName(3), QStringLiteral("mars"));
    EXPECT_EQ(dialog->selectedDate(), QDate(2026, 3, 14));
    // Days beyond the bounds cannot be selected.
    calendar->setSelectedDate(QDate(2026, 4, 2));
    // Asked for a day past the last bound, the calendar keeps the last allowed day.
    EXPECT_EQ(dialog->selectedDate(), QDate(2026, 3, 20));
    delete dialog;
}

TEST_F(DatePicker, AnInitialDayOutsideTheBoundsOpensOnTheNearestBound) {
    // Only a first bound is given; 1985 lies before it, so the picker opens on the first allowed
    // day.
    DatePickerDialog before(host(), {.initial = QDate(1985, 6, 1), .first = QDate(1990, 1, 1)});
    EXPECT_EQ(before.selectedDate(), QDate(1990, 1, 1));
    // 2030 lies after the last bound, so the picker opens on the last allowed day.
    DatePickerDialog after(host(),
                           {.initial = QDate(2030, 1, 1), .first = QDate(2020, 1, 1), .last = QDate(2026, 3, 20)});
    EXPECT_EQ(after.selectedDate(), QDate(2026, 3, 20));
}

TEST_F(DatePicker, OkAnswersTheSelectedDayAndCancelAnswersNothing) {
    std::optional<QDate> picked;
    auto* dialog = DatePickerDialog::pick(host(), {.initial = QDate(2026, 3, 14), .last = QDate(2026, 12, 31)},
                                          [&](const QDate& day) { picked = day; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // OK answers whatever the calendar has selected at the time, not the initial day.
    dialog->calendar()->setSelectedDate(QDate(2026, 3, 5));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    EXPECT_EQ(picked, QDate(2026, 3, 5));

    // Cleared so the cancel and escape rounds can show that no day was answered.
    picked.reset();
    for (const char* how : {"cancel", "escape"}) {
        auto* again =
            DatePickerDialog::pick(host(), {.initial = QDate(2026, 3, 14)}, [&](const QDate& day) { picked = day; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
        if (QByteArray(how) == "cancel")
            QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
        else
            QTest::keyClick(again, Qt::Key_Escape);
        EXPECT_FALSE(picked.has_value()) << how;
    }
}

TEST_F(DatePicker, ADateFieldShowsItsPlaceholderThenThePickedDay) {
    auto* field = new DateField(QStringLiteral("Non précisée"), host());
    field->setRange(QDate(1990, 1, 1), QDate(2026, 3, 20));
    // The opening date is where the picker starts while the field holds no date.
    field->setOpeningDate(QDate(2018, 1, 1));
    QSignalSpy picked(field, &DateField::datePicked);
    EXPECT_EQ(field->shownText(), QStringLiteral("Non précisée"));
    field->setDate(QDate(2026, 3, 5));
    // A set date reads as dd/MM/yyyy: the 5th of March 2026 becomes 05/03/2026.
    EXPECT_EQ(field->shownText(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(picked.count(), 0);  // set by the program, not picked

    // Emptied, so the picker must open on the opening date rather than on the last day set.
    field->setDate(std::nullopt);
    field->openPicker();
    DatePickerDialog* dialog = shownPicker();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedDate(), QDate(2018, 1, 1));
    EXPECT_EQ(dialog->calendar()->minimumDate(), QDate(1990, 1, 1));
    EXPECT_EQ(dialog->calendar()->maximumDate(), QDate(2026, 3, 20));
    dialog->calendar()->setSelectedDate(QDate(2019, 9, 2));
    // Space on the OK button presses it, so the keyboard path emits datePicked once.
    QTest::keyClick(dialog->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::Key_Space);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(field->date(), QDate(2019, 9, 2));

    // Cancelling keeps the day; a formatter changes only how it reads.
    field->openPicker();
    ASSERT_NE(shownPicker(), nullptr);
    // Cancelling through the dialog's own method leaves the field's date unchanged.
    shownPicker()->cancel();
    EXPECT_EQ(field->date(), QDate(2019, 9, 2));
    // The formatter changes only the shown text; date() still returns the same day.
    field->setFormatter(
        [](const QDate& d) { return QLocale(QLocale::French).toString(d, QStringLiteral("d MMMM yyyy")); });
    EXPECT_EQ(field->shownText(), QStringLiteral("2 septembre 2019"));
}

}  // namespace
}  // namespace tav
