/*
 * Tests the UI probe, which describes the screen as tab-separated lines. A "focus" line gives the
 * object path of the widget with the keyboard, a "widget" line gives each visible named widget
 * with its screen position, size and text, and a "cell" line gives each item-view cell in view.
 * The tests check that passwords are blanked, hidden and unnamed widgets are skipped, tabs inside
 * a text are turned into spaces, and cells are limited to the viewport. They also check that the
 * file from startUiProbe is rewritten when a text changes.
 */
#include "presentation/screens/startup/ui_probe.h"

#include "support/waits.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace tav {
namespace {

// The line of the probe that starts with `prefix`, or an empty text.
QString lineStarting(const QStringList& lines, const QString& prefix) {
    for (const QString& line : lines)
        if (line.startsWith(prefix)) return line;
    return {};
}

// Builds the expected x, y, width and height fields: the top-left corner mapped to global screen
// coordinates, followed by the local size, in the probe's tab-separated order.
QString position(const QWidget& widget, const QRect& local) {
    const QPoint at = widget.mapToGlobal(local.topLeft());
    return QStringLiteral("%1\t%2\t%3\t%4").arg(at.x()).arg(at.y()).arg(local.width()).arg(local.height());
}

TEST(UiProbe, NamesWhatShowsWhereItIsAndWhatHasTheKeyboard) {
    QWidget window;
    window.setObjectName(QStringLiteral("loginScreen"));
    auto* layout = new QVBoxLayout(&window);
    auto* login = new QLineEdit(QStringLiteral("directeur"));
    login->setObjectName(QStringLiteral("login-field"));
    auto* pin = new QLineEdit(QStringLiteral("1234"));
    pin->setObjectName(QStringLiteral("pin-field"));
    pin->setEchoMode(QLineEdit::Password);
    auto* save = new QPushButton(QStringLiteral("Enregistrer\tmaintenant"));
    save->setObjectName(QStringLiteral("save-button"));
    auto* hidden = new QPushButton(QStringLiteral("Caché"));
    hidden->setObjectName(QStringLiteral("hidden-button"));
    auto* unnamed = new QPushButton(QStringLiteral("Sans nom"));
    // Only cell (0, 1) holds text, so its line can be matched exactly.
    QStandardItemModel model(2, 2);
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Élodie Ndiaye-Sarr")));
    auto* list = new QTableView;
    list->setObjectName(QStringLiteral("pupils-list"));
    list->setModel(&model);
    for (QWidget* w : std::initializer_list<QWidget*>{login, pin, save, hidden, unnamed, list}) layout->addWidget(w);
    hidden->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pin->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin->hasFocus(); }, testing::kWaitMs));

    const QStringList lines = uiProbeLines();
    EXPECT_EQ(lineStarting(lines, QStringLiteral("focus\t")), QStringLiteral("focus\tloginScreen/pin-field"));
    EXPECT_EQ(lineStarting(lines, QStringLiteral("widget\tlogin-field\t")),
              QStringLiteral("widget\tlogin-field\t") + position(*login, login->rect()) + QStringLiteral("\tdirecteur"));
    // A PIN is never written out; a tab inside a text does not split its line.
    EXPECT_TRUE(lineStarting(lines, QStringLiteral("widget\tpin-field\t")).endsWith(QLatin1Char('\t')));
    EXPECT_TRUE(lineStarting(lines, QStringLiteral("widget\tsave-button\t")).endsWith(QStringLiteral("\tEnregistrer maintenant")));
    // A hidden widget gets no line, even though it has a name.
    EXPECT_TRUE(lineStarting(lines, QStringLiteral("widget\thidden-button")).isEmpty());
    // The unnamed button would give an empty name field, so no such line must exist.
    EXPECT_TRUE(lineStarting(lines, QStringLiteral("widget\t\t")).isEmpty());
    // The cell's rectangle is relative to the viewport, so its global position is mapped from the
    // viewport and not from the table.
    const QRect cell = list->visualRect(model.index(0, 1));
    EXPECT_EQ(lineStarting(lines, QStringLiteral("cell\tpupils-list\t0\t1\t")),
              QStringLiteral("cell\tpupils-list\t0\t1\t") + position(*list->viewport(), cell) +
                  QStringLiteral("\tÉlodie Ndiaye-Sarr"));
}

TEST(UiProbe, ListsTheCellsInViewOfALongListScrolled) {
    QStandardItemModel model(3000, 2);
    for (int row = 0; row < model.rowCount(); ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Élève %1").arg(row)));
    QTableView list;
    list.setObjectName(QStringLiteral("pupils-list"));
    list.setModel(&model);
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Scrolling far down checks that the listed cells follow the scroll position rather than the
    // start of the model.
    list.scrollTo(model.index(1500, 0), QAbstractItemView::PositionAtTop);

    const QStringList lines = uiProbeLines();
    QList<int> rows;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("cell\tpupils-list\t"))) rows << line.section(QLatin1Char('\t'), 2, 2).toInt();
    ASSERT_FALSE(rows.isEmpty());
    const int first = list.rowAt(0);
    // The row at the viewport's last pixel is the bottom row, even when the edge cuts it.
    const int last = list.rowAt(list.viewport()->height() - 1);
    EXPECT_EQ(rows.front(), first);
    EXPECT_EQ(rows.back(), last);
    // Both columns of every row in view, the bottom row cut by the edge included, and nothing else.
    EXPECT_EQ(rows.size(), 2 * (last - first + 1));
}

TEST(UiProbe, WritesTheFileWholeAndFollowsWhatChanges) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("probe.txt"));
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Suivant"), &window);
    button->setObjectName(QStringLiteral("next-button"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QObject owner;
    // The probe writes from the event loop, so the checks below poll the file until it shows the
    // expected text or the wait runs out.
    startUiProbe(&owner, file);
    const auto written = [&file] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    };
    // The text is the last field, so a tab before it and a line break after it match it exactly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return written().contains(QStringLiteral("\tSuivant\n")); }, testing::kWaitMs));
    // The new label must appear in a later write, which shows the probe keeps following the
    // widgets after its first write.
    button->setText(QStringLiteral("Terminer"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return written().contains(QStringLiteral("\tTerminer\n")); }, testing::kWaitMs));
}

}  // namespace
}  // namespace tav
