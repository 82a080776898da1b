/*
 * Tests the admin dashboard: the day-text helper, the figure cards for each role, the six-month
 * receipts and expenses chart, the three recent-item lists, today's absences card and the school
 * header. DashboardTest builds on ScreenTest, whose school fixture writes classes, pupils,
 * teachers, payments, expenses and settings into the database. open(...) picks the signed-in role,
 * or nobody, and sometimes a moment, before screen() shows a new DashboardScreen over the
 * container. Within one test, the central widget is cleared and the event loop settled between
 * views, so each new screen reads the data again. Widgets are found by object name, so renaming
 * one in the screens breaks these checks.
 */
#include "presentation/screens/admin/dashboard_screen.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/admin/absences_card.h"
#include "presentation/screens/admin/dashboard_header.h"
#include "presentation/screens/admin/day_text.h"
#include "presentation/screens/admin/recent_cards.h"
#include "presentation/screens/admin/trend_card.h"
#include "presentation/support/screen_fixture.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/charts/bar_chart.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

namespace tav {
namespace {

using testing::at;
using testing::kYear;
using testing::settle;

// Days are counted between calendar dates, not 24-hour spans. For example, 23:59:59 on 28 February
// already reads "hier" on 1 March. From 2 to 6 days back the text is "il y a N jours". Seven days
// back (22 February seen from 1 March, or 25 December seen from 1 January) and any later date (2
// March) fall back to dd/MM. The year boundary counts the same way: 31 December is "hier" on 1
// January.
TEST(DashboardDayText, CountsCalendarDaysAroundMidnightAndAcrossAMonth) {
    struct Case {
        QDateTime when;
        QDate today;
        const char* text;
    };
    const std::vector<Case> cases{
        {at(2026, 3, 1, 0, 0), QDate(2026, 3, 1), "aujourd'hui"},
        {QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)), QDate(2026, 3, 1), "aujourd'hui"},
        {QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), QDate(2026, 3, 1), "hier"},
        {at(2026, 2, 27, 0, 0), QDate(2026, 3, 1), "il y a 2 jours"},
        {at(2026, 2, 23, 8), QDate(2026, 3, 1), "il y a 6 jours"},
        {at(2026, 2, 22, 23, 59), QDate(2026, 3, 1), "22/02"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), QDate(2026, 1, 1), "hier"},
        {at(2025, 12, 25), QDate(2026, 1, 1), "25/12"},
        {at(2026, 3, 2, 9), QDate(2026, 3, 1), "02/03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayText(c.when, c.today), QString::fromUtf8(c.text)) << c.when.toString().toStdString();
}

class DashboardTest : public testing::ScreenTest {
protected:
    // Each call builds a new screen, so it reads the current data rather than reusing an earlier
    // screen.
    DashboardScreen* screen() { return show(new DashboardScreen(*container)); }
    QStringList cardLabels() const {
        QStringList labels;
        // isVisibleTo(parent) ignores whether the window itself is shown, so only cards the screen
        // hid for this role are left out.
        for (StatCard* card : find<CardGrid>(QStringLiteral("figureGrid"))->findChildren<StatCard*>())
            if (card->isVisibleTo(card->parentWidget())) labels << card->label();
        return labels;
    }
    // part picks the row field by the object name used for it: recentTitle, recentSubtitle, and
    // anything else gives trailing.
    QStringList rowTexts(const char* card, const char* part) const {
        QStringList texts;
        const QString which = QString::fromLatin1(part);
        for (const RecentCard::Row& row : find<RecentCard>(QString::fromLatin1(card))->rows())
            texts << (which == QLatin1String("recentTitle")      ? row.title
                      : which == QLatin1String("recentSubtitle") ? row.subtitle
                                                                 : row.trailing);
        return texts;
    }
    void spendSalary(const QString& payee, qint64 month, const QDateTime& paidAt) {
        // The fixture saves a 100000 salary expense; payee and month are then filled in and the
        // same record is saved again.
        ExpenseModel e = school.spend(ExpenseCategory::salaire, 100000, paidAt);
        e.payee = payee;
        e.month = month;
        ExpenseRepository(school.db()).save(e);
    }
};

TEST_F(DashboardTest, MoneyCardsOnlyForTheDirectorAndTheAccountant) {
    school.addClass(QStringLiteral("cls_a"), QStringLiteral("CM2 A"));
    school.addPupil(QStringLiteral("elv_1"), QStringLiteral("cls_a"), std::nullopt, Gender::f);
    school.addPupil(QStringLiteral("elv_2"), QStringLiteral("cls_a"));
    // The third pupil has status parti: it is left out of the enrolled count (2) but still counted
    // among the boys, as is elv_2, added without a gender.
    school.addPupil(QStringLiteral("elv_3"), QStringLiteral("cls_a"), std::nullopt, Gender::m, kYear,
                    StudentStatus::parti);
    school.addTeacher(QStringLiteral("ens_1"), std::nullopt, ContractType::permanent, 175000);
    // The payroll card below reads 175 000, so the vacataire's 3000 is not in it.
    school.addTeacher(QStringLiteral("ens_2"), std::nullopt, ContractType::vacataire, 3000);
    // Only this payment shows as the month's receipts (1 234 500 F); the February one is left out.
    school.pay(QStringLiteral("elv_1"), PaymentType::mensualite, 1234500, at(2026, 3, 2, 9), 3);
    school.pay(QStringLiteral("elv_1"), PaymentType::mensualite, 15000, at(2026, 2, 2, 9), 2);

    const QStringList counting{"Élèves inscrits", "Classes", "Garçons", "Filles"};
    for (const auto role : {UserRole::directeur, UserRole::comptable}) {
        open(role);
        screen();
        const QStringList money = counting + QStringList{"Recettes du mois", "Masse salariale"};
        EXPECT_EQ(cardLabels(), money);
        EXPECT_EQ(find<StatCard>(QStringLiteral("enrolledCard"))->value(), QStringLiteral("2"));
        EXPECT_EQ(find<StatCard>(QStringLiteral("boysCard"))->value(), QStringLiteral("2")) << "of every status";
        EXPECT_EQ(find<StatCard>(QStringLiteral("girlsCard"))->value(), QStringLiteral("1"));
        EXPECT_EQ(find<StatCard>(QStringLiteral("classesCard"))->value(), QStringLiteral("1"));
        EXPECT_EQ(find<StatCard>(QStringLiteral("revenueCard"))->value(), QStringLiteral("1 234 500 F"));
        EXPECT_EQ(find<StatCard>(QStringLiteral("revenueCard"))->background(), theme::primarySoft);
        EXPECT_EQ(find<StatCard>(QStringLiteral("payrollCard"))->value(), QStringLiteral("175 000 F"));
        EXPECT_EQ(find<StatCard>(QStringLiteral("payrollCard"))->accent(), theme::warning);
        EXPECT_NE(find(QStringLiteral("trendCard")), nullptr);
        EXPECT_NE(find(QStringLiteral("recentPayments")), nullptr);
        EXPECT_NE(find(QStringLiteral("recentSalaries")), nullptr);
        // The previous screen is dropped before the next role is opened, so the next checks do not
        // meet its widgets.
        window().setCentralWidget(nullptr);
        settle();
    }
    for (const auto role :
         {std::optional(UserRole::secretaire), std::optional(UserRole::enseignant), std::optional<UserRole>()}) {
        open(role);
        screen();
        EXPECT_EQ(cardLabels(), counting);
        EXPECT_EQ(find(QStringLiteral("revenueCard")), nullptr);
        EXPECT_EQ(find(QStringLiteral("trendCard")), nullptr);
        EXPECT_EQ(find(QStringLiteral("recentPayments")), nullptr);
        EXPECT_EQ(find(QStringLiteral("recentSalaries")), nullptr);
        EXPECT_NE(find(QStringLiteral("recentEnrolments")), nullptr);
        window().setCentralWidget(nullptr);
        settle();
    }

    // Signing in as the director while the page is shown brings the money view.
    open(UserRole::secretaire);
    DashboardScreen* s = screen();
    container->notifier(currentUserProvider).signIn(testing::userOfRole(UserRole::directeur));
    settle();
    EXPECT_TRUE(s->moneyView());
    // The same screen switches to the money view without being rebuilt, showing all six cards.
    EXPECT_EQ(cardLabels().size(), 6);
}

// The tallest bar, 120 px, belongs to the largest value across both series and all months (1 200
// 000); the others scale from it, so the 600 000 rent gives 60 px. The 1 F receipt would scale to
// almost nothing and is held at the 3 px minimum.
TEST_F(DashboardTest, BarsFollowTheLargestValueBetweenThreeAndOneHundredTwentyPixels) {
    school.pay(QStringLiteral("elv_1"), PaymentType::mensualite, 1200000, at(2026, 1, 10, 9));
    school.pay(QStringLiteral("elv_1"), PaymentType::autre, 1, at(2026, 2, 10, 9));
    school.spend(ExpenseCategory::loyer, 600000, at(2025, 12, 5, 9));
    open(UserRole::comptable, at(2026, 3, 16, 10));
    screen();
    auto* chart = find<BarChart>(QStringLiteral("trendChart"));
    ASSERT_NE(chart, nullptr);
    QStringList labels;
    for (const BarChart::Group& g : chart->groups()) labels << g.label;
    EXPECT_EQ(labels, (QStringList{"oct", "nov", "déc", "jan", "fév", "mar"}));
    // Receipts are series 0, expenses series 1; months from October (0) to March (5).
    EXPECT_EQ(chart->barRect(3, 0).height(), 120);
    EXPECT_EQ(chart->barColour(3, 0), theme::primary);
    EXPECT_EQ(chart->barRect(4, 0).height(), 3) << "a tiny amount stays visible";
    EXPECT_EQ(chart->barColour(4, 0), theme::primary);
    EXPECT_EQ(chart->barRect(2, 1).height(), 60);
    EXPECT_EQ(chart->barColour(2, 1), theme::warning);
    // October has no money and is also 3 px high, but it is drawn in the border colour, which
    // tells an empty month from a tiny amount.
    EXPECT_EQ(chart->barRect(0, 0).height(), 3);
    EXPECT_EQ(chart->barColour(0, 0), theme::border) << "nothing is drawn grey";
    EXPECT_EQ(find<CaptionValue>(QStringLiteral("totalReceipts"))->value(), QStringLiteral("1 200 001 FCFA"));
    EXPECT_EQ(find<CaptionValue>(QStringLiteral("totalExpenses"))->value(), QStringLiteral("600 000 FCFA"));
    auto* result = find<CaptionValue>(QStringLiteral("trendResult"));
    EXPECT_EQ(result->findChild<QLabel*>(QStringLiteral("captionValueCaption"))->text(), QStringLiteral("Résultat"));
    // The result is receipts minus expenses: 1 200 001 − 600 000 = 600 001.
    EXPECT_EQ(result->value(), QStringLiteral("600 001 FCFA"));
}

TEST_F(DashboardTest, SixMonthsWithoutMoneyGiveGreyThreePixelBarsAndAZeroResult) {
    open(UserRole::directeur, at(2026, 3, 16, 10));
    screen();
    auto* chart = find<BarChart>(QStringLiteral("trendChart"));
    ASSERT_NE(chart, nullptr);
    // With no payments or expenses at all, every bar of both series falls to the 3 px minimum in
    // the border colour.
    ASSERT_EQ(chart->groups().size(), 6);
    for (int month = 0; month < 6; ++month)
        for (int series = 0; series < 2; ++series) {
            EXPECT_EQ(chart->barRect(month, series).height(), 3);
            EXPECT_EQ(chart->barColour(month, series), theme::border);
        }
    auto* result = find<CaptionValue>(QStringLiteral("trendResult"));
    EXPECT_EQ(result->findChild<QLabel*>(QStringLiteral("captionValueCaption"))->text(), QStringLiteral("Résultat"));
    EXPECT_EQ(result->value(), QStringLiteral("0 FCFA"));

    // More spent than received: "Déficit" in red.
    TrendCard card(*container);
    // A lone TrendCard fed one point through setPoints covers the deficit case without the
    // database: 250 − 100 = 150, shown without a sign under "Déficit".
    card.setPoints({MonthPoint{.month = at(2026, 3, 1), .revenue = 100, .expenses = 250}});
    auto* deficit = card.findChild<CaptionValue*>(QStringLiteral("trendResult"));
    EXPECT_EQ(deficit->findChild<QLabel*>(QStringLiteral("captionValueCaption"))->text(), QStringLiteral("Déficit"));
    EXPECT_EQ(deficit->value(), QStringLiteral("150 FCFA"));
    EXPECT_EQ(card.chart()->toolTip(), QString());
}

TEST_F(DashboardTest, RecentListsShowSixRowsWithTheirDayTexts) {
    school.addClass(QStringLiteral("cls_a"), QStringLiteral("CE1 B"));
    const QDateTime now = at(2026, 3, 16, 0, 30);
    // Eight pupils each get an enrolment, a payment and a salary, dated i days back; each list
    // shows only six, newest first.
    for (int i = 0; i < 8; ++i) {
        StudentModel pupil = school.addPupil(QStringLiteral("elv_%1").arg(i),
                                             i == 1 ? std::nullopt : std::optional(QStringLiteral("cls_a")),
                                             std::nullopt, i == 0 ? Gender::f : Gender::m);
        // At 00:30, 23:30 the evening before is one hour ago but already "hier".
        pupil.enrollmentDate = i == 1 ? now.addSecs(-3600) : now.addDays(-i);
        school.save(pupil);
        school.pay(pupil.id, PaymentType::inscription, 10000 + i, now.addDays(-i));
        // Odd i gives month 11 and even i gives month 8; for agent 0 the month 8 salary shows only
        // its day text.
        spendSalary(QStringLiteral("Agent %1").arg(i), i % 2 ? 11 : 8, now.addDays(-i));
    }
    // A search left on the pupils screen narrows nothing here.
    open(UserRole::directeur, now);
    container->notifier(studentSearchProvider).setState(QStringLiteral("elv_7"));
    screen();
    EXPECT_EQ(
        rowTexts("recentEnrolments", "recentTrailing"),
        (QStringList{"aujourd'hui", "hier", "il y a 2 jours", "il y a 3 jours", "il y a 4 jours", "il y a 5 jours"}));
    EXPECT_EQ(rowTexts("recentEnrolments", "recentSubtitle").mid(0, 2),
              (QStringList{"MAT-elv_0  ·  CE1 B", "MAT-elv_1  ·  sans classe"}));
    EXPECT_EQ(rowTexts("recentPayments", "recentTitle").size(), 6);
    EXPECT_EQ(rowTexts("recentPayments", "recentTitle").first(), QStringLiteral("Prénom elv_0 Nom elv_0"));
    EXPECT_EQ(rowTexts("recentPayments", "recentSubtitle").first(), QStringLiteral("MAT-elv_0  ·  Inscription"));
    EXPECT_EQ(rowTexts("recentPayments", "recentTrailing").first(), QStringLiteral("10 000 F"));
    EXPECT_EQ(rowTexts("recentSalaries", "recentTitle"),
              (QStringList{"Agent 0", "Agent 1", "Agent 2", "Agent 3", "Agent 4", "Agent 5"}));
    EXPECT_EQ(rowTexts("recentSalaries", "recentSubtitle").mid(0, 2), (QStringList{"aujourd'hui", "Novembre  ·  hier"}))
        << "August is no school month";
    EXPECT_EQ(rowTexts("recentSalaries", "recentTrailing").first(), QStringLiteral("100 000 F"));
    const auto& enrolments = find<RecentCard>(QStringLiteral("recentEnrolments"))->rows();
    ASSERT_FALSE(enrolments.isEmpty());
    // The first row is elv_0, the only pupil added as a girl, and its badge tone is Pink.
    EXPECT_EQ(enrolments.first().badge.tone, InitialsBadge::Tone::Pink);
}

TEST_F(DashboardTest, ANameCutShortInARecentRowShowsWholeAsATooltip) {
    RecentCard card(QStringLiteral("Dernières inscriptions"), QStringLiteral("Aucun élève inscrit"));
    const QString name = QStringLiteral("Mame Diarra Bousso Ndiaye-Sow née Diédhiou de Sédhiou");
    card.setRows({{.badge = {.initials = QStringLiteral("MD")},
                   .title = name,
                   .subtitle = QStringLiteral("MAT-001"),
                   .trailing = QStringLiteral("hier")}});
    // At 280 pixels the long name cannot fit, so the row shows it cut short.
    card.resize(280, 200);
    card.show();
    settle();
    auto* rows = card.findChild<QWidget*>(QStringLiteral("recentRows"));
    ASSERT_NE(rows, nullptr);
    // The name starts right of the badge (36 pixels and a gap of 12), on the row's first line.
    const QPoint overName(60, 6);
    QHelpEvent event(QEvent::ToolTip, overName, rows->mapToGlobal(overName));
    QCoreApplication::sendEvent(rows, &event);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

TEST_F(DashboardTest, EmptyListsSaySoAndAnUnknownPupilReadsDash) {
    // The payment names a pupil who does not exist: its title reads "—", and its subtitle keeps
    // the separator before an empty matricule.
    school.pay(QStringLiteral("elv_unknown"), PaymentType::autre, 5000, at(2026, 3, 10, 9));
    open(UserRole::directeur);
    screen();
    EXPECT_EQ(text(find(QStringLiteral("recentEnrolments"))->findChild<QLabel*>(QStringLiteral("recentEmpty"))),
              QStringLiteral("Aucun élève inscrit"));
    EXPECT_TRUE(
        find(QStringLiteral("recentEnrolments"))->findChild<QLabel*>(QStringLiteral("recentEmpty"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("recentSalaries"))->findChild<QLabel*>(QStringLiteral("recentEmpty"))->isVisible());
    EXPECT_EQ(text(find(QStringLiteral("recentSalaries"))->findChild<QLabel*>(QStringLiteral("recentEmpty"))),
              QStringLiteral("Aucun salaire enregistré"));
    EXPECT_EQ(rowTexts("recentPayments", "recentTitle"), QStringList{QStringLiteral("—")});
    EXPECT_EQ(rowTexts("recentPayments", "recentSubtitle"), QStringList{QStringLiteral("  ·  Autre")});
    EXPECT_FALSE(
        find(QStringLiteral("recentPayments"))->findChild<QLabel*>(QStringLiteral("recentEmpty"))->isVisible());
}

TEST_F(DashboardTest, TodaysAbsencesAsChipsReadAgainEachTimeThePageOpens) {
    school.addPupil(QStringLiteral("elv_1"), std::nullopt);
    school.addPupil(QStringLiteral("elv_2"), std::nullopt);
    auto record = [&](const QString& pupil, AttendanceStatus status, const QDateTime& day) {
        // The id joins the pupil and the day of the month, so the second saveAll below reuses the
        // same ids for 16 March.
        return AttendanceModel{.id = QStringLiteral("att_") + pupil + day.toString(QStringLiteral("dd")),
                               .studentId = pupil,
                               .classId = QStringLiteral("cls_a"),
                               .date = day,
                               .status = status,
                               .academicYear = kYear,
                               .createdAt = day};
    };
    AttendanceRepository(school.db())
        .saveAll({record(QStringLiteral("elv_1"), AttendanceStatus::absent, at(2026, 3, 16)),
                  record(QStringLiteral("elv_2"), AttendanceStatus::excuse, at(2026, 3, 16)),
                  record(QStringLiteral("elv_9"), AttendanceStatus::absent, at(2026, 3, 16)),
                  record(QStringLiteral("elv_1"), AttendanceStatus::absent, at(2026, 3, 13))});
    open(UserRole::secretaire, at(2026, 3, 16, 11));
    screen();
    auto* card = find<AbsencesCard>(QStringLiteral("absencesCard"));
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(text(card->findChild<QLabel*>(QStringLiteral("absenceCount"))), QStringLiteral("3"));
    QStringList chips;
    QList<QColor> colours;
    for (const AbsencesCard::Chip& chip : card->chips()) {
        chips << chip.text;
        colours << chip.look.foreground;
    }
    // The chips are sorted because their order is not under test.
    chips.sort();
    EXPECT_EQ(chips, (QStringList{"Prénom elv_1 Nom elv_1", "Prénom elv_2 Nom elv_2 (excusé)", "—"}));
    // Both tones appear among the chips' foreground colours; which chip gets which is not checked
    // here.
    EXPECT_TRUE(colours.contains(theme::error));
    EXPECT_TRUE(colours.contains(theme::primary));

    // A roll call saved meanwhile shows when the page is opened again.
    AttendanceRepository(school.db())
        .saveAll({record(QStringLiteral("elv_1"), AttendanceStatus::present, at(2026, 3, 16)),
                  record(QStringLiteral("elv_2"), AttendanceStatus::present, at(2026, 3, 16)),
                  record(QStringLiteral("elv_9"), AttendanceStatus::present, at(2026, 3, 16))});
    // The page is rebuilt after the new roll call; showing no card then proves the absences are
    // read again when the page opens.
    window().setCentralWidget(nullptr);
    settle();
    screen();
    EXPECT_FALSE(find<AbsencesCard>(QStringLiteral("absencesCard"))->isVisible()) << "nothing shown without absences";
}

TEST_F(DashboardTest, HeaderBadgeLineAndMatricule) {
    // The name is padded with spaces; the initials still come out as the single letter B from
    // "Baobab".
    SchoolConfigModel config = testing::sampleConfig(QStringLiteral("  Baobab   "));
    config.academicYear = kYear;
    config.type = SchoolType::francoArabe;
    config.city = QStringLiteral("Ziguinchor");
    config.logo = QStringLiteral("#A05A00");
    // An empty matricule hides its box, and the one set further down shows it.
    config.matricule = QString();
    SchoolConfigRepository(school.db()).saveConfig(config);
    open(UserRole::enseignant);
    screen();
    auto* header = find<DashboardHeader>(QStringLiteral("dashboardHeader"));
    EXPECT_EQ(header->initials(), QStringLiteral("B"));
    EXPECT_EQ(header->colour(), QColor(0xA0, 0x5A, 0x00));
    EXPECT_EQ(text(find(QStringLiteral("schoolLine"))),
              QStringLiteral("📖  Franco-arabe  ·  Année 2025-2026  ·  Ziguinchor"));
    EXPECT_FALSE(find(QStringLiteral("matriculeBox"))->isVisible());

    config.name = QString();
    // A logo that does not parse as a colour falls back to theme::primary, while "#A05A00" above
    // gave that exact colour.
    config.logo = QStringLiteral("pas une couleur");
    config.matricule = QStringLiteral("IEF-ZIG-0042");
    header->setConfig(config);
    // An empty name gives "?" as the initials.
    EXPECT_EQ(header->initials(), QStringLiteral("?"));
    EXPECT_EQ(header->colour(), theme::primary);
    EXPECT_TRUE(find(QStringLiteral("matriculeBox"))->isVisible());
    // The initials take the first letters of the first two words in upper case, keeping the
    // accent: "école  notre-dame" gives "ÉN", and the double space makes no empty word.
    config.name = QStringLiteral("école  notre-dame du Cap");
    header->setConfig(config);
    EXPECT_EQ(header->initials(), QStringLiteral("ÉN"));
}

TEST_F(DashboardTest, WithoutConfigurationItSaysSoAndRechargerReadsAgain) {
    // Deleting the settings row leaves the body in the Empty state with a "not found" message.
    school.db().customStatement(QStringLiteral("DELETE FROM school_config_table"));
    open();
    DashboardScreen* s = screen();
    EXPECT_EQ(s->body()->state(), StatePane::State::Empty);
    EXPECT_EQ(text(find(QStringLiteral("missingConfiguration"))), QStringLiteral("Configuration non trouvée"));
    school.setYear(kYear);
    // Once school.setYear has run, clicking reloadButton reads again, and the body shows content
    // with the school's name.
    click(find<QPushButton>(QStringLiteral("reloadButton")));
    EXPECT_EQ(s->body()->state(), StatePane::State::Content);
    EXPECT_EQ(text(find(QStringLiteral("schoolName"))), QStringLiteral("Les Baobabs"));
}

}  // namespace
}  // namespace tav
