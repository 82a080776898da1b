/*
 * Checks page-level widgets under the ThemedTest fixture. These are PageScaffold's top bar and
 * scroll body, StatePane moving between its states, CaptionValue keeping a value colour after a
 * move to a new parent, and EmptyState adding, reusing and removing its button. Tests that measure
 * geometry show the widget, wait for it to be exposed and process events first, so sizes and
 * scroll bars have settled. Inner widgets are found by object name.
 */
#include "presentation/widgets/page_scaffold.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/glyphs.h"
#include "presentation/widgets/caption_value.h"
#include "presentation/widgets/empty_state.h"
#include "presentation/widgets/state_pane.h"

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

// At 1166 wide the title, subtitle and three actions fit: the viewport is at least as tall as the
// row's minimum size hint, nothing is scrolled vertically and no horizontal bar shows. At 700 the
// row no longer fits, a horizontal bar appears while the height still holds, and
// ensureWidgetVisible must bring the last action's centre into view.
TEST_F(PageTest, TheTopBarShowsItsWholeRowAndScrollsSidewaysWhenNarrow) {
    PageScaffold page(QStringLiteral("Journal des versements"));
    page.setSubtitle(QStringLiteral("18 000 versements de l'année 2026-2027"));
    for (int i = 0; i < 3; ++i) {
        auto* action = new QPushButton(QStringLiteral("Action numéro %1").arg(i));
        action->setObjectName(QStringLiteral("action%1").arg(i));
        page.addAction(action);
    }
    page.setBody(new QLabel(QStringLiteral("corps")), PageScaffold::Body::Fill);
    page.resize(1166, 768);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    auto* bar = page.findChild<QScrollArea*>(QStringLiteral("pageTopBarScroll"));
    ASSERT_NE(bar, nullptr);
    // The title and its line are whole: nothing is scrolled or cut vertically.
    EXPECT_GE(bar->viewport()->height(), bar->widget()->minimumSizeHint().height());
    EXPECT_EQ(bar->verticalScrollBar()->value(), 0);
    EXPECT_GE(page.titleLabel()->mapTo(&page, QPoint(0, 0)).y(), 0);
    EXPECT_FALSE(bar->horizontalScrollBar()->isVisible());

    page.resize(700, 768);
    QApplication::processEvents();
    EXPECT_TRUE(bar->horizontalScrollBar()->isVisible());
    EXPECT_GE(bar->viewport()->height(), bar->widget()->minimumSizeHint().height());
    // The last action can still be reached.
    auto* last = page.findChild<QPushButton*>(QStringLiteral("action2"));
    bar->ensureWidgetVisible(last);
    QApplication::processEvents();
    EXPECT_TRUE(bar->viewport()->rect().contains(last->mapTo(bar->viewport(), last->rect().center())));
}

// The 2000-pixel content forces a vertical scroll bar. The 600 given to setBody sets the content's
// width, and its left and right gaps inside the viewport must match to within 2 pixels.
TEST_F(PageTest, AScrollBodyScrollsAndKeepsItsMaximumWidthCentred) {
    PageScaffold page(QStringLiteral("Comptabilité"));
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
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
    EXPECT_NEAR(left, right, 2);
}

// The pane starts in Loading. Text typed into the field survives passes through loading, error and
// empty, so the content widget is kept, not rebuilt. showError puts the Erreur prefix before the
// message.
TEST_F(PageTest, AStatePaneSwitchesWithoutRebuildingItsContent) {
    StatePane pane;
    auto* field = new QLineEdit;
    pane.setContent(field);
    auto* empty = new EmptyState(theme::glyphIcon(theme::Glyph::Info, Qt::black), QStringLiteral("Aucun élève inscrit"),
                                 QStringLiteral("Commencez par inscrire votre premier élève."));
    pane.setEmpty(empty);
    EXPECT_EQ(pane.state(), StatePane::State::Loading);
    pane.showContent();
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
    // Polishing the widget and each child before the colour is set reproduces the case described
    // above, in which a palette given after styling is lost on a move.
    rest->ensurePolished();
    for (QWidget* child : rest->findChildren<QWidget*>()) child->ensurePolished();
    rest->setValueColour(theme::error);
    layout->addWidget(rest);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The value label is grabbed after the move into the layout and scanned pixel by pixel. One
    // pixel exactly equal to the error colour is enough, and both loops stop at the first.
    const QImage picture = rest->findChild<QLabel*>(QStringLiteral("captionValueValue"))->grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) red = QColor(picture.pixel(x, y)) == theme::error;
    EXPECT_TRUE(red);
}

TEST_F(PageTest, AnEmptyStateOffersItsButtonOnlyWhenGivenOne) {
    EmptyState empty(theme::glyphIcon(theme::Glyph::Info, Qt::black), QStringLiteral("Aucune classe pour cette année"),
                     QStringLiteral("Créez vos classes avant d'inscrire les élèves."));
    // No button exists until setAction is called. A second setAction returns the same button with
    // the new text instead of adding another. An empty text passed to setTexts hides the text
    // label, and removeAction takes the button away.
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), nullptr);
    QPushButton* create = empty.setAction(QStringLiteral("Créer la première classe"));
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), create);
    EXPECT_EQ(empty.setAction(QStringLiteral("Créer une classe")), create);
    EXPECT_EQ(create->text(), QStringLiteral("Créer une classe"));
    empty.setTexts(QStringLiteral("Créez d'abord vos classes"), QString());
    EXPECT_TRUE(empty.findChild<QLabel*>(QStringLiteral("emptyStateText"))->isHidden());
    empty.removeAction();
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("emptyStateAction")), nullptr);
}

}  // namespace
}  // namespace tav
