#pragma once

#include "platform/pdf/pages.h"

#include <QString>

class QWidget;

namespace tav {

// The system print dialog, A4 portrait with 2 cm margins offered; the job is named after the
// document. When the user prints, every page is drawn from its layout onto the printer, fitted in
// its printable area. Nothing is saved; whether the user printed or cancelled is not told.
// Failures are tav::Error with a French message.
void printDocument(const pdf::Pages& pages, const QString& name, QWidget* parent = nullptr);

}  // namespace tav
