#include "platform/pdf_print/pdf_print_module.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#ifdef TAV_PRINT_WITH_QT_PDF
#include <QPdfDocument>
#include <QTemporaryFile>
#else
#include "platform/pdf_print/pdf_pages.h"
#endif

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

constexpr double kPrintMargin = 56.69;  // 2 cm in points

// Where a page of `points` goes in the printable area: as large as it fits, centred.
QRectF placeOnPaper(const QSizeF& points, const QRectF& area) {
    const double scale = std::min(area.width() / points.width(), area.height() / points.height());
    const QSizeF target = points * scale;
    return QRectF(QPointF((area.width() - target.width()) / 2, (area.height() - target.height()) / 2), target);
}

#ifdef TAV_PRINT_WITH_QT_PDF
constexpr double kMaxRenderDpi = 300;  // enough for paper; keeps page images small

// Empty when every page was drawn, else why not. Each page goes to the printer as a picture that Qt Pdf draws.
QString render(const QByteArray& bytes, QPrinter& printer) {
    // Qt Pdf loads synchronously from a file; a device would be read in the background.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Le document n'a pas pu être préparé pour l'impression.");
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() == 0)
        return QStringLiteral("Le document PDF n'a pas pu être lu pour l'impression.");

    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("L'imprimante n'a pas pu être ouverte.");
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double renderScale = std::min(1.0, kMaxRenderDpi / printer.resolution());
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) break;
        const QRectF place = placeOnPaper(document.pagePointSize(i), area);
        const QSize pixels(static_cast<int>(std::ceil(place.width() * renderScale)),
                           static_cast<int>(std::ceil(place.height() * renderScale)));
        QImage page = document.render(i, pixels);
        if (page.isNull()) {
            painter.end();
            return QStringLiteral("La page %1 n'a pas pu être préparée pour l'impression.").arg(i + 1);
        }
        painter.fillRect(place, Qt::white);
        painter.drawImage(place, page);
    }
    painter.end();
    return {};
}
#else
// Empty when every page was drawn, else why not. The pages are read whole before the printer is opened, so
// that a document that cannot be read prints nothing; then each is drawn onto the paper as vectors.
QString render(const QByteArray& bytes, QPrinter& printer) {
    QString error;
    const tav::pdfprint::PdfPages pages = tav::pdfprint::PdfPages::read(bytes, &error);
    if (!error.isEmpty()) return error;

    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("L'imprimante n'a pas pu être ouverte.");
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("La page %1 n'a pas pu être envoyée à l'imprimante.").arg(i + 1);
        }
        const QRectF place = placeOnPaper(pages.pageSize(i), area);
        painter.fillRect(place, Qt::white);
        error = pages.paint(i, painter, place);
        if (!error.isEmpty()) {
            painter.end();
            return error;
        }
    }
    if (!painter.end()) return QStringLiteral("L'impression n'a pas pu être terminée.");
    return {};
}
#endif

}  // namespace

extern "C" Q_DECL_EXPORT void tav_pdf_render(const QByteArray* pdf, QPrinter* printer, QString* error) {
    *error = render(*pdf, *printer);
}

extern "C" Q_DECL_EXPORT void tav_pdf_print(const QByteArray* pdf, const QString* jobName, QWidget* parent,
                                            QString* error) {
    error->clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(*jobName);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin),
                                      QPageLayout::Point));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("pdfPrintDialog"));
    if (dialog.exec() != QDialog::Accepted) return;
    *error = render(*pdf, printer);
}

// The entry points keep the signatures the application looks them up with.
static_assert(std::is_same_v<decltype(&tav_pdf_render), tav::pdfprint::RenderFunction>);
static_assert(std::is_same_v<decltype(&tav_pdf_print), tav::pdfprint::PrintFunction>);
