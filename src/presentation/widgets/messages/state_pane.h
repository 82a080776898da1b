#pragma once

#include <QStackedWidget>

class QLabel;

namespace tav {

class Spinner;

// The body of a screen that follows an asynchronous state entry: a centred progress indicator while it
// loads, the centred text "Erreur : " and the error when it fails, the screen's empty state when the list
// is empty, and otherwise the content. Switching keeps every page's widgets, so the content (a table, a
// field being typed in) is never rebuilt by a reload.
//
//   m_body = new StatePane(this);
//   m_body->setContent(m_table);
//   m_body->setEmpty(m_emptyState);
//   // in refresh():
//   if (value.isLoading()) m_body->showLoading();
//   else if (value.hasError()) m_body->showError(value.error());
//   else if (list.empty()) m_body->showEmpty();
//   else m_body->showContent();
//
// Children: "statePaneSpinner", "statePaneError". objectName "statePane" unless named.
class StatePane : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Content };

    explicit StatePane(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    void setEmpty(QWidget* empty);
    QWidget* content() const { return m_content; }
    QWidget* empty() const { return m_empty; }

    void showLoading();
    void showError(const QString& message);
    void showEmpty();
    void showContent();
    State state() const { return m_state; }
    QString errorText() const;

private:
    void replace(QWidget*& slot, QWidget* widget);

    QWidget* m_loading;
    QLabel* m_error;
    QWidget* m_empty;
    QWidget* m_content;
    State m_state = State::Loading;
};

}  // namespace tav
