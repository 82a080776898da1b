/*
 * Drives PublicationDialog over the portal fixture, from gathering to result. open() builds the
 * dialog and records the answer its callback gives on closing, openGathered() waits for the
 * payload, and send() clicks Publier and waits for the result. Tests then read named widgets and
 * the loopback server's recorded requests, while the fixture's reply, setServer and setOnline
 * shape what the server answers and whether the machine is online. The cases cover the stepwise
 * gathering and its summary counts, empty marks and classes, the offline gate, success, each kind
 * of failure, cancelling mid-gathering and a failing database read.
 */
#include "presentation/screens/portal/portal_fixture.h"

#include "core/app_settings.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/screens/portal/publication_dialog.h"
#include "presentation/screens/portal/publication_gathering.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/messages/info_strip.h"
#include "support/waits.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace tav {
namespace {

using namespace std::chrono_literals;
using testing::httpAnswer;
using testing::ReceivedRequest;
using testing::settle;

// The message every failure ends on when no usable server answer arrives: an HTML page, text that
// is not JSON, a redirect, silence or a refused connection.
const QString kUnreachable = QStringLiteral("Serveur injoignable. Vérifiez votre connexion et réessayez plus tard.");

class PublicationDialogTest : public testing::PortalTest {
protected:
    // Unlike the base options, marks are seeded up to the second term, and attendance and payments
    // are not switched off.
    testing::SchoolSeedOptions seedOptions() const override {
        return {.classes = 2,
                .pupilsPerClass = 6,
                .marksUpToTerm = 2,
                .timetable = false,
                .expenses = false,
                .services = false};
    }

    PublicationDialog* open() {
        // Cleared so a test sees only the answer of the dialog it just opened.
        m_answer.reset();
        auto* dialog = new PublicationDialog(*container, window.centralWidget());
        // The callback stores the result the dialog closes with; m_dialog is a QPointer, so it
        // reads null once the dialog is deleted.
        dialog->openFor(&window, [this](const DialogResult& result) { m_answer = result; });
        m_dialog = dialog;
        return dialog;
    }
    PublicationDialog* openGathered() {
        PublicationDialog* dialog = open();
        // The payload exists only after the last gathering step; a timeout fails the test but
        // still returns the dialog.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->payload().has_value(); }, tav::testing::kWaitMs));
        settle();
        return dialog;
    }
    PublicationResult send(PublicationDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("publicationSend"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->result().has_value(); }, tav::testing::kWaitMs));
        settle();
        // On a timeout an empty PublicationResult comes back, so the caller's checks fail instead
        // of reading an empty optional.
        return dialog->result().value_or(PublicationResult{});
    }
    // Both helpers search the last dialog opened by object name; countValue first finds the line
    // for one kind of data, then the value label inside it.
    QString text(const char* name) { return m_dialog->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QLabel* countValue(const char* line) {
        return m_dialog->findChild<QWidget*>(QString::fromLatin1(line))->findChild<QLabel*>("countValue");
    }
    void close() {
        QTest::mouseClick(m_dialog->findChild<QPushButton*>("publicationClose"), Qt::LeftButton);
        settle();
    }

    std::vector<StudentModel> enrolled() {
        std::vector<StudentModel> pupils;
        // Only pupils with status inscrit, the ones the payload's eleves and soldes are compared
        // against.
        for (const StudentModel& p : container->read(studentRepositoryProvider).getAll(school.academicYear))
            if (p.status == StudentStatus::inscrit) pupils.push_back(p);
        return pupils;
    }

    QPointer<PublicationDialog> m_dialog;
    std::optional<DialogResult> m_answer;
};

TEST_F(PublicationDialogTest, GathersInStepsThatEachGiveTheWindowItsTurn) {
    const auto parents = container->read(parentRepositoryProvider).getAll();
    const QDateTime now = QDateTime::currentDateTime();
    // Three codes: one valid, one expired and one revoked. comptes later counts 2, so expired
    // codes are published and revoked ones are not.
    storeCode(parents[0].id, now.addDays(90));
    storeCode(parents[1].id, now.addDays(-2));  // expired: still published
    const AccessCode withdrawn = storeCode(parents[2].id, now.addDays(90));
    container->read(accessCodeRepositoryProvider).revoke(withdrawn.id);

    // A timer of the window's own: it ticks only when the gathering lets the event loop run.
    int turns = 0;
    QTimer ticker;
    // With an interval of zero the timer fires at each turn of the event loop, so turns counts how
    // often the loop ran during the gathering.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start();
    PublicationDialog* dialog = open();
    std::vector<std::pair<QString, int>> steps;
    QObject::connect(dialog->gathering(), &PublicationGathering::stepChanged,
                     [&](const QString& step) { steps.emplace_back(step, turns); });
    EXPECT_TRUE(dialog->isPreparing());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("publicationSend")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->payload().has_value(); }, tav::testing::kWaitMs));
    ticker.stop();

    const QStringList expected{"Élèves…", "Notes et bulletins…", "Absences…", "Situation financière…",
                               "Codes d'accès…"};
    ASSERT_EQ(steps.size(), size_t(expected.size()));
    // Each step's turn count must exceed the previous one, showing the loop ran between every pair
    // of steps.
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, expected[qsizetype(i)]);
        if (i > 0) {
            EXPECT_GT(steps[i].second, steps[i - 1].second) << "no turn before " << steps[i].first.toStdString();
        }
    }

    const PublicationPayload& payload = *dialog->payload();
    const auto pupils = enrolled();
    EXPECT_EQ(payload.eleves.size(), pupils.size());
    EXPECT_GT(payload.notes.size(), 0u);
    EXPECT_GT(payload.bulletins.size(), 0u);
    size_t absences = 0;
    // Expected absences are every attendance record of an enrolled pupil whose status is anything
    // other than present.
    for (const StudentModel& pupil : pupils)
        for (const AttendanceModel& record :
             container->read(attendanceRepositoryProvider).ofStudent(school.academicYear, pupil.id))
            absences += record.status != AttendanceStatus::present ? 1 : 0;
    EXPECT_EQ(payload.absences.size(), absences);
    EXPECT_EQ(payload.soldes.size(), pupils.size());
    EXPECT_EQ(payload.comptes.size(), 2u);
    EXPECT_FALSE(payload.affectations.empty());
    EXPECT_EQ(payload.eleves.front()["ref"], pupils.front().id.toStdString());  // the year's order

    // The summary: six counts, no last publication yet, "Publier" ready.
    settle();
    EXPECT_EQ(dialog->findChild<QStackedWidget*>("publicationViews")->currentWidget()->objectName(),
              "publicationSummary");
    EXPECT_FALSE(dialog->findChild<QLabel*>("lastPublication")->isVisible());
    EXPECT_EQ(countValue("count_eleves")->text(), QString::number(payload.eleves.size()));
    EXPECT_EQ(countValue("count_notes")->text(), QString::number(payload.notes.size()));
    EXPECT_EQ(countValue("count_bulletins")->text(), QString::number(payload.bulletins.size()));
    EXPECT_EQ(countValue("count_absences")->text(), QString::number(payload.absences.size()));
    EXPECT_EQ(countValue("count_soldes")->text(), QString::number(payload.soldes.size()));
    EXPECT_EQ(countValue("count_comptes")->text(), "2");
    // A non-zero count is drawn in ink; the next test shows zeros in the hint colour.
    EXPECT_EQ(countValue("count_comptes")->palette().color(QPalette::WindowText), theme::ink);
    EXPECT_EQ(dialog->findChild<InfoStrip*>("publicationInfo")->text(),
              "Cet envoi remplace la publication précédente. Aucune donnée de salaire ni de dépense n'est "
              "transmise.");
    EXPECT_FALSE(dialog->findChild<InfoStrip*>("offlineStrip")->isVisible());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("publicationSend")->isEnabled());
    EXPECT_TRUE(server->requests().empty());  // nothing leaves before "Publier"
}

TEST_F(PublicationDialogTest, NoMarksYetShowsGreyZerosAndTheLastPublicationReadsInDays) {
    container->read(databaseProvider)->customStatement(QStringLiteral("DELETE FROM grades_table"));
    // Thirty hours ago falls in the 24-to-47-hour span that reads hier.
    LastPublication::write(QDateTime::currentDateTime().addSecs(-30 * 3600));
    PublicationDialog* dialog = openGathered();
    EXPECT_EQ(text("lastPublication"), "Dernière publication : hier");
    for (const char* line : {"count_notes", "count_bulletins"}) {
        EXPECT_EQ(countValue(line)->text(), "0") << line;
        EXPECT_EQ(countValue(line)->palette().color(QPalette::WindowText), theme::hint) << line;
    }
    EXPECT_TRUE(dialog->findChild<QPushButton*>("publicationSend")->isEnabled());  // still possible
}

TEST_F(PublicationDialogTest, AClassWithoutPupilsStillSendsItsTeachersAndATermWithoutMarksNothing) {
    const QString teacher = school.teacherIds.front();
    const QDateTime now = QDateTime::currentDateTime();
    // An extra class with a main teacher and one subject but no pupils.
    container->read(classRepositoryProvider)
        .save(ClassModel{.id = "cls_vide",
                         .name = "Terminale Z",
                         .level = "Terminale",
                         .academicYear = school.academicYear,
                         .mainTeacher = teacher,
                         .createdAt = now});
    container->read(gradeRepositoryProvider)
        .saveSubject(SubjectModel{.id = "sub_vide",
                                  .name = "Philosophie",
                                  .code = "PHILO",
                                  .classId = "cls_vide",
                                  .coefficient = 2,
                                  .teacher = teacher,
                                  .createdAt = now});
    // Invalidated so the gathering rereads the class list with the new class in it.
    container->invalidate(classListProvider);
    PublicationDialog* dialog = openGathered();
    const PublicationPayload& payload = *dialog->payload();
    std::vector<nlohmann::ordered_json> ofEmptyClass;
    for (const auto& row : payload.affectations)
        if (row["classe"] == "Terminale Z") ofEmptyClass.push_back(row);
    // The empty class gives two rows: first the main teacher's row, flagged titulaire with a null
    // subject, then the subject row with its teacher.
    ASSERT_EQ(ofEmptyClass.size(), 2u);
    EXPECT_EQ(ofEmptyClass[0]["titulaire"], 1);
    EXPECT_TRUE(ofEmptyClass[0]["matiere"].is_null());
    EXPECT_EQ(ofEmptyClass[1]["matiere"], "Philosophie");
    EXPECT_EQ(ofEmptyClass[1]["enseignant_ref"], teacher.toStdString());
    // Marks go up to the second term: nothing of the third is sent.
    for (const auto& row : payload.bulletins) EXPECT_NE(row["trimestre"], 3);
    for (const auto& row : payload.notes) EXPECT_NE(row["trimestre"], 3);
}

TEST_F(PublicationDialogTest, PublierWaitsForTheConnection) {
    setOnline(false);
    PublicationDialog* dialog = openGathered();
    auto* publish = dialog->findChild<QPushButton*>("publicationSend");
    auto* offline = dialog->findChild<InfoStrip*>("offlineStrip");
    EXPECT_FALSE(publish->isEnabled());
    EXPECT_TRUE(offline->isVisible());
    EXPECT_EQ(offline->text(), "Aucune connexion Internet. Réessayez une fois l'ordinateur connecté.");
    const int height = dialog->card()->height();
    setOnline(true);
    EXPECT_TRUE(publish->isEnabled());
    EXPECT_FALSE(offline->isVisible());
    EXPECT_EQ(dialog->card()->height(), height);  // the box's going moves nothing
    setOnline(false);
    EXPECT_FALSE(publish->isEnabled());
    // A click on the disabled button must send nothing.
    QTest::mouseClick(publish, Qt::LeftButton);
    settle();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(PublicationDialogTest, ASuccessShowsTheServersCountsAndKeepsTheDate) {
    // Refuses with 403 when the signature fails; otherwise it answers with the numbers of pupils
    // and marks it received, which the dialog shows as its counts.
    reply = [](const ReceivedRequest& request) {
        if (!request.signatureMatches) return httpAnswer(403, "application/json", R"({"erreur":"Signature"})");
        const auto body = nlohmann::json::parse(request.body.toStdString());
        return httpAnswer(
            200, "application/json",
            QByteArray::fromStdString(
                nlohmann::json{{"eleves", body["eleves"].size()}, {"notes", body["notes"].size()}}.dump()));
    };
    PublicationDialog* dialog = openGathered();
    const PublicationPayload payload = *dialog->payload();
    QTest::mouseClick(dialog->findChild<QPushButton*>("publicationSend"), Qt::LeftButton);
    // While it sends: both buttons off, and the dialog stays.
    EXPECT_TRUE(dialog->isPublishing());
    EXPECT_TRUE(dialog->findChild<BusyButton*>("publicationSend")->isBusy());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("publicationCancel")->isEnabled());
    // Escape while sending must not close the dialog, so m_dialog still points to it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->result().has_value(); }, tav::testing::kWaitMs));
    settle();

    ASSERT_EQ(server->requests().size(), 1u);
    const ReceivedRequest& request = server->requests()[0];
    EXPECT_EQ(request.path, "/publier.php");
    EXPECT_TRUE(request.signatureMatches);
    const auto body = nlohmann::json::parse(request.body.toStdString());
    // par is the signed-in user's name and annee the seeded school year.
    EXPECT_EQ(body["par"], container->read(currentUserNameProvider)->toStdString());
    EXPECT_EQ(body["annee"], school.academicYear.toStdString());
    EXPECT_EQ(body["eleves"].size(), payload.eleves.size());

    EXPECT_TRUE(dialog->result()->success);
    EXPECT_EQ(text("resultTitle"), "Publication réussie");
    EXPECT_EQ(text("resultMessage"), "Publication réussie");
    EXPECT_EQ(text("resultCounts"),
              QStringLiteral("%1 élèves et %2 moyennes publiés").arg(payload.eleves.size()).arg(payload.notes.size()));
    EXPECT_EQ(text("resultPortal"), "Parents et enseignants peuvent se connecter sur " +
                                        QString::fromLatin1(settings::kPortalAddress) + " avec leur code.");
    const std::optional<QDateTime> stored = LastPublication::read();
    ASSERT_TRUE(stored);
    // The stored date of the last publication must be within ten seconds of now.
    EXPECT_LE(std::abs(stored->secsTo(QDateTime::currentDateTime())), 10);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("publicationSend")->isVisible());
    close();
    ASSERT_TRUE(m_answer);
    // A true answer on closing means the data was published.
    EXPECT_EQ(m_answer->valueAs<bool>(), true);
}

TEST_F(PublicationDialogTest, EveryFailureIsShownAndNothingIsMarkedPublished) {
    const QDateTime before(QDate(2026, 1, 15), QTime(10, 30));
    const struct {
        const char* what;
        QByteArray reply;
        QString message;
    } cases[] = {
        {"403 with its reason", httpAnswer(403, "application/json", R"({"erreur":"Année scolaire inconnue"})"),
         "Année scolaire inconnue"},
        {"500", httpAnswer(500, "application/json", "{}"), "Le serveur a refusé la publication"},
        {"HTML page", httpAnswer(200, "text/html", "<html><body>Maintenance</body></html>"), kUnreachable},
        {"not JSON", httpAnswer(200, "application/json", "publié"), kUnreachable},
        {"redirect", httpAnswer(302, "text/html", "", "Location: https://ailleurs.example/\r\n"), kUnreachable},
        {"silence", QByteArray(), kUnreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset at each pass, so any write by a failed send would show up as a changed date.
        LastPublication::write(before);
        // Captures the case by reference; it is replaced at the next pass, before any further
        // request.
        reply = [&c](const ReceivedRequest&) { return c.reply; };
        // For silence the server never answers, so the time limit drops to 300 ms and that case
        // ends quickly; the others keep 5 s.
        setServer(server->origin(), c.reply.isEmpty() ? 300ms : 5s);
        PublicationDialog* dialog = openGathered();
        const PublicationResult result = send(dialog);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(text("resultTitle"), "Publication impossible");
        EXPECT_EQ(text("resultMessage"), c.message);
        // The result box with the server's counts stays hidden on failure.
        EXPECT_FALSE(m_dialog->findChild<QWidget*>("resultBox")->isVisible());
        EXPECT_EQ(LastPublication::read(), before);
        close();
        ASSERT_TRUE(m_answer);
        EXPECT_EQ(m_answer->valueAs<bool>(), false);
    }

    // Nobody answers at that address.
    quint16 port = 0;
    {
        // Listening reserves a free local port, and leaving the block closes it, so a connection
        // to that port is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    setServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const PublicationResult refused = send(openGathered());
    EXPECT_EQ(refused.message, kUnreachable);
    EXPECT_EQ(LastPublication::read(), before);
}

TEST_F(PublicationDialogTest, ClosingWhileGatheringAbandonsTheRest) {
    PublicationDialog* dialog = open();
    auto* gathering = dialog->gathering();
    QPointer<PublicationGathering> alive(gathering);
    // Waits until a first step has started, so the cancel lands in the middle of the gathering.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gathering->stepText().isEmpty(); }, tav::testing::kWaitMs));
    QTest::mouseClick(dialog->findChild<QPushButton*>("publicationCancel"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(m_answer);
    EXPECT_EQ(m_answer->valueAs<bool>(), false);
    // Cancelling deletes both the dialog and its gathering object.
    EXPECT_FALSE(m_dialog);
    EXPECT_FALSE(alive);
    // Gives any leftover gathering work time to run; even so, no request may go out.
    QTest::qWait(50);
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(PublicationDialogTest, AFailedReadStopsTheGatheringWithItsError) {
    // Dropping the attendance table makes the absences step fail its read.
    container->read(databaseProvider)->customStatement(QStringLiteral("DROP TABLE attendance_table"));
    PublicationDialog* dialog = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->findChild<QLabel*>("publicationError")->isVisible(); },
                                tav::testing::kWaitMs));
    EXPECT_TRUE(text("publicationError").startsWith("Erreur : ")) << text("publicationError").toStdString();
    // The dialog stays on its preparing view with Publier off, and Cancel still closes it.
    EXPECT_TRUE(dialog->isPreparing());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("publicationSend")->isEnabled());
    QTest::mouseClick(dialog->findChild<QPushButton*>("publicationCancel"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(m_dialog);
}

}  // namespace
}  // namespace tav
