/*
 * Static helpers for the marks screen, with no state shared between calls. read turns typed text
 * into a blank, a mark or a refusal, and format and twoDecimals turn numbers back into text.
 * pupilAverage and averagesByPupil hand the marks to GradeRepository::weightedAverage, while
 * classAverage takes a plain mean of pupils' averages.
 */
#include "presentation/screens/grades/mark_rules.h"

#include "data/repositories/grade_repository.h"
#include "presentation/widgets/inputs/decimal_validator.h"

#include <QLocale>

#include <numeric>

namespace tav {

MarkRules::Input MarkRules::read(const QString& text) {
    // Whitespace-only text is blank, so the default Input (Kind::Blank, score 0) is returned
    // before any parsing.
    if (text.trimmed().isEmpty()) return {};
    const std::optional<double> score = DecimalValidator::read(text);
    // The bounds are inclusive: 0 and 20 pass and 20.5 is refused; text that DecimalValidator
    // cannot read is refused too.
    if (!score || *score < 0 || *score > 20) return {.kind = Input::Kind::Refused};
    return {.kind = Input::Kind::Mark, .score = *score};
}

QString MarkRules::rangeMessage() {
    return QStringLiteral("La note doit être entre 0 et 20");
}

QString MarkRules::format(const std::optional<double>& score) {
    if (!score) return {};
    // The shortest text that reads back as the same number, never with an exponent.
    return QString::number(*score, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> MarkRules::pupilAverage(const GradeModel* devoir, const GradeModel* composition) {
    std::vector<GradeModel> marks;
    if (devoir) marks.push_back(*devoir);
    if (composition) marks.push_back(*composition);
    // With neither mark, nullopt is returned rather than calling weightedAverage on an empty list.
    if (marks.empty()) return std::nullopt;
    return GradeRepository::weightedAverage(marks);
}

std::optional<double> MarkRules::classAverage(const std::vector<double>& averages) {
    if (averages.empty()) return std::nullopt;
    // The empty case is caught above, so there is no division by zero; for example {10, 14, 15}
    // gives 39 / 3 = 13.
    return std::accumulate(averages.begin(), averages.end(), 0.0) / double(averages.size());
}

QString MarkRules::twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

QHash<QString, double> MarkRules::averagesByPupil(const std::vector<GradeModel>& grades) {
    QHash<QString, std::vector<GradeModel>> byPupil;
    // Each pupil's vector holds at least one grade, so a pupil with no marks never reaches
    // weightedAverage and never appears in the result.
    for (const GradeModel& grade : grades) byPupil[grade.studentId].push_back(grade);
    QHash<QString, double> averages;
    for (auto it = byPupil.cbegin(); it != byPupil.cend(); ++it)
        averages.insert(it.key(), GradeRepository::weightedAverage(it.value()));
    return averages;
}

}  // namespace tav
