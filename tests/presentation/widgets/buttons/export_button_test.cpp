/*
 * Tests an ExportButton placed in a QMainWindow whose HOME is a temporary folder, so saved
 * workbooks land under Documents/Le Tavelune/Exports inside it, and file URLs go to a recorder
 * instead of the desktop. Each button gets a builder that returns a QFuture of workbook bytes. A
 * Gate can hold that work so the busy state can be inspected before it is released. Results are
 * read back through the message bar host found from the central widget, through the exports folder
 * and through the recorder. SetUp must run before add, and TearDown destroys the window before
 * restoring the URL handler and HOME.
 */
#include "presentation/widgets/buttons/export_button.h"

#include "core/export/excel_export.h"
#include "platform/error/error.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/home.h"
#include "support/url_recorder.h"
#include "support/waits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tav {
namespace {

// Holds a worker's work until released, and releases it whatever happens to the test.
class Gate {
public:
    // Releasing eight permits on destruction frees any worker still blocked in wait when an ASSERT
    // leaves the test early; each test here gates at most one worker.
    ~Gate() { m_semaphore.release(8); }
    // Blocks until a permit exists; it is called only inside the work handed to inBackground, so
    // the button stays busy meanwhile.
    void wait() { m_semaphore.acquire(); }
    // One permit is enough for the single waiter each test has.
    void open() { m_semaphore.release(); }

private:
    QSemaphore m_semaphore;
};

// A one-student workbook; the tests only check that bytes reach a file, not what they hold.
QByteArray workbook() {
    return ExcelExport::students({}, {}, {StudentModel{.id = "p", .matricule = "ELV-1"}});
}

class ExportButtonTest : public ::testing::Test {
protected:
    // HOME is saved for TearDown, then pointed at m_home so the exports folder resolves inside it;
    // file URLs go to m_recorder's open slot so "Ouvrir" is recorded rather than launching
    // anything.
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        QDesktopServices::setUrlHandler("file", &m_recorder, "open");
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(new QWidget);
        new QVBoxLayout(m_window->centralWidget());
        m_window->resize(900, 600);
    }
    void TearDown() override {
        // The window and its buttons go first, so nothing shown can still reach the handler or the
        // real HOME once they are restored.
        m_window.reset();
        QDesktopServices::unsetUrlHandler("file");
        tav::testing::setHome(m_oldHome);
    }

    // The button is parented to the central widget, so the window owns and deletes it; waiting for
    // exposure makes clicks and grabs act on a painted widget.
    ExportButton* add(const QString& stem, ExportButton::Builder builder) {
        auto* button = new ExportButton(QStringLiteral("Journal"), stem, std::move(builder), m_window->centralWidget());
        m_window->centralWidget()->layout()->addWidget(button);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return button;
    }
    // Null until a bar has been shown; barText turns that into an empty string.
    MessageBarHost* host() const { return MessageBarHost::find(m_window->centralWidget()); }
    QString barText() const { return host() ? host()->currentText() : QString(); }
    QString exports() const { return m_home.path() + "/Documents/Le Tavelune/Exports"; }
    // Processes events for up to kWaitMs until the button is no longer busy; false on timeout,
    // which the callers' ASSERT turns into a stop.
    static bool idle(ExportButton* button) {
        return QTest::qWaitFor([button] { return !button->isBusy(); }, tav::testing::kWaitMs);
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    test::UrlRecorder m_recorder;
    std::unique_ptr<QMainWindow> m_window;
};

// Pressed: busy (circle in place of the icon, cannot be pressed again) while the work runs on a worker,
// then the bar with "Ouvrir", which opens the saved file.
TEST_F(ExportButtonTest, BusyWhileTheExportRunsThenOffersToOpenIt) {
    Gate gate;
    // Counts builder calls, so the later check proves the repeated presses while busy never
    // started a second export.
    std::atomic<int> builds = 0;
    auto* button = add("Paiements", [&] {
        ++builds;
        return ExportButton::inBackground([&] {
            gate.wait();
            return workbook();
        });
    });
    EXPECT_EQ(button->objectName(), "exportButton");
    EXPECT_FALSE(button->icon().isNull());
    const QSize size = button->size();
    // The idle look, compared with the busy look below to show the icon was replaced.
    const QImage idleLook = button->grab().toImage();

    QTest::mouseClick(button, Qt::LeftButton);
    // The gate still holds the work, so the button must be busy right after the click.
    ASSERT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), "Journal");
    EXPECT_NE(button->grab().toImage(), idleLook);
    // A programmatic click while busy is ignored like a mouse press.
    button->click();
    button->setEnabled(true);  // a screen refreshing its buttons meanwhile
    // An outside setEnabled(true) does not re-enable a busy button.
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(builds, 1);
    // Same size busy as idle, so the row around it does not shift.
    EXPECT_EQ(button->size(), size);

    // Lets the work finish; idle then waits for the save and the bar.
    gate.open();
    ASSERT_TRUE(idle(button));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(barText(), "Export enregistré dans " + QDir::toNativeSeparators("Le Tavelune/Exports"));
    // The saved name is the stem, an underscore, today's date as yyyyMMdd and .xlsx, so stem
    // "Paiements" gives Paiements_ followed by eight digits and .xlsx.
    const QString file = exports() + "/Paiements_" + QDate::currentDate().toString("yyyyMMdd") + ".xlsx";
    EXPECT_TRUE(QFileInfo(file).isFile());

    // The bar stays (it carries an action) until "Ouvrir" is used.
    QPushButton* open = host()->currentBar()->actionButton();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "Ouvrir");
    // Goes through QDesktopServices to the recorder installed in SetUp.
    open->click();
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened.first(), QUrl::fromLocalFile(file));
}

TEST_F(ExportButtonTest, FailuresSayExportImpossibleAndFreeTheButton) {
    struct Case {
        const char* name;
        ExportButton::Builder builder;
        QString message;
    };
    // Two failure points: the builder throws before any future exists, or the work throws on its
    // worker; both give "Export impossible : " followed by the Error's text.
    const Case cases[] = {
        {"the builder throws", []() -> QFuture<QByteArray> { throw Error("La base de données est verrouillée."); },
         "Export impossible : La base de données est verrouillée."},
        {"the work throws on its worker",
         [] { return ExportButton::inBackground([]() -> QByteArray { throw Error("Lecture impossible."); }); },
         "Export impossible : Lecture impossible."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button per case; the bar is dismissed and the button deleted at the end of the
        // loop, so the next case reads only its own message.
        auto* button = add("Notes", c.builder);
        button->click();
        ASSERT_TRUE(idle(button));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(barText(), c.message);
        // Failure bars carry no action button.
        EXPECT_EQ(host()->currentBar()->actionButton(), nullptr);
        host()->dismissCurrent();
        delete button;
    }
    // Holds when the exports folder was never made or stayed empty.
    EXPECT_FALSE(QFileInfo::exists(exports()) && !QDir(exports()).isEmpty());
}

// The save itself fails: "Exports" cannot be made (a file holds its name); nothing is written.
TEST_F(ExportButtonTest, AFailedSaveLeavesNoFile) {
    // The parent folder is made and then a plain file is created under the name "Exports", so the
    // button cannot create its folder.
    QDir().mkpath(m_home.path() + "/Documents/Le Tavelune");
    QFile blocker(exports());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto* button = add("Impayes", [] { return ExportButton::inBackground(workbook); });
    button->click();
    ASSERT_TRUE(idle(button));
    // Only the prefix is checked; the full text is printed if it does not match.
    EXPECT_TRUE(barText().startsWith("Export impossible : Le dossier ")) << barText().toStdString();
    EXPECT_TRUE(QFileInfo(exports()).isFile());
    // The blocker is the only entry, so no partial workbook was written beside it.
    EXPECT_EQ(QDir(m_home.path() + "/Documents/Le Tavelune").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Exports"});
    // Pressable again, and a second press succeeds once the way is clear.
    host()->dismissCurrent();
    // With the blocker gone, the second press can create the folder and save.
    QFile::remove(exports());
    button->click();
    ASSERT_TRUE(idle(button));
    EXPECT_EQ(barText(), "Export enregistré dans " + QDir::toNativeSeparators("Le Tavelune/Exports"));
}

TEST_F(ExportButtonTest, NotEnabledCannotBePressedAndShowsItsIcon) {
    int builds = 0;
    auto* button = add("Eleves", [&] {
        ++builds;
        return ExportButton::inBackground(workbook);
    });
    // Turned off, the button ignores the mouse: the builder is never called and it never becomes
    // busy.
    button->setExportEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->icon().isNull());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(button->isBusy());
    button->setExportEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

// The screen goes away while the export runs: the file is still written, nothing is shown.
TEST_F(ExportButtonTest, AButtonRemovedMidwayStillWritesTheFileSilently) {
    Gate gate;
    auto* button = add("Presences", [&] {
        return ExportButton::inBackground([&] {
            gate.wait();
            return workbook();
        });
    });
    button->click();
    ASSERT_TRUE(button->isBusy());
    // Deleted while its gated work is pending; the work keeps running once the gate opens.
    delete button;
    gate.open();
    const QString file = exports() + "/Presences_" + QDate::currentDate().toString("yyyyMMdd") + ".xlsx";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).isFile(); }, tav::testing::kWaitMs));
    // A short pause lets any queued result handler run, so the empty bar text shows that none
    // posted a message.
    QTest::qWait(50);
    EXPECT_EQ(barText(), QString());
}

// Under the application theme: idle, not enabled and busy side by side, with the bar of a finished export.
// With TAV_GALLERY_DIR set, the picture is written there to be looked at.
TEST_F(ExportButtonTest, LooksUnderTheTheme) {
    // Style, palette and font are saved because AppTheme::apply changes application-wide state
    // that later tests would otherwise inherit.
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    AppTheme::apply(*qApp);

    Gate gate;
    auto* row = new QHBoxLayout;
    static_cast<QVBoxLayout*>(m_window->centralWidget()->layout())->addLayout(row);
    // An empty builder is enough for buttons that are never pressed.
    auto* idleButton = new ExportButton(QStringLiteral("Exporter les notes"), "Notes", {});
    auto* disabled = new ExportButton(QStringLiteral("Impayés"), "Impayes", {});
    disabled->setExportEnabled(false);
    auto* busy = new ExportButton(QStringLiteral("Journal"), "Paiements", [&] {
        return ExportButton::inBackground([&] {
            gate.wait();
            return workbook();
        });
    });
    auto* done = new ExportButton(QStringLiteral("Historique"), "Presences",
                                  [] { return ExportButton::inBackground(workbook); });
    for (auto* b : {idleButton, disabled, busy, done}) row->addWidget(b);
    row->addStretch();
    m_window->resize(760, 240);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    const QSize before = busy->size();
    // "done" is pressed and finished first, so its success bar appears in the picture while "busy"
    // stays held by the gate.
    done->click();
    ASSERT_TRUE(idle(done));
    busy->click();
    QTest::qWait(120);  // the circle turns a little
    EXPECT_EQ(busy->size(), before);

    QPixmap picture = m_window->grab();
    if (MessageBarHost* bars = host(); bars && bars->isVisible()) {
        QPainter painter(&picture);
        // The host's geometry is treated as screen coordinates, so subtracting the window's screen
        // origin places the bar at the right spot in the window grab.
        painter.drawPixmap(bars->geometry().topLeft() - m_window->mapToGlobal(QPoint(0, 0)), bars->grab());
    }
    // The picture is saved only when TAV_GALLERY_DIR is set; otherwise the test checks only size
    // and idleness.
    if (const QString dir = qEnvironmentVariable("TAV_GALLERY_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(QDir(dir).filePath("export_button.png")));
    }
    // Released before the theme is undone, so the busy export ends while the window still exists.
    gate.open();
    EXPECT_TRUE(idle(busy));

    // Puts back the stylesheet, style, palette and font taken at the start.
    qApp->setStyleSheet(QString());
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

}  // namespace
}  // namespace tav
