#pragma once

// A whole school of any size for the benchmarks of the sections: settings, a director's account, staff,
// classes of 50 pupils (or as many classes as asked, the pupils shared evenly) with their subjects, guardians, pupils
// with long accented names, the first term's marks, two weeks of roll calls and today's, fees paid up to this month,
// salaries and running costs, services with subscribers, a week of lessons per class and portal codes. Written once per
// size with plain SQL in one transaction, dated around today so that the dashboard's month and day have figures.
#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tav::bench {

class SectionSchool {
public:
    // In a temporary folder of its own, or at `file` when given (which must not exist yet); in classes of
    // kPupilsPerClass, or in `classes` classes when given (12 for 20,000 pupils: about 1,670 in each).
    explicit SectionSchool(int pupils, const QString& file = {}, int classes = 0);

    const QString& path() const { return m_path; }
    int pupils() const { return m_pupils; }
    int classes() const { return m_classes; }
    const QString& year() const { return m_year; }

    static constexpr int kPupilsPerClass = 50;
    static constexpr int kSubjectsPerClass = 8;
    // The director's account.
    static const char* const kUsername;
    static const char* const kPin;

    // The academic year that holds `today`: from October ("2026-2027" from October 2026 to September 2027).
    static QString yearOf(const QDate& today);

private:
    int m_pupils;
    int m_classes;
    QString m_year;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

}  // namespace tav::bench
