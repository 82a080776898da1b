#include "platform/pdf/pdf_writer.h"

#include "platform/error/error.h"
#include "platform/pdf/pdf_painter.h"

#include <hpdf.h>
#include <hpdf_doc.h>

namespace tav::pdf {

namespace {

struct WriterError {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// libharu reports through this callback and then returns an error status; throwing through
// its C frames is not safe, so the error is kept and raised by the next check.
void onError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
    auto* error = static_cast<WriterError*>(data);
    if (error->code == HPDF_OK) *error = {code, detail};
}

class Writer {
public:
    Writer() {
        m_res.doc = HPDF_New(onError, &m_error);
        if (!m_res.doc) throw Error(QStringLiteral("Le document PDF n'a pas pu être créé (mémoire insuffisante)."));
        HPDF_SetCompressionMode(m_res.doc, HPDF_COMP_ALL);
        m_res.regular = HPDF_GetFont(m_res.doc, "Helvetica", "WinAnsiEncoding");
        m_res.bold = HPDF_GetFont(m_res.doc, "Helvetica-Bold", "WinAnsiEncoding");
        check();
    }
    ~Writer() { HPDF_Free(m_res.doc); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void add(const Pages& pages, int index) {
        HPDF_Page page = HPDF_AddPage(m_res.doc);
        check();
        const Size size = pages.size(index);
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(size.width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(size.height));
        PdfPainter painter(m_res, page, size.height);
        pages.paint(index, painter);
        check();
    }

    QByteArray save() {
        // An opacity state lowers the version libharu announces; the file is 1.5 whatever it holds.
        m_res.doc->pdf_version = HPDF_VER_15;
        HPDF_SaveToStream(m_res.doc);
        check();
        QByteArray bytes;
        bytes.resize(static_cast<qsizetype>(HPDF_GetStreamSize(m_res.doc)));
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ResetStream(m_res.doc);
        HPDF_ReadFromStream(m_res.doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        // Reaching the end of the stream is reported as an error although all bytes were read.
        if (m_error.code == HPDF_STREAM_EOF) m_error = {};
        check();
        bytes.truncate(size);
        return bytes;
    }

private:
    void check() {
        if (m_error.code == HPDF_OK) return;
        const WriterError e = m_error;
        throw Error(QStringLiteral("Le document PDF n'a pas pu être produit (erreur 0x%1 de libharu, détail %2).")
                        .arg(e.code, 4, 16, QLatin1Char('0'))
                        .arg(e.detail));
    }

    WriterError m_error;
    PdfResources m_res;
};

}  // namespace

QByteArray writePdf(const Pages& pages) {
    Writer writer;
    if (pages.count() == 0) {
        writer.add(Pages({{PageFormat{}, {}}}), 0);  // a PDF needs at least one page
    }
    for (int i = 0; i < pages.count(); ++i) writer.add(pages, i);
    return writer.save();
}

}  // namespace tav::pdf
