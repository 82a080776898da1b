/*
 * Pure helpers that turn the subject form's text into subject fields and turn a school programme
 * into the list of subjects to add, with no state kept between calls.
 */
#include "presentation/screens/grades/subject_rules.h"

#include "presentation/widgets/inputs/digits_validator.h"

#include <QSet>

namespace tav {

QString SubjectRules::defaultCode(const QString& name) {
    const QString trimmed = name.trimmed();
    QString letters;
    for (const QChar c : trimmed) {
        if (!c.isLetter()) continue;
        letters.append(c);
        // The loop stops after the second letter; "  3e Histoire" gives "eH" because the 'e' of
        // "3e" is a letter.
        if (letters.size() == 2) break;
    }
    // A name with no letters falls back to its first two characters, so "123" gives "12" and an
    // empty name gives "".
    if (letters.isEmpty()) letters = trimmed.left(2);
    return letters.toUpper();
}

QString SubjectRules::code(const QString& codeField, const QString& name) {
    // The text is upper-cased before the empty test, so only a blank field falls back to the
    // default code.
    const QString typed = codeField.trimmed().toUpper();
    return typed.isEmpty() ? defaultCode(name) : typed;
}

qint64 SubjectRules::coefficient(const QString& field) {
    return DigitsValidator::readWhole(field).value_or(1);
}

std::vector<SubjectModel> SubjectRules::programmeToAdd(const QList<Subject>& programme, const QStringList& presentCodes,
                                                       const QString& classId, qint64 stamp, const QDateTime& now) {
    QSet<QString> present(presentCodes.cbegin(), presentCodes.cend());
    std::vector<SubjectModel> added;
    for (qsizetype j = 0; j < programme.size(); ++j) {
        const Subject& s = programme[j];
        if (present.contains(s.code)) continue;
        // Inserting each added code means a code that appears twice in the programme is added
        // once, at its first occurrence.
        present.insert(s.code);
        // j is the programme index, not the count added, so ids and positions can skip numbers; if
        // index 1 is present, the added subjects take positions 0 and 2.
        added.push_back(SubjectModel{.id = QStringLiteral("sub_%1_%2").arg(stamp).arg(j),
                                     .name = s.name,
                                     .code = s.code,
                                     .classId = classId,
                                     .coefficient = s.coefficient,
                                     .teacher = std::nullopt,
                                     .position = j,
                                     .createdAt = now});
    }
    return added;
}

QString SubjectRules::importMessage(int added) {
    // Zero, or any negative count, gives the "déjà présentes" text.
    if (added <= 0) return QStringLiteral("Toutes les matières sont déjà présentes");
    return QStringLiteral("%1 matière(s) ajoutée(s)").arg(added);
}

QString SubjectRules::nameRequired() {
    return QStringLiteral("Le nom de la matière est requis");
}

}  // namespace tav
