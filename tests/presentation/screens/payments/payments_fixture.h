#pragma once

// A school for the payments screens: the seeded school's one class of two pupils, plus classes, guardians,
// pupils and payments each test writes with the figures it needs. Documents go to the test's own home;
// WhatsApp links and opened files are recorded, never launched.
#include "data/repositories/class_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/support/screen_school.h"
#include "support/url_recorder.h"

#include <QDesktopServices>
#include <QPromise>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tav::testing {

// The year's balances as a test hands them over, in place of their read: a read that ends when the test gives
// them, or, once told, one that fails with "Lecture des paiements impossible".
class HeldBalances {
public:
    explicit HeldBalances(state::Container& container) {
        m_later.start();
        container.overrideWith(yearBalancesProvider, [this](state::Ref&) {
            if (!m_fails) return m_later.future();
            QPromise<QHash<QString, StudentBalance>> failed;
            failed.start();
            failed.setException(std::make_exception_ptr(Error(QStringLiteral("Lecture des paiements impossible"))));
            failed.finish();
            return failed.future();
        });
    }
    void give(QHash<QString, StudentBalance> balances) {
        m_later.addResult(std::move(balances));
        m_later.finish();
    }
    void failFromNowOn() { m_fails = true; }

private:
    QPromise<QHash<QString, StudentBalance>> m_later;
    bool m_fails = false;
};

class PaymentsTest : public ::testing::Test {
protected:
    static SchoolSeedOptions options() {
        SchoolSeedOptions o = ScreenSchool::small();
        o.classes = 1;
        o.pupilsPerClass = 2;
        o.payments = false;
        o.services = false;
        o.timetable = false;
        o.subjects = false;
        return o;
    }

    PaymentsTest() : school(options()), year(school.seeded.academicYear) {
        school.container->overrideWith(clockProvider, [](state::Ref&) -> Clock { return [] { return now(); }; });
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &files, "open");
    }
    ~PaymentsTest() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // "Now" for the month's figures.
    static QDateTime now() { return QDateTime(QDate(2027, 1, 15), QTime(10, 0)); }

    ClassModel addClass(const QString& id, const QString& name, qint64 monthly = 15000, qint64 registration = 25000) {
        const ClassModel c = fixtures::makeClass(id, name, year, monthly, registration);
        ClassRepository(school.db()).save(c);
        return c;
    }
    ParentModel addParent(const QString& id, const QString& lastName,
                          const QString& phone = QStringLiteral("77 123 45 67"),
                          ParentRelationship relationship = ParentRelationship::mere) {
        ParentModel p = fixtures::makeParent(id, QStringLiteral("Aïssatou"), lastName, phone);
        p.relationship = relationship;
        ParentRepository(school.db()).save(p);
        return p;
    }
    StudentModel addPupil(const QString& id, const QString& firstName, const QString& lastName,
                          const std::optional<QString>& classId, const std::optional<QString>& parentId = std::nullopt,
                          qint64 scholarship = 0, StudentStatus status = StudentStatus::inscrit) {
        StudentModel s = fixtures::makePupil(id, firstName, lastName, year);
        s.matricule = QStringLiteral("ELV-2026-9") + id.right(3);
        s.classId = classId;
        s.parentId = parentId;
        s.scholarshipPercent = scholarship;
        s.status = status;
        StudentRepository(school.db()).save(s);
        return s;
    }
    PaymentModel pay(const QString& pupil, PaymentType type, qint64 amount, std::optional<qint64> month = std::nullopt,
                     const QDateTime& paidAt = now()) {
        PaymentModel p = fixtures::makePayment(QStringLiteral("pay_t%1").arg(++m_payments), pupil, type, amount, month,
                                               paidAt, year);
        p.receiptNumber = PaymentRepository(school.db()).saveWithNextReceipt(p);
        return p;
    }
    // All nine months of the pupil paid, at `monthly` each.
    void payTheYear(const QString& pupil, qint64 monthly) {
        for (const qint64 month : StudentBalance::schoolMonths()) pay(pupil, PaymentType::mensualite, monthly, month);
    }
    // What the test wrote directly, read again by the screens.
    void reload() {
        school.container->invalidate(studentListProvider);
        school.container->invalidate(classListProvider);
        school.container->invalidate(parentListProvider);
        school.container->invalidate(paymentListProvider);
        settle();
    }
    // Every seeded pupil has left: only the test's own pupils owe anything.
    void seededPupilsLeave() {
        school.db().customStatement(QStringLiteral("UPDATE students_table SET status = 'parti';"));
    }

    // The text of the last WhatsApp link opened.
    QString lastMessage() const {
        if (links.opened.isEmpty()) return {};
        return QUrlQuery(links.opened.last()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    }

    ScreenSchool school;
    QString year;
    test::UrlRecorder links;
    test::UrlRecorder files;

private:
    int m_payments = 0;
};

}  // namespace tav::testing
