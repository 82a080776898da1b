#pragma once

#include "core/sync/publication_service.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;

namespace tav {

class InfoStrip;
class Spinner;

// The gathering under way: a progress ring and the step's text ("Absences…"), or the error that
// stopped it. Children: "publicationStep", "publicationError".
class PublicationProgressView : public QWidget {
    Q_OBJECT
public:
    explicit PublicationProgressView(QWidget* parent = nullptr);
    void setStep(const QString& text);
    void setError(const QString& message);

private:
    Spinner* m_spinner;
    QLabel* m_step;
    QLabel* m_error;
};

// What is about to be sent: the last publication, six count lines, what the sending does, and the
// orange box while there is no connection. Children: "lastPublication", "count_eleves", "count_notes",
// "count_bulletins", "count_absences", "count_soldes", "count_comptes" (each with its "countValue"),
// "publicationInfo", "offlineStrip".
class PublicationSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit PublicationSummaryView(QWidget* parent = nullptr);
    void setContent(const std::optional<QDateTime>& last, const PublicationPayload& payload,
                    const QDateTime& now = QDateTime::currentDateTime());
    void setOnline(bool online);

private:
    QLabel* m_last;
    QWidget* m_lines;
    InfoStrip* m_offline;
};

// How the sending ended. Children: "resultTitle", "resultMessage", "resultCounts", "resultPortal".
class PublicationResultView : public QWidget {
    Q_OBJECT
public:
    explicit PublicationResultView(QWidget* parent = nullptr);
    void setResult(const PublicationResult& result);

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_message;
    QWidget* m_box;
    QLabel* m_counts;
    QLabel* m_portal;
};

}  // namespace tav
