/*
 * Checks ChoiceCombo, a combo box that holds a value apart from the entry it shows: setValue keeps
 * a value even when no entry has it, and the Fallback given at construction decides whether the
 * box then shows its placeholder at index -1 or its first enabled entry. The valueChosen signal is
 * expected only for a user's activation or a wheel turn while focused, never for setValue or
 * setEntries. Further tests expect equal entries set again to leave the model's rows alone,
 * disabled entries to be struck through and skipped, size hints to match a QComboBox adjusted to
 * its contents under the app style sheet, and the drop-down view to be built only when first
 * needed and then given a styled delegate.
 */
#include "presentation/widgets/inputs/choice_combo.h"

#include "presentation/theme/app_style.h"
#include "presentation/theme/app_theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tav {
namespace {

// Builds three entries whose first has an invalid QVariant as value and the placeholder's label;
// the caller owns the returned combo.
ChoiceCombo* teachers(ChoiceCombo::Fallback fallback) {
    auto* combo = new ChoiceCombo(fallback);
    combo->setPlaceholder(QStringLiteral("Non désigné"));
    combo->setEntries({{QStringLiteral("Non désigné"), QVariant()},
                       {QStringLiteral("Mamadou Diop"), QStringLiteral("ens_1")},
                       {QStringLiteral("Aïssatou Guèye"), QStringLiteral("ens_2")}});
    return combo;
}

TEST(ChoiceCombo, PlaceholderFlavourShowsTheHintForAValueNotListedAndKeepsIt) {
    std::unique_ptr<ChoiceCombo> combo(teachers(ChoiceCombo::Fallback::Placeholder));
    QSignalSpy chosen(combo.get(), &ChoiceCombo::valueChosen);
    combo->setValue(QStringLiteral("ens_left"));  // a teacher who left the school
    // No entry holds the value, so no row is current and the placeholder shows, while value()
    // still returns what was set.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Non désigné"));
    EXPECT_EQ(combo->value(), QVariant(QStringLiteral("ens_left")));
    // shownValue gives the value of the entry on display, so with no current row it is invalid
    // even though value() is not.
    EXPECT_FALSE(combo->shownValue().isValid());

    // New entries (the staff list reloads) keep the held value.
    combo->setEntries(
        {{QStringLiteral("Non désigné"), QVariant()}, {QStringLiteral("Awa Sène"), QStringLiteral("ens_3")}});
    // New entries without the held value do not replace it with one of theirs; the box stays on
    // the placeholder.
    EXPECT_EQ(combo->value(), QVariant(QStringLiteral("ens_left")));
    EXPECT_EQ(combo->currentIndex(), -1);

    // An invalid QVariant matches the first entry, whose value is invalid, so its label shows;
    // none of the calls so far fired valueChosen.
    combo->setValue(QVariant());  // none is an entry of its own here
    EXPECT_EQ(combo->currentText(), QStringLiteral("Non désigné"));
    EXPECT_EQ(chosen.count(), 0);
}

TEST(ChoiceCombo, FirstEntryFlavourShowsTheFirstEntryWithoutChangingTheValue) {
    std::unique_ptr<ChoiceCombo> combo(teachers(ChoiceCombo::Fallback::FirstEntry));
    combo->setValue(QStringLiteral("ens_left"));
    // FirstEntry shows row 0 for an unlisted value, but value() stays the unlisted one and
    // shownValue() stays invalid, since the first entry's own value is invalid.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->value(), QVariant(QStringLiteral("ens_left")));
    EXPECT_FALSE(combo->shownValue().isValid());
    // A listed value selects its row, and then shownValue equals value.
    combo->setValue(QStringLiteral("ens_2"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Aïssatou Guèye"));
    EXPECT_EQ(combo->shownValue(), QVariant(QStringLiteral("ens_2")));
}

TEST(ChoiceCombo, OnlyTheUsersPickIsReported) {
    std::unique_ptr<ChoiceCombo> combo(teachers(ChoiceCombo::Fallback::Placeholder));
    QSignalSpy chosen(combo.get(), &ChoiceCombo::valueChosen);
    combo->setValue(QStringLiteral("ens_1"));
    // New entries that still hold the current value fire no signal either.
    combo->setEntries({{QStringLiteral("Mamadou Diop"), QStringLiteral("ens_1")}});
    EXPECT_EQ(chosen.count(), 0);

    std::unique_ptr<ChoiceCombo> picked(teachers(ChoiceCombo::Fallback::Placeholder));
    QSignalSpy spy(picked.get(), &ChoiceCombo::valueChosen);
    picked->show();
    picked->setFocus();
    // Emitting activated with row 2 stands for a click in the list: the box takes that row's data
    // as its value and reports it once.
    emit picked->activated(2);  // what a click in the list does
    ASSERT_EQ(spy.count(), 1);
    // The spy stores the signal's QVariant argument inside its own QVariant, hence the unwrap with
    // value<QVariant>().
    EXPECT_EQ(spy.at(0).at(0).value<QVariant>(), QVariant(QStringLiteral("ens_2")));
    EXPECT_EQ(picked->value(), QVariant(QStringLiteral("ens_2")));
}

TEST(ChoiceCombo, TheWheelScrollsTheFormUnlessTheListHasTheFocus) {
    QWidget form;
    ChoiceCombo* combo = teachers(ChoiceCombo::Fallback::Placeholder);
    combo->setParent(&form);
    combo->setValue(QStringLiteral("ens_1"));
    form.show();
    QSignalSpy picked(combo, &ChoiceCombo::valueChosen);
    // Sends one wheel notch down (angle delta -120 on y) at a point inside the combo and returns
    // whether the combo accepted the event.
    const auto turn = [combo] {
        QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        return wheel.isAccepted();
    };
    // The window is not active and the combo has no focus, so the event goes unaccepted for the
    // parent to scroll, and the value stays on the second entry.
    EXPECT_FALSE(turn());  // left to the scroll area around it
    EXPECT_EQ(combo->value(), QStringLiteral("ens_1"));
    EXPECT_EQ(picked.count(), 0);

    // The window must be active before setFocus counts, hence the wait.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    combo->setFocus();
    turn();
    // Focused, one notch down moves from the second entry to the third and reports it as the
    // user's pick.
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(combo->value(), QStringLiteral("ens_2"));
}

TEST(ChoiceCombo, TheSameEntriesAgainLeaveTheListAlone) {
    std::unique_ptr<ChoiceCombo> combo(teachers(ChoiceCombo::Fallback::Placeholder));
    combo->setValue(QStringLiteral("ens_2"));
    // Counting rowsRemoved tells whether setEntries rebuilt the model or kept its rows.
    QSignalSpy removed(combo->model(), &QAbstractItemModel::rowsRemoved);
    // A screen refreshing with the same staff: the list (and a popup open on it) stays as it is.
    combo->setEntries({{QStringLiteral("Non désigné"), QVariant()},
                       {QStringLiteral("Mamadou Diop"), QStringLiteral("ens_1")},
                       {QStringLiteral("Aïssatou Guèye"), QStringLiteral("ens_2")}});
    // Identical labels and values leave every row in place, and the current entry is kept.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Aïssatou Guèye"));
    // A none value is not an empty text: the lists differ.
    combo->setEntries({{QStringLiteral("Non désigné"), QString()},
                       {QStringLiteral("Mamadou Diop"), QStringLiteral("ens_1")},
                       {QStringLiteral("Aïssatou Guèye"), QStringLiteral("ens_2")}});
    EXPECT_GT(removed.count(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Aïssatou Guèye"));
}

TEST(ChoiceCombo, DisabledEntriesCannotBePickedAndAreSkippedByTheFallback) {
    ChoiceCombo months(ChoiceCombo::Fallback::FirstEntry);
    const QStringList names = {QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    // The three months get values 10, 11 and 12.
    for (int i = 0; i < names.size(); ++i) months.addEntry(names[i], 10 + i);
    months.setEntryEnabled(0, false);  // October already paid
    // Value 10 belongs to a disabled entry, so FirstEntry shows the first enabled one, row 1,
    // while value() keeps 10.
    months.setValue(10);
    EXPECT_EQ(months.currentText(), QStringLiteral("Novembre"));
    EXPECT_EQ(months.value(), QVariant(10));
    // The entries live in a QStandardItemModel, where a disabled entry is both not enabled and
    // drawn with a struck-through font.
    const auto* items = qobject_cast<QStandardItemModel*>(months.model());
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->item(0)->isEnabled());
    EXPECT_TRUE(items->item(0)->font().strikeOut());
    EXPECT_TRUE(items->item(1)->isEnabled());
}

// The list sizes itself to its entries as a QComboBox that adjusts to its contents does, through every change,
// under the application's style sheet.
TEST(ChoiceCombo, SizedToItsEntriesAsAListAdjustedToItsContents) {
    // At each step the reference QComboBox is given the same placeholder, items, disabled struck
    // item and font by hand, so any difference in sizeHint or minimumSizeHint comes from
    // ChoiceCombo's own measuring.
    QWidget host;
    host.setStyleSheet(AppTheme::lightTheme().styleSheet);
    auto* layout = new QVBoxLayout(&host);
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, &host);
    auto* reference = new QComboBox(&host);
    reference->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(combo);
    layout->addWidget(reference);
    // SCOPED_TRACE adds the step name to any failure inside this call.
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(combo->sizeHint(), reference->sizeHint());
        EXPECT_EQ(combo->minimumSizeHint(), reference->minimumSizeHint());
    };
    combo->setPlaceholder(QStringLiteral("Choisir une classe de l'établissement"));
    reference->setPlaceholderText(QStringLiteral("Choisir une classe de l'établissement"));
    same("a hint and no entry");
    const QList<ChoiceCombo::Entry> entries = {{QStringLiteral("6e A"), 1}, {QStringLiteral("Terminale D"), 2}};
    combo->setEntries(entries);
    for (const auto& entry : entries) reference->addItem(entry.label, entry.value);
    same("short entries");
    combo->addEntry(QStringLiteral("Cours élémentaire deuxième année, groupe des après-midi"), 3);
    reference->addItem(QStringLiteral("Cours élémentaire deuxième année, groupe des après-midi"), 3);
    same("a long entry added");
    // setEntryEnabled both disables and strikes the third entry; the next lines do the same to the
    // reference's model item.
    combo->setEntryEnabled(2, false);
    auto* items = qobject_cast<QStandardItemModel*>(reference->model());
    QFont struck = items->item(2)->font();
    struck.setStrikeOut(true);
    items->item(2)->setFont(struck);
    items->item(2)->setEnabled(false);
    same("an entry struck through");
    // Setting the two short entries again drops the long one, matched by removing row 2 from the
    // reference.
    combo->setEntries(entries);
    reference->removeItem(2);
    same("the long entry gone");
    QFont bigger = combo->font();
    bigger.setPixelSize(22);
    combo->setFont(bigger);
    reference->setFont(bigger);
    same("a larger font");
    // An empty list leaves both boxes sized by placeholder and style alone.
    combo->setEntries({});
    reference->clear();
    same("no entry left");

    // A list given a length in characters (the class lists), before it is first measured.
    auto* classes = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, &host);
    auto* classesReference = new QComboBox(&host);
    classesReference->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The cast lets one loop give both boxes a minimum contents length of 6 characters and add
    // them to the layout before either is measured.
    for (QComboBox* box : {static_cast<QComboBox*>(classes), classesReference}) {
        box->setMinimumContentsLength(6);
        layout->addWidget(box);
    }
    const auto sameClasses = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(classes->sizeHint(), classesReference->sizeHint());
        EXPECT_EQ(classes->minimumSizeHint(), classesReference->minimumSizeHint());
    };
    sameClasses("no class");
    classes->setEntries({{QStringLiteral("CP"), 1}, {QStringLiteral("Terminale scientifique D2"), 2}});
    classesReference->addItem(QStringLiteral("CP"), 1);
    classesReference->addItem(QStringLiteral("Terminale scientifique D2"), 2);
    // A name longer than six characters must widen both boxes alike.
    sameClasses("a class name longer than the length");
}

// A list moved before it ever opened builds its drop-down when it first opens, with every entry there.
TEST(ChoiceCombo, AListMovedBeforeItOpensStillOpensWithItsEntries) {
    // Only the first parent carries the app style sheet, so the combo moves between differently
    // styled parents before its drop-down exists.
    QWidget first;
    first.setStyleSheet(AppTheme::lightTheme().styleSheet);
    QWidget second;
    std::unique_ptr<ChoiceCombo> combo(teachers(ChoiceCombo::Fallback::Placeholder));
    combo->setParent(&first);
    combo->setParent(&second);
    // No item view exists yet: the drop-down is built only on demand.
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);
    QSignalSpy chosen(combo.get(), &ChoiceCombo::valueChosen);
    second.show();
    // Opening the popup builds the view with all three rows and an item delegate.
    combo->showPopup();
    ASSERT_NE(combo->view(), nullptr);
    EXPECT_EQ(combo->view()->model()->rowCount(), 3);
    EXPECT_NE(combo->view()->itemDelegate(), nullptr);
    combo->hidePopup();
    // Reparenting after the view exists must not break activation: row 2 still sets and reports
    // the third entry's value.
    combo->setParent(&first);  // moved again once its drop-down exists
    emit combo->activated(2);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(combo->value(), QVariant(QStringLiteral("ens_2")));
    // Unparented so that only the unique_ptr deletes the combo.
    combo->setParent(nullptr);
}

// The application's style gives a box's drop-down the delegate that follows the style sheet, without building
// the drop-down of a box polished before it ever opens: it does so once the drop-down is made and shown.
TEST(ChoiceCombo, TheDropDownGetsTheStyledDelegateWhenItIsMade) {
    // AppStyle is applied by calling polish directly, without installing it on the application.
    AppStyle style;
    ChoiceCombo combo;
    combo.addEntry(QStringLiteral("6e A"), 1);
    style.polish(&combo);
    // Polishing the box alone must not create its item view.
    EXPECT_EQ(combo.findChild<QAbstractItemView*>(), nullptr);
    // Calling view() builds the drop-down as first opening would; polishing its container is what
    // gives the box a QStyledItemDelegate.
    QWidget* dropDown = combo.view()->parentWidget();  // made now, as on first opening
    ASSERT_NE(dropDown, nullptr);
    style.polish(dropDown);
    EXPECT_NE(qobject_cast<QStyledItemDelegate*>(combo.itemDelegate()), nullptr);
    // A box polished again once its drop-down exists keeps the delegate it was given.
    const QAbstractItemDelegate* given = combo.itemDelegate();
    // Polishing the box again once its drop-down exists must keep the delegate already given.
    style.polish(&combo);
    EXPECT_EQ(combo.itemDelegate(), given);
}

}  // namespace
}  // namespace tav
