#pragma once

// A school of any size written through the repositories: settings, accounts, staff, classes with
// their subjects, guardians shared by brothers and sisters, pupils with long accented names, marks,
// roll calls, lessons, payments, expenses and services. The same seed gives the same school.
// Tests use small schools; `tav_seed_school` writes a large one for looking at the screens.
#include "data/models/school_config_model.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tav {
class AppDatabase;
}

namespace tav::testing {

struct SchoolSeedOptions {
    int classes = 4;
    int pupilsPerClass = 12;
    QString academicYear = QStringLiteral("2026-2027");
    QString schoolName = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou");
    unsigned seed = 7;
    // What else to write; pupils, classes, guardians, staff and accounts are always written.
    bool subjects = true;
    bool marks = true;  // both compositions and devoirs of every term up to `marksUpToTerm`
    int marksUpToTerm = 2;
    bool attendance = true;  // the school days of the last three weeks before `today`
    bool timetable = true;   // a full week for every class
    bool payments = true;    // registration and the months paid up to `today`, a few left unpaid
    bool expenses = true;    // salaries and running costs of every month up to `today`
    bool services = true;    // canteen, transport and boarding with subscribers
    QDate today = QDate::currentDate();
};

// What was written, for tests that need to find their way.
struct SeededSchool {
    QString academicYear;
    QStringList classIds;  // in creation order
    QStringList pupilIds;  // class by class
    QStringList parentIds;
    QStringList teacherIds;  // teachers first, then the other staff
    // The four accounts: user names "directeur", "secretaire", "comptable", "enseignant", each with
    // the PIN "1234"; the teacher's account is linked to the first teacher.
    QStringList userIds;
};

SeededSchool seedSchool(AppDatabase& db, const SchoolSeedOptions& options = {});

}  // namespace tav::testing
