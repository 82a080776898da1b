#pragma once

#include "core/pdf/documents_pdf.h"
#include "presentation/theme/icons.h"

#include <QList>
#include <QString>

namespace tav {

struct StudentModel;

// How the document dialog presents each official document: its name, a line saying what it is for,
// the start of its file name and its icon, in the order the dialog lists them.
struct DocumentKind {
    OfficialDocument value;
    QString name;
    QString description;
    QString filePrefix;
    QStringView icon;  // a name in the theme's table of icons
};

const QList<DocumentKind>& documentKinds();
const DocumentKind& documentKind(OfficialDocument value);

// The document's file name without extension: the prefix, "_", the pupil's last name, "_", the first name
// (the PDF output cleans it and adds ".pdf").
QString documentFileName(OfficialDocument value, const StudentModel& pupil);

}  // namespace tav
