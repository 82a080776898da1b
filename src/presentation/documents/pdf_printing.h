#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

namespace tav {

// The system print dialog, A4 portrait with 2 cm margins offered; the job is named after the
// document. Nothing is saved; whether the user printed or cancelled is not told. Failures are
// tav::Error with a French message.
void printPdfDocument(const QByteArray& bytes, const QString& name, QWidget* parent = nullptr);

// Draws every page of the document onto the printer, fitted in its printable area.
void renderPdfToPrinter(const QByteArray& bytes, QPrinter& printer);

}  // namespace tav
