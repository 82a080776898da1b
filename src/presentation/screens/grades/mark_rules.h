#pragma once

#include "data/models/grade_model.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tav {

// What the marks screen makes of what is typed and of the marks it holds.
class MarkRules {
public:
    // What a mark field's text asks for: nothing (a blank field deletes its mark), a mark, or a text
    // that is no mark between 0 and 20 ("21", "abc", "1.2.3").
    struct Input {
        enum class Kind { Blank, Mark, Refused };
        Kind kind = Kind::Blank;
        double score = 0;
    };
    static Input read(const QString& text);
    // "La note doit être entre 0 et 20".
    static QString rangeMessage();

    // The text a field shows for a stored score: empty for none, 15 for a whole value, 12.5 otherwise.
    static QString format(const std::optional<double>& score);

    // A pupil's average in one subject from its devoir and composition marks (the composition weighs
    // twice, each scaled to 20); none without either.
    static std::optional<double> pupilAverage(const GradeModel* devoir, const GradeModel* composition);
    // The plain mean of the averages that exist; none when there is none.
    static std::optional<double> classAverage(const std::vector<double>& averages);
    // "12.50": two decimals and a point.
    static QString twoDecimals(double value);

    // Pupil id → the pupil's average of every mark of one subject (the export's figure); pupils without
    // a mark are left out.
    static QHash<QString, double> averagesByPupil(const std::vector<GradeModel>& grades);
};

}  // namespace tav
