#pragma once

#include "platform/pdf/pages.h"

#include <QByteArray>

namespace tav::pdf {

// The PDF file of the pages, written by libharu: PDF 1.5, only Helvetica and Helvetica-Bold
// (WinAnsi, not embedded), one blank A4 page when there are none. Any error of the writer becomes a
// tav::Error with a French message.
QByteArray writePdf(const Pages& pages);

}  // namespace tav::pdf
