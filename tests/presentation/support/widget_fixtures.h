#pragma once

// Small fixtures of the widget tests: the application's theme applied for one test and taken back
// after it, a shown main window to open dialogs over, typing one key per character, and pictures of the
// UI written for a person to look at.
#include "presentation/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace tav::testing {

// Applies the application theme in SetUp and gives back the style, palette and font it found.
class ThemedTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_style = QApplication::style()->name();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        AppTheme::apply(*qApp);
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        QApplication::setStyle(m_style);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

private:
    QString m_style;
    QPalette m_palette;
    QFont m_font;
};

// A main window shown for the test, with an empty central widget that dialogs open over.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.setCentralWidget(new QWidget);
        m_window.resize(m_size);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    QWidget* host() const { return m_window.centralWidget(); }

    QSize m_size{900, 700};
    QMainWindow m_window;
};

// Writes a picture of the UI to look at into TAV_GALLERY_DIR (nothing when it is not set).
inline void saveForLooking(const QPixmap& picture, const QString& name) {
    ASSERT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("TAV_GALLERY_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    ASSERT_TRUE(picture.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Types each character as a key press, also characters that have no key of their own.
inline void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace tav::testing
