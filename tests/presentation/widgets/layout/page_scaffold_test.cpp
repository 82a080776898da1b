/*
 * Checks PageScaffold and the message and label widgets shown in pages. The first test puts two
 * fixed-width tools and three actions in a page's top bar. At three widths it checks where each
 * lands relative to the title, that all stay inside the bar and that no horizontal scroll bar
 * shows. Others check that a scroll body keeps its maximum width centred and that StatePane
 * switches panes without replacing the content widget. They also check that a colour given to
 * CaptionValue's value survives being laid out in a parent, and that EmptyState adds, reuses and
 * removes its action button.
 */
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

class PageTest : public testing::ThemedTest {};

// The bar's widgets by name, where they are in the page.
QRect placed(const PageScaffold& page, const char* name) {
    // Returns the named child's rectangle in the page's coordinates, or an empty QRect when no
    // child has that name.
    const auto* widget = page.findChild<QWidget*>(QString::fromLatin1(name));
    return widget ? QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()) : QRect();
}

TEST_F(PageTest, TheTopBarWrapsItsToolsAndActionsRatherThanScrollingSideways) {
    PageScaffold page(QStringLiteral("Élèves"));
    page.setSubtitle(QStringLiteral("2 000 élèves"));
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("search"));
    search->setFixedWidth(280);
    page.addTool(search);
    auto* filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("filter"));
    filter->setFixedWidth(200);
    page.addTool(filter);
    for (const char* name : {"export", "import", "enrol"}) {
        auto* action = new QPushButton(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        page.addAction(action);
    }
    auto* body = new QLabel(QStringLiteral("corps"));
    page.setBody(body, PageScaffold::Body::Fill);
    // 1130 × 705: wide enough that title, tools and actions share one line.
    page.resize(1366 - 236, 705);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    const auto inBar = [&page](const char* name) {
        const QWidget* bar = page.findChild<QWidget*>(QStringLiteral("pageTopBar"));
        return QRect(QPoint(0, 0), bar->size()).contains(placed(page, name));
    };
    const QRect title = placed(page, "pageTitle");

    // Wide: one line, the tools after the title and the actions at the right end.
    EXPECT_EQ(placed(page, "search").center().y(), placed(page, "enrol").center().y());
    EXPECT_GT(placed(page, "search").left(), title.right());
    // QRect::right() is left + width − 1, so this puts the last action's edge 24 pixels in from
    // the page's right side, at 1105 for this width.
    EXPECT_EQ(placed(page, "enrol").right(), page.width() - 24 - 1);

    // Narrower: the tools take a line of their own under the title; the actions stay beside it.
    page.resize(820, 705);
    QApplication::processEvents();
    EXPECT_GT(placed(page, "search").top(), title.bottom());
    EXPECT_EQ(placed(page, "search").left(), title.left());
    EXPECT_LT(placed(page, "enrol").top(), title.bottom());
    // Each of the five widgets must lie wholly inside the rectangle of the child named pageTopBar.
    for (const char* name : {"search", "filter", "export", "import", "enrol"}) EXPECT_TRUE(inBar(name)) << name;

    // Narrower still: every line wraps, nothing leaves the bar, and the body starts under it.
    page.resize(420, 705);
    QApplication::processEvents();
    for (const char* name : {"search", "filter", "export", "import", "enrol"}) EXPECT_TRUE(inBar(name)) << name;
    EXPECT_GT(placed(page, "enrol").top(), title.bottom());
    // The body's top, in page coordinates, is at or below the search field's bottom, so the taller
    // wrapped bar pushes the body down rather than covering it.
    EXPECT_GE(body->mapTo(&page, QPoint(0, 0)).y(), placed(page, "search").bottom());
    for (const QScrollBar* bar : page.findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->orientation() == Qt::Horizontal && bar->isVisible());
}

TEST_F(PageTest, AScrollBodyScrollsAndKeepsItsMaximumWidthCentred) {
    PageScaffold page(QStringLiteral("Comptabilité"));
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    // The content is 2000 tall in a 768-tall page, so the scroll area must show its vertical bar;
    // 600 is the width the content must be held to.
    page.setBody(content, PageScaffold::Body::Scroll, 600);
    page.resize(1166, 768);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    ASSERT_NE(page.scrollArea(), nullptr);
    EXPECT_TRUE(page.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_EQ(content->width(), 600);
    const int left = content->mapTo(page.scrollArea()->viewport(), QPoint(0, 0)).x();
    const int right = page.scrollArea()->viewport()->width() - left - content->width();
    // The margins on either side of the content in the viewport are computed separately and may
    // differ by 2 pixels for rounding.
    EXPECT_NEAR(left, right, 2);
}

TEST_F(PageTest, AStatePaneSwitchesWithoutRebuildingItsContent) {
    StatePane pane;
    auto* field = new QLineEdit;
    pane.setContent(field);
    auto* empty = new EmptyState(theme::icon(u"info", Qt::black, 16), QStringLiteral("Aucun élève inscrit"),
                                 QStringLiteral("Commencez par inscrire votre premier élève."));
    pane.setEmpty(empty);
    // A new pane is in the Loading state before any show call.
    EXPECT_EQ(pane.state(), StatePane::State::Loading);
    pane.showContent();
    // Text typed while the content shows must still be there after the loading, error and empty
    // panes, proving the same QLineEdit is shown again.
    field->setText(QStringLiteral("Diop"));
    pane.showLoading();
    pane.showError(QStringLiteral("la base est verrouillée"));
    EXPECT_EQ(pane.errorText(), QStringLiteral("Erreur : la base est verrouillée"));
    pane.showEmpty();
    EXPECT_EQ(pane.currentWidget(), empty);
    pane.showContent();
    EXPECT_EQ(pane.currentWidget(), field);
    EXPECT_EQ(field->text(), QStringLiteral("Diop"));
}

TEST_F(PageTest, ColoursGivenToKitTextsSurviveAMoveToAnotherParent) {
    // Under the application's style sheet, a palette given to a label after it was styled is lost when
    // the label moves: the kit's coloured texts must not depend on it.
    QWidget box;
    auto* layout = new QHBoxLayout(&box);
    auto* rest = new CaptionValue(QStringLiteral("Reste"), QStringLiteral("15 000 FCFA"));
    // Both the widget and its children are polished before the colour is set, so the colour
    // arrives after styling, the case the comment above describes.
    rest->ensurePolished();
    for (QWidget* child : rest->findChildren<QWidget*>()) child->ensurePolished();
    rest->setValueColour(theme::error);
    layout->addWidget(rest);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Grabs the value label, found by its object name, and searches its pixels for one exactly
    // equal to theme::error.
    const QImage picture = rest->findChild<QLabel*>(QStringLiteral("captionValueValue"))->grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) red = QColor(picture.pixel(x, y)) == theme::error;
    EXPECT_TRUE(red);
}

TEST_F(PageTest, AnEmptyStateOffersItsButtonOnlyWhenGivenOne) {
    EmptyState empty(theme::icon(u"info", Qt::black, 16), QStringLiteral("Aucune classe pour cette année"),
                     QStringLiteral("Créez vos classes avant d'inscrire les élèves."));
    // No button exists until setAction is called; a second call returns the same button and only
    // changes its text.
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), nullptr);
    QPushButton* create = empty.setAction(QStringLiteral("Créer la première classe"));
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), create);
    EXPECT_EQ(empty.setAction(QStringLiteral("Créer une classe")), create);
    EXPECT_EQ(create->text(), QStringLiteral("Créer une classe"));
    empty.setTexts(QStringLiteral("Créez d'abord vos classes"), QString());
    // An empty second text hides the emptyStateText label.
    EXPECT_TRUE(empty.findChild<QLabel*>(QStringLiteral("emptyStateText"))->isHidden());
    empty.removeAction();
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), nullptr);
}

}  // namespace
}  // namespace tav
