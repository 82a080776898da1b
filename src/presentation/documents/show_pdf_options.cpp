/*
 * Carries out the choice made in a modal PDF options dialog: the built pages are printed, or the
 * bytes are saved and the file is then opened or announced in a saved notice. The calling screen
 * is held in a QPointer and checked after the dialog and before each message. A screen closed
 * meanwhile still gets its file saved, and opened for a preview, but sees nothing. Failures are
 * caught and shown in a warning box that nothing waits for. The saved notice goes through an
 * installable presenter, and SavedNotice is used when none is installed.
 */
#include "presentation/documents/show_pdf_options.h"

#include "core/pdf/pdf_output.h"
#include "platform/error/error.h"
#include "presentation/documents/pdf_options_dialog.h"
#include "presentation/documents/pdf_printing.h"
#include "presentation/documents/saved_notice.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <QDir>
#include <exception>

namespace tav {

namespace {

// An Error gives its own message; any other exception falls back to what(), read as UTF-8.
QString textOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
    return QString::fromUtf8(e.what());
}

// Shown without waiting; the message can be selected and copied.
void erreur(QWidget* screen, const QString& title, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::NoButton, screen);
    box->setObjectName(QStringLiteral("pdfErrorDialog"));
    // open() does not block, so the box is deleted when it closes rather than by its caller.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addButton(QStringLiteral("Fermer"), QMessageBox::AcceptRole)->setObjectName(QStringLiteral("pdfErrorClose"));
    box->open();
}

// A function-local static: the presenter stays empty until setSavedNoticePresenter installs one.
SavedNoticePresenter& savedNoticePresenter() {
    static SavedNoticePresenter presenter;
    return presenter;
}

bool stillShown(const QPointer<QWidget>& screen) {
    return screen && screen->isVisible();
}

}  // namespace

void setSavedNoticePresenter(SavedNoticePresenter presenter) {
    savedNoticePresenter() = std::move(presenter);
}

void showPdfOptions(QWidget* screen, const pdf::BuiltDocument& document, const QString& fileName,
                    const QString& subFolder, const QString& title) {
    // Taken before exec(): the dialog's event loop may delete the screen, and the QPointer then
    // reads null.
    QPointer<QWidget> caller(screen);
    std::optional<PdfAction> choice;
    {
        // Scoped so that the dialog is destroyed before any saving or printing begins; only its
        // choice is kept.
        PdfOptionsDialog dialog(title, subFolder, screen);
        dialog.exec();
        choice = dialog.choice();
    }
    // The dialog was dismissed without a choice, so nothing is done.
    if (!choice) return;

    if (!stillShown(caller)) {
        // The screen went away while the dialog was open: keep the user's file, say nothing.
        if (*choice == PdfAction::print) return;
        try {
            const QString path = PdfOutput::save(document.bytes, fileName, subFolder);
            if (*choice == PdfAction::preview) PdfOutput::openFile(path);
        } catch (const std::exception&) {
        }
        return;
    }

    if (*choice == PdfAction::print) {
        try {
            printDocument(document.pages, fileName, caller);
        } catch (const std::exception& e) {
            if (stillShown(caller)) erreur(caller, QStringLiteral("Impression impossible"), textOf(e));
        }
        return;
    }

    QString path;
    try {
        path = PdfOutput::save(document.bytes, fileName, subFolder);
    } catch (const std::exception& e) {
        if (stillShown(caller)) erreur(caller, QStringLiteral("Enregistrement impossible"), textOf(e));
        return;
    }

    if (*choice == PdfAction::save) {
        if (!stillShown(caller)) return;
        const QString text = QDir::toNativeSeparators(QStringLiteral("Enregistré dans Le Tavelune/") + subFolder);
        // Captures the path by value and drops any error from opening, since the notice runs it
        // later with nowhere to report one.
        auto open = [path] {
            try {
                PdfOutput::openFile(path);
            } catch (const std::exception&) {
            }
        };
        if (savedNoticePresenter())
            savedNoticePresenter()(caller, text, open);
        else
            SavedNotice::show(caller, text, open);
        return;
    }

    // Reached only for a preview: the file just saved is opened.
    try {
        PdfOutput::openFile(path);
    } catch (const std::exception& e) {
        if (stillShown(caller)) erreur(caller, QStringLiteral("Ouverture impossible"), textOf(e));
    }
}

}  // namespace tav
