#pragma once

#include "core/pdf/pdf_output.h"

#include <QDialog>

#include <optional>

class QIcon;

namespace tav {

// The small choice asked right after a document is built: open it, only save it, or print it.
class PdfOptionsDialog : public QDialog {
    Q_OBJECT
public:
    PdfOptionsDialog(const QString& title, const QString& subFolder, QWidget* parent = nullptr);

    // The tile chosen; nothing when the dialog was cancelled or closed.
    std::optional<PdfAction> choice() const { return m_choice; }

private:
    QWidget* option(const QString& objectName, const QIcon& icon, const QString& title, const QString& explanation,
                    PdfAction action);

    std::optional<PdfAction> m_choice;
};

}  // namespace tav
