/*
 * Tests the guardian repository on a real temporary database. It covers each column written and
 * read back, a resave replacing its row, fallbacks for an unknown stored relationship or id, the
 * order of the list and of the contacts, and search. ParentSearchTest stores four guardians before
 * each of its tests, two with the last name Diop in different case. idsOf keeps the order the
 * repository returns, while found sorts the ids so that search checks don't depend on it.
 */
#include "data/repositories/parent_repository.h"

#include "data/repositories/fixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tav {
namespace {

using fixtures::at;
using fixtures::makeParent;

QStringList idsOf(const std::vector<ParentModel>& parents) {
    QStringList ids;
    for (const auto& p : parents) ids.append(p.id);
    return ids;
}

class ParentRepositoryTest : public fixtures::RepositoryTest {
protected:
    ParentRepository m_repo{m_db};
};

TEST_F(ParentRepositoryTest, SaveWritesEveryColumnAndReadsBack) {
    ParentModel p = makeParent(QStringLiteral("par_1"), QStringLiteral("Mariama"), QStringLiteral("Ba"),
                               QStringLiteral("77 123 45 67"));
    p.relationship = ParentRelationship::mere;
    p.phone2 = QStringLiteral("70 000 11 22");
    p.email = QStringLiteral("mariama@example.sn");
    p.profession = QStringLiteral("Commerçante");
    p.address = QStringLiteral("Médina, Dakar");
    p.idNumber = QStringLiteral("1 234 5678 90123");
    p.notes = QStringLiteral("Appeler le soir");
    p.createdAt = at(2024, 9, 1, 8);
    // Taken before the save, so a stored updatedAt at or after it shows that save sets that column
    // to a time no earlier than the call.
    const qint64 before = sql::DateTime::now().storedSeconds();
    m_repo.save(p);

    const auto& t = m_db.parentsTable();
    // Reads the raw row to see the relationship stored as its text name, mere.
    const auto row = m_db.select(t).where(t.id == p.id).getSingleOrNull();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->relationship, QStringLiteral("mere"));
    EXPECT_GE(row->updatedAt.storedSeconds(), before);

    const auto read = m_repo.getById(p.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->firstName, p.firstName);
    EXPECT_EQ(read->lastName, p.lastName);
    EXPECT_EQ(read->relationship, ParentRelationship::mere);
    EXPECT_EQ(read->phone, p.phone);
    EXPECT_EQ(read->phone2, p.phone2);
    EXPECT_EQ(read->email, p.email);
    EXPECT_EQ(read->profession, p.profession);
    EXPECT_EQ(read->address, p.address);
    EXPECT_EQ(read->idNumber, p.idNumber);
    EXPECT_EQ(read->notes, p.notes);
    // createdAt is kept as given rather than replaced at save time.
    EXPECT_EQ(read->createdAt, p.createdAt);

    // Saved again without the optional values: one row, the values cleared.
    p.phone2.reset();
    p.email.reset();
    // Saved under the same id: still one row, and the reset optional fields are cleared rather
    // than kept from before.
    m_repo.save(p);
    EXPECT_EQ(m_repo.getAll().size(), 1u);
    EXPECT_FALSE(m_repo.getById(p.id)->phone2);
    EXPECT_FALSE(m_repo.getById(p.id)->email);
}

TEST_F(ParentRepositoryTest, UnknownRelationshipReadsAsTuteurAndUnknownIdAsNothing) {
    m_repo.save(makeParent(QStringLiteral("par_1"), QStringLiteral("A"), QStringLiteral("B")));
    m_db.customStatement(QStringLiteral("UPDATE parents_table SET relationship = 'oncle';"));
    // The stored text oncle matches no relationship and reads as tuteur. An id with no row gives
    // an empty result instead of throwing.
    EXPECT_EQ(m_repo.getById(QStringLiteral("par_1"))->relationship, ParentRelationship::tuteur);
    EXPECT_FALSE(m_repo.getById(QStringLiteral("par_404")));
}

class ParentSearchTest : public ParentRepositoryTest {
protected:
    void SetUp() override {
        m_repo.save(makeParent(QStringLiteral("par_1"), QStringLiteral("Mariama"), QStringLiteral("Ba"),
                               QStringLiteral("77 123 45 67")));
        m_repo.save(makeParent(QStringLiteral("par_2"), QStringLiteral("Ousmane"), QStringLiteral("N'Diaye"),
                               QStringLiteral("78 555 12 00")));
        m_repo.save(makeParent(QStringLiteral("par_3"), QStringLiteral("Aminata"), QStringLiteral("diop"),
                               QStringLiteral("+221 76 100 20 30")));
        m_repo.save(makeParent(QStringLiteral("par_4"), QStringLiteral("Ibrahima"), QStringLiteral("Diop"),
                               QStringLiteral("70 999 88 77")));
    }
    QStringList found(const QString& query) {
        QStringList ids = idsOf(m_repo.search(query));
        ids.sort();
        return ids;
    }
};

TEST_F(ParentSearchTest, ListIsOrderedByLastNameBytes) {
    // Ba, Diop, N'Diaye, diop: capitals before small letters.
    EXPECT_EQ(idsOf(m_repo.getAll()), (QStringList{"par_1", "par_4", "par_2", "par_3"}));
}

TEST_F(ParentSearchTest, ContactsAreTheListsGuardiansInItsOrderWithTheirNamesAndPhones) {
    // par_5 shares the last name Ba with par_1, so the contacts must follow the list's order even
    // within equal last names.
    m_repo.save(makeParent(QStringLiteral("par_5"), QStringLiteral("Awa"), QStringLiteral("Ba"),
                           QStringLiteral("70 000 00 00")));
    const std::vector<ParentModel> all = m_repo.getAll();
    const std::vector<ParentContact> contacts = m_repo.contacts();
    ASSERT_EQ(contacts.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(contacts[i].id, all[i].id);
        EXPECT_EQ(contacts[i].fullName(), all[i].fullName());
        EXPECT_EQ(contacts[i].relationship, all[i].relationship);
        EXPECT_EQ(contacts[i].phone, all[i].phone);
    }
}

TEST_F(ParentSearchTest, MatchesNamesIgnoringAsciiCaseAndPhoneAsStored) {
    // DIOP finds both diop and Diop.
    EXPECT_EQ(found(QStringLiteral("DIOP")), (QStringList{"par_3", "par_4"}));
    // mina is found inside Aminata, not only at the start of a name.
    EXPECT_EQ(found(QStringLiteral("mina")), QStringList{"par_3"});
    // 77 1 matches par_1's number only; par_4 also holds 77, but only at the end.
    EXPECT_EQ(found(QStringLiteral("77 1")), QStringList{"par_1"});
    EXPECT_EQ(found(QStringLiteral("+221")), QStringList{"par_3"});
    EXPECT_EQ(found(QStringLiteral("771")), QStringList{});  // the blanks of the stored number count
    // A query of blanks only lists everyone in the list's order. The leading blank of " ba" below,
    // however, is kept, and that query then matches nothing.
    EXPECT_EQ(idsOf(m_repo.search(QStringLiteral("  "))), idsOf(m_repo.getAll()));
    EXPECT_EQ(found(QStringLiteral(" ba")), QStringList{});  // not trimmed
}

TEST_F(ParentSearchTest, HostileQueriesAreBoundAndNeverChangeTheStatement) {
    struct Case {
        const char* query;
        QStringList expected;
    };
    // Quotes, comment markers and a second statement are searched as plain text: n'diaye finds
    // N'Diaye, and the rest find nothing. % matches all four. _7 matches par_1 through 77, and
    // par_3 and par_4 through a blank before a 7, but not par_2, whose only 7 opens its number.
    const QList<Case> cases = {
        {"n'diaye", {"par_2"}},
        {"' OR 1=1 --", {}},
        {"'); DELETE FROM parents_table; --", {}},
        {"\"", {}},
        {"%", {"par_1", "par_2", "par_3", "par_4"}},  // wildcards keep their LIKE meaning
        {"_7", {"par_1", "par_3", "par_4"}},          // a 7 after any character
    };
    for (const auto& c : cases) EXPECT_EQ(found(QString::fromUtf8(c.query)), c.expected) << c.query;
    // The table still holds its four rows after the query carrying a DELETE.
    EXPECT_EQ(m_repo.getAll().size(), 4u);
}

}  // namespace
}  // namespace tav
