/*
 * Opens the system print dialog on a high-resolution printer set to A4 portrait with 2 cm margins,
 * then hands the chosen printer to the caller's draw callback, whose returned text becomes the
 * error. When the user cancels, the callback is never called.
 */
#include "platform/printing/printing_module.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

namespace {

constexpr double kPrintMargin = 56.69;  // 2 cm in points

}  // namespace

extern "C" Q_DECL_EXPORT void tav_print(const QString* jobName, QWidget* parent, const tav::printing::DrawPages* draw,
                                        QString* error) {
    // Cleared first, so that a cancelled dialog leaves the caller the same empty text as a
    // successful print.
    error->clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(*jobName);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin),
                                      QPageLayout::Point));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("pdfPrintDialog"));
    if (dialog.exec() != QDialog::Accepted) return;
    *error = (*draw)(printer);
}

// The entry point keeps the signature the application looks it up with.
static_assert(std::is_same_v<decltype(&tav_print), tav::printing::PrintFunction>);
