/*
 * Stacks four pages in a fixed order: loading, error, empty, content. Each show method sets both
 * the recorded state and the current page. The pane starts on loading, which matches the default
 * state. The content and empty pages start as blank placeholders that setContent and setEmpty swap
 * out.
 */
#include "presentation/widgets/messages/state_pane.h"

#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

StatePane::StatePane(QWidget* parent)
    : QStackedWidget(parent),
      m_loading(new QWidget(this)),
      m_error(new QLabel(this)),
      m_empty(new QWidget(this)),
      m_content(new QWidget(this)) {
    setObjectName(QStringLiteral("statePane"));
    auto* spinner = new Spinner(32, m_loading);
    spinner->setObjectName(QStringLiteral("statePaneSpinner"));
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_error->setObjectName(QStringLiteral("statePaneError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(24, 24, 24, 24);
    theme::setTextStyle(m_error, theme::TextStyle::Body);
    for (QWidget* page : {m_loading, static_cast<QWidget*>(m_error), m_empty, m_content}) addWidget(page);
    setCurrentWidget(m_loading);
}

// Swaps a page in place. A null or unchanged widget is ignored. Otherwise the old page is deleted,
// the new one takes its index, and it stays current if the old one was. The recorded state is not
// touched.
void StatePane::replace(QWidget*& slot, QWidget* widget) {
    if (!widget || widget == slot) return;
    const bool current = currentWidget() == slot;
    const int at = indexOf(slot);
    removeWidget(slot);
    // The pane owns what it was given: setting content twice deletes the first content widget.
    delete slot;
    slot = widget;
    insertWidget(at, widget);
    if (current) setCurrentWidget(widget);
}

void StatePane::setContent(QWidget* content) {
    replace(m_content, content);
}

void StatePane::setEmpty(QWidget* empty) {
    replace(m_empty, empty);
}

void StatePane::showLoading() {
    m_state = State::Loading;
    setCurrentWidget(m_loading);
}

void StatePane::showError(const QString& message) {
    m_state = State::Error;
    m_error->setText(QStringLiteral("Erreur : ") + message);
    setCurrentWidget(m_error);
}

void StatePane::showEmpty() {
    m_state = State::Empty;
    setCurrentWidget(m_empty);
}

void StatePane::showContent() {
    m_state = State::Content;
    setCurrentWidget(m_content);
}

QString StatePane::errorText() const {
    return m_error->text();
}

}  // namespace tav

#include "moc_state_pane.cpp"
