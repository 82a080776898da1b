// Writes the sections' benchmark school into a file, for timing the application from outside:
//   write_section_school PUPILS FILE
// The file must not exist yet. The director signs in as "directeur", PIN 1234.
#include "section_school.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool number = false;
    const int pupils = args.value(1).toInt(&number);
    if (args.size() != 3 || !number || pupils < tav::bench::SectionSchool::kPupilsPerClass) {
        std::fprintf(stderr, "usage: write_section_school PUPILS FILE (at least 50 pupils)\n");
        return 2;
    }
    if (QFileInfo::exists(args[2])) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(args[2]));
        return 1;
    }
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    const tav::bench::SectionSchool school(pupils, args[2]);
    std::printf("%s: %d pupils in %d classes, year %s\n", qPrintable(args[2]), school.pupils(), school.classes(),
                qPrintable(school.year()));
    return 0;
}
