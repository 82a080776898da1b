/*
 * Builds the shared world for the portal screen and dialog tests. SetUp points HOME and the
 * settings store at a temporary home and seeds a school into a temporary database through a
 * connection of its own. It then opens a state container over that file with two overrides: a fake
 * network for connectivity, and a publication server aimed at a loopback HTTP server. Tests steer
 * the network with setOnline, the server's answer with reply, and its address with setServer. They
 * reach the access codes screen through screen(), which the row, cell and click helpers all go
 * through.
 */
#pragma once

// A small school in a temporary database for the portal tests, the director signed in, a network the
// test switches on and off, a publication server on this computer that answers what the test says, and a
// home of its own (the printed sheets, and the preferences where the last publication is kept).
#include "data/models/qt_printers.h"
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/publication_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/portal/access_codes_screen.h"
#include "presentation/screens/portal/holder_table.h"
#include "presentation/screens/portal/last_publication.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_cell_delegate.h"
#include "presentation/widgets/lists/table_roles.h"
#include "support/home.h"
#include "support/loopback_http_server.h"
#include "support/school_seed.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tav::testing {

// The loopback server checks request signatures with this key and the publication server settings
// sign with it, so the two agree and signatureMatches can hold.
inline const QByteArray kPortalKey("clef-des-tests-du-portail");

class PortalTest : public ::testing::Test {
protected:
    // What the school holds; the dialog's tests want marks, absences and payments.
    virtual SchoolSeedOptions seedOptions() const {
        // SetUp reads these once, before the container opens, so an override decides everything
        // the test database holds.
        return {.classes = 2,
                .pupilsPerClass = 6,
                .marks = false,
                .attendance = false,
                .timetable = false,
                .payments = false,
                .expenses = false,
                .services = false};
    }

    void SetUp() override {
        // Saved so TearDown can put HOME back afterwards.
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        m_oldOrganisation = QCoreApplication::organizationName();
        m_oldApplication = QCoreApplication::applicationName();
        // Fixed names, with the native user-scope settings path moved under the temporary home,
        // send the QSettings() calls of the tests and of the code under test to a file below that
        // home.
        QCoreApplication::setOrganizationName(QStringLiteral("Quenrod"));
        QCoreApplication::setApplicationName(QStringLiteral("orbanel"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral(".config")));
        // Clears any last publication left by an earlier test, so a dialog starts with none.
        QSettings().remove(LastPublication::kKey);
        {
            // The seeding connection is closed at the end of this block, before the container
            // opens the same file; the users are read here so signIn can pick one by name later.
            AppDatabase db(m_database.path());
            school = seedSchool(db, seedOptions());
            m_users = UserRepository(db).getAll();
            db.close();
        }
        container = containerOver(m_database.path());
        // The fake network starts online and answers lookups at once, so a test is offline only
        // after setOnline(false).
        network->setUpAtStart(true);
        network->answerLookupsAtOnce(true);
        // The lambda captures the shared network by value, keeping it alive for as long as the
        // container may build the service.
        container->overrideWith(connectivityServiceProvider, [network = network](state::Ref& ref) {
            return startConnectivity(ref, network->makeService());
        });
        // The handler reads reply at each request, so a test can set or swap it after SetUp; left
        // empty, every request gets a 200 with an empty JSON object.
        server = std::make_unique<LoopbackServer>(kPortalKey, [this](const ReceivedRequest& request) {
            return reply ? reply(request) : httpAnswer(200, "application/json", "{}");
        });
        // Behind a shared pointer because the provider returns a copy of *target each time it is
        // built; setServer edits this object and invalidates the provider so the next copy carries
        // the new address and time limit.
        m_server = std::make_shared<PublicationServer>(PublicationServer{
            .origin = server->origin(), .signingKey = kPortalKey, .timeout = std::chrono::seconds(5)});
        container->overrideWith(publicationServerProvider, [target = m_server](state::Ref&) { return *target; });
        signIn(QStringLiteral("directeur"));
        window.setCentralWidget(new QWidget);
        window.resize(1366, 768);
        window.show();
    }

    void TearDown() override {
        // The screen holds the container by reference, so it is deleted before the container is
        // reset.
        delete m_screen;
        container.reset();
        QSettings().remove(LastPublication::kKey);
        QCoreApplication::setOrganizationName(m_oldOrganisation);
        QCoreApplication::setApplicationName(m_oldApplication);
        tav::testing::setHome(m_oldHome);
    }

    void signIn(const QString& username) {
        // Signs in every user with that username; with no match the current user stays as it was.
        for (const UserModel& user : m_users)
            if (user.username == username) container->notifier(currentUserProvider).signIn(user);
    }

    // Where the publication goes from now on (an address, a time limit).
    void setServer(const QString& origin, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        m_server->origin = origin;
        m_server->timeout = timeout;
        container->invalidate(publicationServerProvider);
    }

    void setOnline(bool online) {
        container->read(canSyncProvider);  // the network service starts with its first reader
        network->link().change(online);
        // Lets the screen react to the change before the test checks it.
        settle();
    }

    AccessCodesScreen& screen() {
        // Built on first use only, so a test can arrange data or overrides before the screen first
        // reads them; later calls return the same screen until TearDown deletes it.
        if (!m_screen) {
            m_screen = new AccessCodesScreen(*container, window.centralWidget());
            m_screen->resize(1126, 768);
            m_screen->show();
            settle();
        }
        return *m_screen;
    }
    template <class T = QWidget>
    T* child(const char* name) {
        // Looks the widget up by objectName anywhere under the screen; a missing name or a wrong T
        // gives null.
        return screen().findChild<T*>(QString::fromLatin1(name));
    }

    RecordTable<PortalHolder>& rows() { return *screen().table(); }
    int rowOf(const QString& holderId) { return rows().rowOfKey(holderId); }
    // rowOfKey finds the row by holder id; cell then reads one role of that row and column from
    // the model.
    QVariant cell(const QString& holderId, HolderColumn column, int role) {
        return rows().index(rowOf(holderId), int(column)).data(role);
    }
    std::optional<table::ButtonCell> button(const QString& holderId, HolderColumn column) {
        const QVariant value = cell(holderId, column, table::ButtonRole);
        // A cell that draws no button yields a value that cannot convert, so the result is nullopt
        // rather than an empty ButtonCell.
        if (!value.canConvert<table::ButtonCell>()) return std::nullopt;
        return value.value<table::ButtonCell>();
    }
    // Clicks the button of a holder's cell where the table draws it.
    void click(const QString& holderId, HolderColumn column) {
        DataTableView* view = screen().tableView();
        const QModelIndex index = rows().index(rowOf(holderId), int(column));
        // These ASSERTs end only this helper on failure; the calling test carries on.
        ASSERT_TRUE(index.isValid()) << holderId.toStdString();
        // Scrolling first gives the cell a real visual rectangle even when its row starts out of
        // view.
        view->scrollTo(index);
        settle();
        auto* delegate = qobject_cast<TableCellDelegate*>(view->itemDelegate());
        const QRect box = delegate->buttonRect(view->visualRect(index), index);
        ASSERT_FALSE(box.isEmpty()) << "no button in column " << int(column);
        // Clicking the centre of the rectangle the delegate paints the button in sends the press
        // through the view's own mouse handling.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        settle();
    }

    std::optional<AccessCode> codeOf(const QString& holderId) {
        return container->read(accessCodeRepositoryProvider).forTarget(school.academicYear, holderId);
    }
    AccessCode storeCode(const QString& holderId, const QDateTime& expiresAt, PortalRole role = PortalRole::parent) {
        // Static, so ids stay unique across every test of the run; createdAt is offset by counter
        // seconds, so each later stored code is strictly newer than the one before.
        static int counter = 0;
        AccessCode code{.id = QStringLiteral("acc_test_%1").arg(++counter),
                        .code = AccessCode::generate(role),
                        .role = role,
                        .targetId = holderId,
                        .academicYear = school.academicYear,
                        .createdAt = QDateTime::currentDateTime().addSecs(counter),
                        .expiresAt = expiresAt};
        container->read(accessCodeRepositoryProvider).save(code);
        // Both the unfiltered list and this role's list are invalidated, so a screen already shown
        // rereads them with the new code.
        container->invalidate(accessCodeListProvider(std::nullopt));
        container->invalidate(accessCodeListProvider(role));
        return code;
    }

    // The documents folder under the temporary home, where the printed sheets go.
    QString documents() const { return m_home.filePath(QStringLiteral("Documents/Le Tavelune")); }

    std::unique_ptr<state::Container> container;
    // Shared with the connectivity override's lambda.
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::unique_ptr<LoopbackServer> server;
    // Builds the loopback server's answer to each request; empty means the default 200 with "{}".
    std::function<QByteArray(const ReceivedRequest&)> reply;
    SeededSchool school;
    QMainWindow window;

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QString m_oldOrganisation;
    QString m_oldApplication;
    TempDatabase m_database;
    std::vector<UserModel> m_users;
    std::shared_ptr<PublicationServer> m_server;
    AccessCodesScreen* m_screen = nullptr;
};

}  // namespace tav::testing
