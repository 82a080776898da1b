#pragma once

#include "core/import/import_executor.h"
#include "core/import/import_result.h"

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;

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
    void setResult(const ImportResult& result, const QString& fileName);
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
// "importCreatedCount", "importParentsCreatedCount", "importParentsLinkedCount", "importSkippedCount",
// "importFailures".
class ImportSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit ImportSummaryView(QWidget* parent = nullptr);
    void setSummary(const ImportSummary& summary);

private:
    QWidget* m_content;
};

}  // namespace tav
