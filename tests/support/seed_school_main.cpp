// Writes a whole school into a database file, for looking at the screens with realistic data:
//   tav_seed_school [--classes N] [--pupils-per-class N] [--year 2026-2027] [file]
// The file defaults to the application's own ("letavelune.db" in the Documents folder); it must not
// exist yet. The four accounts are "directeur", "secretaire", "comptable" and "enseignant", PIN 1234.
#include "database/app_database.h"
#include "support/school_seed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("classes"), QStringLiteral("Number of classes."), QStringLiteral("n"), QStringLiteral("40")});
    parser.addOption({QStringLiteral("pupils-per-class"), QStringLiteral("Pupils in each class."), QStringLiteral("n"),
                      QStringLiteral("50")});
    parser.addOption({QStringLiteral("year"), QStringLiteral("Academic year."), QStringLiteral("label"),
                      QStringLiteral("2026-2027")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Database file to create."));
    parser.process(app);

    try {
        const QString path = parser.positionalArguments().value(0, tav::AppDatabase::defaultPath());
        if (QFileInfo::exists(path)) {
            std::fprintf(stderr, "%s exists already: remove it first\n", qPrintable(path));
            return 1;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        tav::AppDatabase db(path);
        tav::testing::SchoolSeedOptions options;
        options.classes = parser.value(QStringLiteral("classes")).toInt();
        options.pupilsPerClass = parser.value(QStringLiteral("pupils-per-class")).toInt();
        options.academicYear = parser.value(QStringLiteral("year"));
        const auto school = tav::testing::seedSchool(db, options);
        std::printf("%s: %lld pupils in %lld classes, %lld staff\n", qPrintable(path),
                    static_cast<long long>(school.pupilIds.size()), static_cast<long long>(school.classIds.size()),
                    static_cast<long long>(school.teacherIds.size()));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
