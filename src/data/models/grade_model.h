#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tav {

// The mark table heads its two columns "Devoir" and "Composition"; the values carry no label.
enum class GradeType { devoir, composition };

template <>
struct EnumTable<GradeType> {
    static constexpr const char* typeName = "GradeType";
    static constexpr GradeType fallback = GradeType::devoir;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<GradeType>, 2> entries{{
        {GradeType::devoir, "devoir", "devoir", nullptr},
        {GradeType::composition, "composition", "composition", nullptr},
    }};
};
using GradeTypeX = EnumX<GradeType>;

// One mark (grades_table); it counts as score / outOf × 20.
struct GradeModel {
    QString id{};
    QString studentId{};
    QString subjectId{};
    qint64 term = 1;
    GradeType type = GradeType::devoir;
    double score = 0;
    double outOf = 20;
    QString academicYear{};
    std::optional<QString> comment{};
    QDateTime recordedAt{};
};

// One line of a report card.
struct SubjectAverage {
    QString subjectName{};
    qint64 coefficient = 0;
    double average = 0;  // on 20
};

// The report card of one pupil for one term; rank, class size and class average are set
// only on the cards ranked within their class.
struct ReportCard {
    QString studentId{};
    qint64 term = 1;
    QList<SubjectAverage> averages{};  // in subject order, only subjects with marks
    std::optional<qint64> rank{};
    std::optional<qint64> classSize{};
    std::optional<double> classAverage{};

    qint64 totalCoefficients() const;
    double totalPoints() const;
    double generalAverage() const;
    bool isPassing() const;
    QString mention() const;
};

}  // namespace tav
