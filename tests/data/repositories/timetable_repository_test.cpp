/*
 * Checks TimetableRepository against a fresh database file in a temporary folder for each test. It
 * covers conflict detection for a proposed slot, the weekday-then-start ordering of weekly lists,
 * removal, and copying one class's week onto another. Slots are built by small helpers, and
 * conflicts are flattened into "kind: message" strings so that both their wording and their order
 * are compared. The last test adds a trigger that refuses one insert part way through a copy, and
 * expects the target class to be left as it was.
 */
#include "data/repositories/timetable_repository.h"

#include "platform/error/error.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace tav {
namespace {

// Academic year used by the fixture's conflict query and by default in lesson(). Slots given
// another year must stay invisible to it.
const QString kYear = QStringLiteral("2024-2025");

// Minutes since midnight, the unit of startMinutes and endMinutes. For example, hm(8, 30) gives 8
// * 60 + 30 = 510.
int hm(int hours, int minutes = 0) {
    return hours * 60 + minutes;
}

// Builds a stored-form slot. Its subjectId is "sub_" plus the id, so a test can tell an original
// row from a copy, which the copy tests expect to have no subject. The fixed createdAt lets a
// read-back be compared exactly.
TimetableSlot lesson(const QString& id, const QString& classId, int weekday, int start, int end,
                     std::optional<QString> teacher = std::nullopt, std::optional<QString> room = std::nullopt,
                     const QString& year = kYear) {
    return TimetableSlot{.id = id,
                         .classId = classId,
                         .subjectId = QStringLiteral("sub_") + id,
                         .teacherId = std::move(teacher),
                         .weekday = weekday,
                         .startMinutes = start,
                         .endMinutes = end,
                         .room = std::move(room),
                         .label = std::nullopt,
                         .academicYear = year,
                         .createdAt = QDateTime(QDate(2024, 10, 1), QTime(9, 0))};
}

// Turns each conflict into "kind: message" and keeps the repository's order, so a case can expect
// the teacher clash before the room clash.
QStringList describe(const std::vector<TimetableConflict>& conflicts) {
    QStringList lines;
    for (const auto& c : conflicts) lines.append(c.kind + QStringLiteral(": ") + c.message);
    return lines;
}

// Members are built in declaration order: the temporary folder first, then the database inside it,
// then the repository over that database. Reordering them would hand the database a path in a
// folder that does not exist yet.
class TimetableRepositoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(QStringLiteral("letavelune.db"))};
    TimetableRepository repo{db};
    // Class id to display name, passed to findConflicts for its messages. cls_x is deliberately
    // absent, which makes the message fall back to "une autre classe".
    const QHash<QString, QString> names{{"cls_a", "6e A"}, {"cls_b", "5e B"}};

    QStringList conflictsOf(const TimetableSlot& slot) { return describe(repo.findConflicts(kYear, names, slot)); }
};

TEST_F(TimetableRepositoryTest, ClashesOfClassTeacherAndRoom) {
    // Stored week: edt_1 is Monday 08:30 to 10:00. edt_4 has no teacher or room, and edt_5 has an
    // empty teacher and a blank room. edt_6 repeats edt_1's teacher and room in another year.
    repo.save(lesson("edt_1", "cls_a", 1, hm(8, 30), hm(10), "ens_1", "Salle 3"));
    repo.save(lesson("edt_2", "cls_b", 2, hm(8), hm(9), "ens_2", "salle 3"));
    repo.save(lesson("edt_3", "cls_x", 3, hm(14), hm(16), "ens_3", "Labo"));
    repo.save(lesson("edt_4", "cls_b", 4, hm(8), hm(9), std::nullopt, std::nullopt));
    repo.save(lesson("edt_5", "cls_b", 5, hm(8), hm(9), "", "  "));
    repo.save(lesson("edt_6", "cls_b", 1, hm(8), hm(9), "ens_1", "Salle 3", "2025-2026"));

    struct Case {
        const char* what;
        TimetableSlot slot;
        QStringList expected;
    };
    // Overlap is half-open: a slot ending at 08:30 does not clash with one starting at 08:30.
    // Times print as "08h30", or "10h" when the minutes are zero. A slot with the same id as a
    // stored one is not compared with itself. Rooms match after trimming and ignoring case, but
    // the message quotes the room as typed, blanks included.
    const Case cases[] = {
        {"same class, overlapping",
         lesson("new", "cls_a", 1, hm(8), hm(9)),
         {"classe: La classe a déjà cours de 08h30 à 10h"}},
        {"same class, same teacher and room: only the class is reported",
         lesson("new", "cls_a", 1, hm(9), hm(11), "ens_1", "Salle 3"),
         {"classe: La classe a déjà cours de 08h30 à 10h"}},
        {"touching before", lesson("new", "cls_a", 1, hm(7), hm(8, 30)), {}},
        {"touching after", lesson("new", "cls_a", 1, hm(10), hm(11)), {}},
        {"another weekday", lesson("new", "cls_a", 2, hm(8, 30), hm(10)), {}},
        {"edited slot against its stored self", lesson("edt_1", "cls_a", 1, hm(8, 30), hm(10), "ens_1", "Salle 3"), {}},
        {"same teacher elsewhere",
         lesson("new", "cls_a", 2, hm(8, 30), hm(9, 30), "ens_2"),
         {"enseignant: Cet enseignant est en 5e B de 08h à 09h"}},
        {"class missing from the names",
         lesson("new", "cls_a", 3, hm(15), hm(17), "ens_3"),
         {"enseignant: Cet enseignant est en une autre classe de 14h à 16h"}},
        {"room trimmed and case ignored, message as typed",
         lesson("new", "cls_a", 2, hm(8), hm(9), "ens_9", " Salle 3 "),
         {"salle: La salle  Salle 3  est occupée par 5e B de 08h à 09h"}},
        {"teacher then room",
         lesson("new", "cls_a", 2, hm(8), hm(8, 15), "ens_2", "SALLE 3"),
         {"enseignant: Cet enseignant est en 5e B de 08h à 09h",
          "salle: La salle SALLE 3 est occupée par 5e B de 08h à 09h"}},
        {"no teacher and no room never clash on them", lesson("new", "cls_a", 4, hm(8), hm(9)), {}},
        {"empty teacher and blank room never clash on them", lesson("new", "cls_a", 5, hm(8), hm(9), "", "   "), {}},
        {"empty teacher against no teacher", lesson("new", "cls_a", 4, hm(8), hm(9), "", ""), {}},
        {"slots of another year never clash", lesson("new", "cls_z", 1, hm(8), hm(8, 30), "ens_1", "Salle 3"), {}},
    };
    // Each case runs even after a failure, and its description is printed with any mismatch.
    for (const auto& c : cases) EXPECT_EQ(conflictsOf(c.slot), c.expected) << c.what;
}

// Expected order within a year is by weekday, then by start. Teacher lists cross classes, so edt_4
// of cls_b sits between cls_a's Monday and Wednesday slots.
TEST_F(TimetableRepositoryTest, WeeksComeByWeekdayThenStart) {
    repo.save(lesson("edt_1", "cls_a", 3, hm(8), hm(9), "ens_1"));
    repo.save(lesson("edt_2", "cls_a", 1, hm(10), hm(11), "ens_2"));
    repo.save(lesson("edt_3", "cls_a", 1, hm(8), hm(9), "ens_1"));
    repo.save(lesson("edt_4", "cls_b", 2, hm(8), hm(9), "ens_1"));
    // Same class, teacher and weekday, but another year: it must not appear in the 2024-2025 lists
    // or count.
    repo.save(lesson("edt_5", "cls_a", 1, hm(7), hm(8), "ens_1", std::nullopt, "2025-2026"));

    auto ids = [](const std::vector<TimetableSlot>& week) {
        QStringList list;
        for (const auto& s : week) list.append(s.id);
        return list;
    };
    // For cls_a: edt_3 (Monday 08:00), then edt_2 (Monday 10:00), then edt_1 (Wednesday 08:00).
    EXPECT_EQ(ids(repo.ofClass(kYear, "cls_a")), QStringList({"edt_3", "edt_2", "edt_1"}));
    EXPECT_EQ(ids(repo.ofTeacher(kYear, "ens_1")), QStringList({"edt_3", "edt_4", "edt_1"}));
    EXPECT_EQ(repo.all(kYear).size(), 4u);

    // Round trip of fields that lesson() sets and the lists do not show.
    const TimetableSlot stored = repo.ofClass(kYear, "cls_a").front();
    EXPECT_EQ(stored.subjectId, QStringLiteral("sub_edt_3"));
    EXPECT_EQ(stored.createdAt, QDateTime(QDate(2024, 10, 1), QTime(9, 0)));

    repo.remove("edt_3");
    // Removing an id that is not stored is expected to return quietly, with no exception.
    repo.remove("edt_missing");
    repo.clearClass(kYear, "cls_b");
    // edt_3 was removed and clearClass took edt_4. all() is expected to list edt_1 before edt_2,
    // even though edt_2 falls earlier in the week.
    EXPECT_EQ(ids(repo.all(kYear)), QStringList({"edt_1", "edt_2"}));
    // clearClass is limited to its year, so the 2025-2026 slot is still there.
    EXPECT_EQ(repo.all("2025-2026").size(), 1u);
}

TEST_F(TimetableRepositoryTest, CopyReplacesTheTargetWeekOfTheYear) {
    // i % 6 spreads slots over weekdays 1 to 6. i / 6 puts i = 0 to 5 at 08:00 to 09:00 and i = 6
    // to 11 at 09:00 to 10:00. Slot 3 (Thursday 08:00) also carries a label, so labels are checked
    // through the copy.
    for (int i = 0; i < 12; ++i) {
        TimetableSlot s = lesson(QStringLiteral("edt_s%1").arg(i), "cls_a", 1 + i % 6, hm(8 + i / 6), hm(9 + i / 6),
                                 "ens_1", "Salle 1");
        if (i == 3) s.label = QStringLiteral("Récréation");
        repo.save(s);
    }
    // edt_old is a slot already in the target week and must be gone after the copy. edt_kept is
    // the same class in another year and must survive.
    repo.save(lesson("edt_old", "cls_b", 1, hm(8), hm(9)));
    repo.save(lesson("edt_kept", "cls_b", 1, hm(8), hm(9), std::nullopt, std::nullopt, "2023-2024"));

    // copyTo returns the number of slots written, here all 12.
    EXPECT_EQ(repo.copyTo(kYear, "cls_a", "cls_b"), 12);

    const auto source = repo.ofClass(kYear, "cls_a");
    const auto target = repo.ofClass(kYear, "cls_b");
    ASSERT_EQ(target.size(), 12u);
    // Copies get new ids of the form edt_<stamp>_<index>. The checks below expect a single stamp
    // for the whole copy and indexes 0 to 11.
    const QRegularExpression idForm(QStringLiteral("^edt_(\\d+)_(\\d+)$"));
    QSet<QString> stamps;
    QSet<int> indexes;
    // target[i] is compared with source[i]. This works only because both lists come back in the
    // same weekday-then-start order, and the target has exactly the source's 12 slots.
    for (std::size_t i = 0; i < target.size(); ++i) {
        const auto match = idForm.match(target[i].id);
        ASSERT_TRUE(match.hasMatch()) << target[i].id.toStdString();
        stamps.insert(match.captured(1));
        indexes.insert(match.captured(2).toInt());
        // The subject is the one field a copy drops. Teacher, time, room and label carry over.
        EXPECT_EQ(target[i].subjectId, std::nullopt);
        EXPECT_EQ(target[i].teacherId, source[i].teacherId);
        EXPECT_EQ(target[i].weekday, source[i].weekday);
        EXPECT_EQ(target[i].startMinutes, source[i].startMinutes);
        EXPECT_EQ(target[i].endMinutes, source[i].endMinutes);
        EXPECT_EQ(target[i].room, source[i].room);
        EXPECT_EQ(target[i].label, source[i].label);
        EXPECT_EQ(target[i].academicYear, kYear);
    }
    EXPECT_EQ(stamps.size(), 1);
    EXPECT_EQ(indexes.size(), 12);
    EXPECT_EQ(*std::min_element(indexes.begin(), indexes.end()), 0);
    EXPECT_EQ(*std::max_element(indexes.begin(), indexes.end()), 11);
    EXPECT_EQ(repo.ofClass("2023-2024", "cls_b").size(), 1u);
}

TEST_F(TimetableRepositoryTest, CopyOntoItselfAndFromAnEmptyClass) {
    // Copying a class onto itself has to read the source before clearing the target. Otherwise the
    // count would be 0 and the class left empty.
    repo.save(lesson("edt_1", "cls_a", 1, hm(8), hm(9)));
    repo.save(lesson("edt_2", "cls_a", 2, hm(8), hm(9)));
    EXPECT_EQ(repo.copyTo(kYear, "cls_a", "cls_a"), 2);
    const auto again = repo.ofClass(kYear, "cls_a");
    ASSERT_EQ(again.size(), 2u);
    // The two rows now have fresh copy ids and no subject, so they are the copies, not the
    // originals.
    EXPECT_TRUE(again[0].id.endsWith("_0"));
    EXPECT_EQ(again[0].subjectId, std::nullopt);

    // An empty source still clears the target and reports 0.
    EXPECT_EQ(repo.copyTo(kYear, "cls_empty", "cls_a"), 0);
    EXPECT_TRUE(repo.ofClass(kYear, "cls_a").empty());
}

TEST_F(TimetableRepositoryTest, FailedCopyLeavesTheTargetAsItWas) {
    repo.save(lesson("edt_1", "cls_a", 1, hm(8), hm(9)));
    repo.save(lesson("edt_2", "cls_a", 6, hm(8), hm(9)));
    repo.save(lesson("edt_old", "cls_b", 3, hm(10), hm(11)));
    // The second copy is refused by the store, after the target was emptied and the first copy written.
    db.customStatement(
        QStringLiteral("CREATE TRIGGER refuse_saturday BEFORE INSERT ON timetable_table "
                       "WHEN NEW.class_id = 'cls_b' AND NEW.weekday = 6 BEGIN SELECT RAISE(ABORT, 'refus'); END;"));

    // The trigger rejects the Saturday slot. The copy must throw tav::Error and undo the clearing
    // and the Monday insert it had already done.
    EXPECT_THROW(repo.copyTo(kYear, "cls_a", "cls_b"), Error);

    const auto target = repo.ofClass(kYear, "cls_b");
    // Only the original row remains, with its original id and subject, so nothing from the failed
    // copy was kept.
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].id, "edt_old");
    EXPECT_EQ(target[0].subjectId, QStringLiteral("sub_edt_old"));
}

}  // namespace
}  // namespace tav
