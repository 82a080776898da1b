// The start-up error page shows its whole text, wrapped inside a card as wide as the text needs.
#include "presentation/screens/startup/error_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The label is as tall as its wrapped text needs at its width, and the label fits in the page.
void expectWholeText(const ErrorPage& page, const QLabel& label) {
    EXPECT_GE(label.height(), label.heightForWidth(label.width())) << label.text().toStdString();
    // Each line is at most as wide as the label, and there are enough lines for the whole text.
    const int lines =
        label.fontMetrics().boundingRect(QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, label.text()).height() /
        label.fontMetrics().lineSpacing();
    EXPECT_GE(label.height(), lines * label.fontMetrics().height());
    const QRect inPage(label.mapTo(&page, QPoint(0, 0)), label.size());
    EXPECT_TRUE(page.rect().contains(inPage))
        << "label at " << inPage.x() << "," << inPage.y() << " size " << inPage.width() << "x" << inPage.height();
}

TEST(ErrorPage, ShowsTheWholeTextAt1280x720) {
    const QString message = QString::fromUtf8(
        "Erreur de la base de données : le fichier n'est pas une base de données valide (SQLite : file is not a "
        "database, code 26). Fichier : C:\\Users\\Secrétariat\\Documents\\letavelune.db — restaurez la dernière "
        "sauvegarde depuis « Paramètres › Sauvegardes » ou faites appel à la personne qui gère l'ordinateur.");
    ErrorPage page(message);
    page.resize(1280, 720);
    page.show();
    settle();

    auto* label = page.findChild<QLabel*>(QStringLiteral("errorText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Erreur : ") + message);
    EXPECT_EQ(label->width(), ErrorPage::kMaxTextWidth) << "a long text uses a readable line, not 190 px";
    expectWholeText(page, *label);
    auto* retry = page.findChild<QPushButton*>(QStringLiteral("retryButton"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_GT(retry->mapTo(&page, QPoint(0, 0)).y(), label->mapTo(&page, QPoint(0, 0)).y() + label->height() - 1);

    // Enter presses "Réessayer", which has the focus.
    page.activateWindow();
    int retries = 0;
    QObject::connect(&page, &ErrorPage::retryRequested, [&] { ++retries; });
    QTest::keyClick(retry, Qt::Key_Return);
    EXPECT_EQ(retries, 1);

    // A short text: a card only as wide as its one line.
    page.setMessage(QStringLiteral("Erreur de la base"));
    settle();
    EXPECT_LE(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + 4);
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << "one line, no blank space around it";
    expectWholeText(page, *label);

    // A narrow window wraps the text further and still shows all of it.
    page.setMessage(message);
    page.resize(520, 720);
    settle();
    EXPECT_LT(label->width(), 520);
    expectWholeText(page, *label);
}

}  // namespace
}  // namespace tav
