#pragma once

#include "core/constants/subjects_by_type.h"
#include "data/models/subject_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

namespace tav {

// How the subject form turns its fields into a subject, and what the programme import adds.
class SubjectRules {
public:
    // The code of a subject saved without one: up to the first two letters of the trimmed name,
    // upper-cased ("Mathématiques" MA, "Éducation civique" ÉD, "X" X); a name without letters gives
    // its first two characters.
    static QString defaultCode(const QString& name);
    // The code field trimmed and upper-cased, or the default code of the name when it is empty.
    static QString code(const QString& codeField, const QString& name);
    // The coefficient field as a whole number; 1 when it is empty or no number (0 stays 0).
    static qint64 coefficient(const QString& field);

    // The programme's subjects whose code is not among `presentCodes` (exact comparison), as subjects
    // of the class: id "sub_" + stamp + "_" + the index in the programme, position that index, no
    // teacher. A code that comes twice in the programme is added once.
    static std::vector<SubjectModel> programmeToAdd(const QList<Subject>& programme, const QStringList& presentCodes,
                                                    const QString& classId, qint64 stamp, const QDateTime& now);
    // "6 matière(s) ajoutée(s)", or "Toutes les matières sont déjà présentes" for none.
    static QString importMessage(int added);
    // "Le nom de la matière est requis".
    static QString nameRequired();
};

}  // namespace tav
