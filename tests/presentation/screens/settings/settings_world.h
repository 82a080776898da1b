#pragma once

// A small seeded school in a temporary Documents folder, a state container over it whose file dialogs
// answer what the test scripts, and a shown window to put the settings screen (or the whole application)
// in.
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/file_dialog_providers.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/settings/settings_screen.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/inputs/tab_row.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/school_seed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

class SettingsTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        {
            AppDatabase db(m_database.path());
            db.customStatement(QStringLiteral("PRAGMA synchronous = OFF;"));
            m_school = seedSchool(db, {.classes = 2,
                                       .pupilsPerClass = 3,
                                       .subjects = false,
                                       .marks = false,
                                       .attendance = false,
                                       .timetable = false,
                                       .payments = false,
                                       .expenses = false,
                                       .services = false});
            db.close();
        }
        container = containerOver(m_database.path());
        container->overrideWith(fileDialogsProvider, [this](state::Ref&) {
            return FileDialogs{
                .openFile =
                    [this](QWidget*, const QString& title, const QString& filter) {
                        dialogTitles << title;
                        dialogFilters << filter;
                        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
                    },
                .saveFile =
                    [this](QWidget*, const QString& title, const QString& suggested) {
                        dialogTitles << title;
                        suggestions << suggested;
                        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
                    },
            };
        });
        window.resize(1366, 768);
    }

    void TearDown() override {
        // Deleting one dialog may delete others (its own children): each is looked at through a guard.
        QList<QPointer<ModalDialog>> dialogs;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ModalDialog*>(top)) dialogs.append(dialog);
        for (const QPointer<ModalDialog>& dialog : dialogs) delete dialog.data();
        window.close();
        settle();
        ThemedTest::TearDown();
    }

    // Signs in with the seeded account of that user name (PIN "1234"), as the sign-in screen does.
    UserModel signIn(const QString& username) {
        const auto user = container->read(userRepositoryProvider).authenticate(username, QStringLiteral("1234"));
        EXPECT_TRUE(user.has_value()) << username.toStdString();
        container->notifier(currentUserProvider).signIn(*user);
        return *user;
    }

    // The settings screen, shown in the window, on the given tab.
    SettingsScreen* openSettings(int tab = 0) {
        screen = new SettingsScreen(*container);
        window.setCentralWidget(screen);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (tab > 0) QTest::mouseClick(screen->tabs()->tab(tab), Qt::LeftButton);
        settle();
        return screen;
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The modal dialog of that type now shown, if any.
    template <class D>
    static D* shownDialog() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<D*>(top); dialog && dialog->isVisible() && !dialog->isFinished())
                return dialog;
        return nullptr;
    }

    template <class D>
    static D* waitForDialog() {
        D* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = shownDialog<D>()) != nullptr; }, tav::testing::kWaitMs));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // How a dialog ended, once it has (it deletes itself soon after, so tests look here rather than at it).
    using Ending = std::shared_ptr<std::optional<DialogResult>>;
    static Ending endingOf(ModalDialog* dialog) {
        auto ending = std::make_shared<std::optional<DialogResult>>();
        if (dialog)
            QObject::connect(dialog, &ModalDialog::closedWith,
                             [ending](const DialogResult& result) { *ending = result; });
        return ending;
    }

    static void click(QWidget* parent, const char* name) {
        auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    QString bar() { return messageBarText(&window); }
    void closeBars() {
        if (MessageBarHost* host = MessageBarHost::find(&window))
            while (!host->currentText().isEmpty()) host->dismissCurrent();
    }

    void snap(const QString& name) { snapshot(&window, QStringLiteral("settings_") + name); }

    // A fresh look at the stored accounts, through a connection of the test's own.
    std::vector<UserModel> storedUsers() { return m_database.users(); }
    std::optional<SchoolConfigModel> storedConfig() { return m_database.config(); }
    QString documents() const { return m_database.folder(); }
    QString databasePath() const { return m_database.path(); }

    TempDatabase m_database;
    SeededSchool m_school;
    std::unique_ptr<state::Container> container;
    QMainWindow window;
    SettingsScreen* screen = nullptr;

    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList dialogTitles;
    QStringList dialogFilters;
    QStringList suggestions;
};

}  // namespace tav::testing
