// Writes the sections' benchmark school into a file, for timing the application from outside:
//   write_section_school PUPILS FILE [CLASSES]
// in classes of 50 pupils, or in CLASSES classes sharing the pupils evenly (20000 FILE 12: about 1,670 in
// each). The file must not exist yet. The director signs in as "directeur", PIN 1234.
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
    bool classesNumber = args.size() < 4;
    const int classes = args.size() < 4 ? 0 : args[3].toInt(&classesNumber);
    if (args.size() < 3 || args.size() > 4 || !number || pupils < tav::bench::SectionSchool::kPupilsPerClass ||
        !classesNumber || classes < 0 || classes > pupils) {
        std::fprintf(stderr,
                     "usage: write_section_school PUPILS FILE [CLASSES] (at least 50 pupils, at most one "
                     "class per pupil)\n");
        return 2;
    }
    if (QFileInfo::exists(args[2])) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(args[2]));
        return 1;
    }
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    const tav::bench::SectionSchool school(pupils, args[2], classes);
    std::printf("%s: %d pupils in %d classes, year %s\n", qPrintable(args[2]), school.pupils(), school.classes(),
                qPrintable(school.year()));
    return 0;
}
