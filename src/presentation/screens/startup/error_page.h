#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tav {

// A full page with the start-up failure ("Erreur : " and its text) and a way to try again.
class ErrorPage : public QWidget {
    Q_OBJECT

public:
    explicit ErrorPage(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString text() const;

signals:
    void retryRequested();

private:
    QLabel* m_text = nullptr;
    QPushButton* m_retry = nullptr;
};

}  // namespace tav
