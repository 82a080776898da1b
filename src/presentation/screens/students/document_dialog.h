#pragma once

#include "core/pdf/documents_pdf.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QDate>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace tav {

// "Éditer un document": one of the six official documents for one pupil. The list of documents first;
// a document picked shows its few inputs (dates, reason, minutes, destination, time), which every
// document shares, and "Générer" builds the PDF with the school's settings, the pupil's class and
// balance, closes the dialog and hands the document to the PDF options (open, save in Documents, print).
// Nothing is checked and nothing is written to the database.
//
// Children: "documentPicker", one "documentTile_<value>" per document (documentTile_billetRetard...),
// "documentForm", "documentDate", "documentEndDate", "documentMeetingDate", "documentReason",
// "documentLateness", "documentDestination", "documentMeetingTime", "documentChange", "documentGenerate".
// objectName "documentDialog".
class DocumentDialog : public FormDialog {
    Q_OBJECT

public:
    // Where a built document goes; the application's is showPdfOptions.
    using Output = std::function<void(QWidget* screen, const pdf::BuiltDocument& document, const QString& fileName,
                                      const QString& subFolder, const QString& title)>;

    // What the user has typed and picked, shared by every document and kept when changing document.
    struct Inputs {
        QDate date;                    // the tickets' day, the removal day
        std::optional<QDate> endDate;  // the last day of an absence
        QDate meetingDate;             // the parents' appointment
        QString reason;
        QString lateness = QStringLiteral("15");
        QString destination;
        QString meetingTime = QStringLiteral("10h00");
    };

    DocumentDialog(state::Container& container, const StudentModel& pupil, QWidget* parent, Output output = {});

    std::optional<OfficialDocument> chosen() const { return m_chosen; }
    // Shows the document's inputs, or the list again for none.
    void choose(std::optional<OfficialDocument> document);
    const Inputs& inputs() const { return m_inputs; }
    // The parameters the document is built with, from the inputs.
    DocumentParams params() const;

    // The last day a date box offers: tomorrow, or a year ahead for a future date (the appointment).
    static QDate lastDay(bool future, const QDate& today = QDate::currentDate());

protected:
    void showEvent(QShowEvent* event) override;
    // "Générer".
    void submit() override;

private:
    QWidget* buildPicker();
    QWidget* buildForm(OfficialDocument document);
    QWidget* dateBox(const QString& title, const QString& name, std::optional<QDate> value, bool future,
                     std::function<void(const QDate&)> picked);
    QWidget* textBox(const QString& title, const QString& hint, const QString& name, QString Inputs::*value,
                     bool numeric = false);
    void build(const SchoolConfigModel& config, const std::optional<StudentBalance>& balance);

    state::Container& m_container;
    StudentModel m_pupil;
    Output m_output;
    Inputs m_inputs;
    std::optional<OfficialDocument> m_chosen;
    QStackedWidget* m_pages;
    QScrollArea* m_formScroll;
    QWidget* m_form = nullptr;
    QPushButton* m_change;
};

}  // namespace tav
