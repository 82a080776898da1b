#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tav {

// A full page with the start-up failure ("Erreur : " and its whole text) in a card centred on the page, and
// a way to try again. The card is as wide as the text needs, up to a readable line length; a longer text
// wraps, and a text too tall for the window scrolls.
class ErrorPage : public QWidget {
    Q_OBJECT

public:
    explicit ErrorPage(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString text() const;

    // The widest line of text before it wraps.
    static constexpr int kMaxTextWidth = 720;

signals:
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitText();

    QScrollArea* m_scroll = nullptr;
    QFrame* m_card = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_retry = nullptr;
};

}  // namespace tav
