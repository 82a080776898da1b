// The start with a restore left midway by a power cut: the window shows what is being done while the restore is
// settled on a worker, then the application starts; a journal that cannot be acted on is told on the first screen,
// with its name and its folder.
#include "presentation/screens/startup/cut_off_restores.h"

#include "core/extensions/number_formatting.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/startup/resume_page.h"
#include "presentation/screens/startup/startup_router.h"
#include "presentation/widgets/messages/message_bar.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/home.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace tav {
namespace {

using testing::containerOver;
using testing::sampleUser;
using testing::settle;
using testing::TempDatabase;

// Both the scratch names and the journal's "owner" field are built from this one value, so the
// journal written below names files that match its own owner.
constexpr char kOwner[] = "aaaaaaaaaaaa";

// Makes the parent folders first, so a file can land in a Documents folder that does not exist
// yet; a failed open ends this helper early through ASSERT_TRUE.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The n-th scratch name of the owner, the number padded with zeros to 12 digits: scratch(7) gives
// ".letavelune-" + kOwner + "-000000000007.tmp".
QString scratch(int n) {
    return QStringLiteral(".letavelune-%1-%2.tmp").arg(QLatin1String(kOwner)).arg(n, 12, 10, QLatin1Char('0'));
}

// A Documents folder of its own, in the place of the user's.
class CutOffStart : public ::testing::Test {
protected:
    // Points HOME at the temporary folder, so the Documents folder the start looks in is
    // documents() below; TearDown puts the saved value back.
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
    }
    void TearDown() override { tav::testing::setHome(m_oldHome); }

    QString documents(const QString& name = {}) const { return QDir(m_home.filePath("Documents")).filePath(name); }
    QString journal() const { return documents(QStringLiteral(".letavelune-%1.journal").arg(QLatin1String(kOwner))); }

    // Starts as the program does, and waits for the application's start.
    std::optional<QString> start(QMainWindow& window, const std::function<void()>& whileSettling = {}) {
        // The outer optional tells "not started yet" apart from "started with no notice", which
        // the inner optional carries.
        std::optional<std::optional<QString>> started;
        settleCutOffRestoresThenStart(window, [&started](const std::optional<QString>& notice) { started = notice; });
        // Runs after the call returns but before the wait, so it sees the window while the restore
        // is still being settled.
        if (whileSettling) whileSettling();
        EXPECT_TRUE(QTest::qWaitFor([&started] { return started.has_value(); }, testing::kWaitMs));
        // If the wait timed out the EXPECT above has already failed, and this reports no notice.
        return started.value_or(std::nullopt);
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

// Each of the 300 picture entries names a staged scratch file, an empty "file" and a null "aside";
// the "database" entry names scratch(0).
TEST_F(CutOffStart, ARestoreCutOffIsSettledWhileTheWindowSaysSo) {
    // A restore of 300 pictures cut off before any moved: the start undoes it, taking its files away.
    put(documents("letavelune.db"), "la base d'avant");
    put(documents(scratch(0)), "la base de la sauvegarde");
    QJsonArray pictures;
    for (int i = 1; i <= 300; ++i) {
        put(documents(scratch(i)), "une image");
        pictures.append(QJsonObject{{"name", QStringLiteral("photo_%1.png").arg(i)},
                                    {"staged", scratch(i)},
                                    {"file", ""},
                                    {"aside", QJsonValue()}});
    }
    put(journal(), QJsonDocument(QJsonObject{{"owner", QLatin1String(kOwner)},
                                             {"database", scratch(0)},
                                             {"safetyCopy", "avant_restauration_1700000000000.db"},
                                             {"pictures", pictures},
                                             {"sideFiles", QJsonArray()}})
                       .toJson());

    QMainWindow window;
    const std::optional<QString> notice = start(window, [&window] {
        // Shown at once, before the database is opened.
        auto* page = qobject_cast<ResumePage*>(window.centralWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("resumeTitle"))->text(),
                  QString::fromUtf8("Reprise d'une restauration interrompue…"));
    });
    EXPECT_FALSE(notice);
    // The journal goes before the start callback runs, while the scratch files may still be there:
    // hence the separate wait below.
    EXPECT_FALSE(QFile::exists(journal()));
    // The restore's files go with the clean-up that follows, on a worker.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QDir(documents()).entryList(QDir::Files | QDir::Hidden) == QStringList{"letavelune.db"}; },
        testing::kWaitMs));
}

TEST_F(CutOffStart, WithoutAJournalTheApplicationStartsAtOnce) {
    put(documents("letavelune.db"), "la base");
    QMainWindow window;
    bool started = false;
    settleCutOffRestoresThenStart(window, [&started](const std::optional<QString>& notice) {
        EXPECT_FALSE(notice);
        started = true;
    });
    // No wait: with no journal the callback must have run before the call returned.
    EXPECT_TRUE(started);
    EXPECT_EQ(qobject_cast<ResumePage*>(window.centralWidget()), nullptr);
}

TEST_F(CutOffStart, AJournalThatCannotBeReadIsToldOnceOnTheFirstScreen) {
    // Cut-off JSON, so the journal cannot be parsed.
    put(journal(), "{\"owner\": \"aaaa");
    QMainWindow window;
    const std::optional<QString> notice = start(window);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->startsWith(QString::fromUtf8("Une restauration interrompue n'a pas pu être reprise : son "
                                                     "journal %1, dans le dossier %2, est illisible.")
                                       .arg(QFileInfo(journal()).fileName(), QDir::toNativeSeparators(documents()))))
        << notice->toStdString();
    // An unreadable journal is left in place, not deleted.
    EXPECT_TRUE(QFile::exists(journal()));

    // The first screen, the sign-in, says it with the folder's action.
    TempDatabase file;
    // A config and an active user, so the router leaves Loading for the sign-in screen rather than
    // the setup wizard.
    file.saveConfig();
    file.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    auto container = containerOver(file.path());
    auto* router = new StartupRouter(*container);
    window.setCentralWidget(router);
    window.resize(1280, 720);
    window.show();
    // Given before the router has chosen its screen; the checks below show it lands on the sign-in
    // screen.
    tellOnFirstScreen(*router, *notice);
    ASSERT_TRUE(QTest::qWaitFor([router] { return router->target() != StartupTarget::Loading; }, testing::kWaitMs));
    settle();
    ASSERT_NE(qobject_cast<LoginScreen*>(router->currentScreen()), nullptr);
    MessageBarHost* host = MessageBarHost::find(router);
    ASSERT_TRUE(host && host->currentBar());
    EXPECT_EQ(host->currentBar()->findChild<QLabel*>(QStringLiteral("messageBarText"))->text(), *notice);
    ASSERT_TRUE(host->currentBar()->hasAction());
    EXPECT_EQ(host->currentBar()->actionButton()->text(), QStringLiteral("Ouvrir le dossier"));
    // Nothing waits behind the shown bar: the notice was shown once.
    EXPECT_EQ(host->queuedCount(), 0);
    // The router was built over *container, so it is deleted before the container goes.
    delete router;
    container.reset();
}

TEST(ResumePage, CountsThePicturesSettled) {
    // No pictures means no count text; one picture takes the singular "image", more the plural,
    // and the numbers use the app's number formatting.
    EXPECT_EQ(ResumePage::countText(0, 0), QString());
    EXPECT_EQ(ResumePage::countText(1, 20000),
              QStringLiteral("1 image sur ") + NumberFormatting::toFormattedString(20000));
    EXPECT_EQ(ResumePage::countText(10000, 20000), NumberFormatting::toFormattedString(10000) +
                                                       QStringLiteral(" images sur ") +
                                                       NumberFormatting::toFormattedString(20000));
}

}  // namespace
}  // namespace tav
