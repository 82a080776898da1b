#pragma once

#include "core/import/import_executor.h"
#include "core/import/import_result.h"

#include <QString>
#include <QWidget>

class QColor;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tav {

class ImportRowsList;
class Pill;
class ThinProgressBar;

// The bodies of the import dialog, one per state. Each is plain display: the dialog decides which shows.

// Before any file: how to prepare the workbook and which columns are recognised. objectName "importStartView".
QWidget* makeImportStartView(QWidget* parent);

// While the lines are written: a bar and "12 / 300 élèves importés". objectName "importProgressView".
class ImportProgressView : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgressView(QWidget* parent = nullptr);
    void setProgress(int done, int total);

private:
    ThinProgressBar* m_bar;
    QLabel* m_label;
};

// What the read gave: the file's errors, or the counts, the unknown classes and every line.
// objectName "importReviewView"; children "importFileName", "importLineCount", "importReadyPill",
// "importErrorPill", "importUnknownClasses", "importRowsList", "importFileErrors".
class ImportReviewView : public QWidget {
    Q_OBJECT
public:
    explicit ImportReviewView(QWidget* parent = nullptr);
    // `listed` is the list's own copy of the result's lines, made where copying costs the window nothing.
    void setResult(const ImportResult& result, const QString& fileName, std::vector<ImportRow> listed);
    ImportRowsList* rowsList() const { return m_rows; }

private:
    QStackedWidget* m_pages;
    QWidget* m_failure;
    QLabel* m_fileErrors;
    QLabel* m_fileName;
    QLabel* m_lineCount;
    Pill* m_ready;
    Pill* m_inError;
    QWidget* m_unknown;
    ImportRowsList* m_rows;
};

// The end of a run: the counts and the failed lines. objectName "importSummaryView"; children
// "importCreatedCount", "importParentsCreatedCount", "importParentsLinkedCount", "importSkippedCount" (only
// when lines were skipped), "importFailures" (only when lines failed).
class ImportSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit ImportSummaryView(QWidget* parent = nullptr);
    // Makes and styles what every summary shows, ahead of the run's end: the summary then costs the window
    // only its figures. setSummary() does it when it has not been done.
    void prepare();
    void setSummary(const ImportSummary& summary);

private:
    // A caption and its figure (empty), inserted as item `at` of the content's layout.
    QLabel* addLine(int at, const QString& text, const QColor& colour, const QString& name);

    QScrollArea* m_area;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QLabel* m_created = nullptr;
    QLabel* m_parentsCreated = nullptr;
    QLabel* m_parentsLinked = nullptr;
    bool m_filled = false;  // the content shows a summary: another needs a new one
};

}  // namespace tav
