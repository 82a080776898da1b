#pragma once

#include "presentation/widgets/buttons/busy_button.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include <functional>

namespace tav {

// The button that writes one spreadsheet export: an outlined grey button with a table icon and its
// label. Pressed, it runs the builder for the workbook's bytes, saves them in Le Tavelune\Exports
// under the stem (ExcelExport::save) and shows "Export enregistré dans Le Tavelune\Exports" with
// "Ouvrir", or "Export impossible : " and the error. Meanwhile a small turning circle replaces the
// icon and the button cannot be pressed; the save runs on a worker thread, and so does the builder
// when it hands its work to one:
//
//   auto* journal = new ExportButton(QStringLiteral("Journal"), QStringLiteral("Paiements"),
//       [this] { return ExportButton::inBackground([classes = m_classes, payments = m_payments, pupils = m_pupils] {
//           return ExcelExport::payments(classes, payments, pupils); }); }, this);
//
// The builder itself runs on the UI thread when pressed: read what the export needs there (repositories,
// state entries), copy it into the work, and let the work run elsewhere. It may throw, like the work.
// A button removed while its export runs lets the export finish (the file is written) and shows nothing.
// objectName "exportButton" unless the screen names it.
class ExportButton : public BusyButton {
    Q_OBJECT
public:
    using Builder = std::function<QFuture<QByteArray>()>;

    ExportButton(const QString& label, const QString& stem, Builder builder, QWidget* parent = nullptr);

    // Whether an export may be started; the button can be pressed when this holds and it is not busy.
    void setExportEnabled(bool enabled);
    bool exportEnabled() const { return m_exportEnabled; }
    QString stem() const { return m_stem; }

    // A builder's work run on a worker thread.
    static QFuture<QByteArray> inBackground(std::function<QByteArray()> work);

    static QString savedText();      // "Export enregistré dans Le Tavelune\Exports"
    static QString failurePrefix();  // "Export impossible : "

protected:
    void changeEvent(QEvent* event) override;

private:
    void run();
    void finish();
    void report(const QString& path, const QString& error);

    QString m_stem;
    Builder m_builder;
    bool m_exportEnabled = true;
    QFutureWatcher<QString>* m_watcher;
};

}  // namespace tav
