#pragma once

#include "platform/pdf/document.h"

#include <QString>

#include <functional>

class QWidget;

namespace tav {

// How a screen is told that a document was saved in `text`, with "Ouvrir" running `open`. The application
// installs its message bars here so that the notice queues with the others; without one, a bar of
// this module's own is shown.
using SavedNoticePresenter = std::function<void(QWidget* screen, const QString& text, std::function<void()> open)>;
void setSavedNoticePresenter(SavedNoticePresenter presenter);

// Asks whether to open, only save or print a document just built, does it, and reports a
// failure in an error dialog; never throws. Its bytes are what is saved; printing draws its pages.
// `screen` is the calling screen: when it has been closed meanwhile, a save (and opening) still
// happens but nothing is shown.
void showPdfOptions(QWidget* screen, const pdf::BuiltDocument& document, const QString& fileName,
                    const QString& subFolder, const QString& title);

}  // namespace tav
