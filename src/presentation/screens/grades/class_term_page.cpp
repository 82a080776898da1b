#include "presentation/screens/grades/class_term_page.h"

#include "presentation/screens/grades/mark_selectors.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/spinner.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {

ClassTermPage::ClassTermPage(const QString& title, QWidget* parent)
    : QWidget(parent),
      m_root(new StatePane(this)),
      // Made in their places: a widget that changes parent is styled a second time.
      m_page(new PageScaffold(title, m_root)),
      m_classChoice(MarkSelectors::makeClassChoice()),
      m_termChoice(MarkSelectors::makeTermChoice()) {
    setObjectName(QStringLiteral("classTermPage"));
    // The page is the pane shown as soon as it is there, while it is still empty: switching to it once it is
    // filled would lay the whole page out at the size the screen has before it is placed, and again at its own.
    // The class list's state replaces it before the first frame when the list is not there.
    m_root->setContent(m_page);
    m_root->showContent();
    m_page->addTool(new LabeledControl(QStringLiteral("Classe"), m_classChoice));
    m_page->addTool(new LabeledControl(QStringLiteral("Trimestre"), m_termChoice));

    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_page->setBody(body, PageScaffold::Body::Scroll, 1180);
    // Tab goes from the top bar straight to the body's first field; the page follows the field in focus.
    m_page->scrollArea()->setFocusPolicy(Qt::NoFocus);

    m_root->setEmpty(EmptyState::note(QStringLiteral("Créez d'abord une classe"), m_root));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
}

void ClassTermPage::addPane(QWidget* pane, int stretch) {
    m_body->addWidget(pane, stretch);
    m_panes << pane;
}

QWidget* ClassTermPage::body() const {
    return m_body->parentWidget();
}

void ClassTermPage::showPane(QWidget* shown) {
    for (QWidget* pane : std::as_const(m_panes)) pane->setVisible(pane == shown);
}

QWidget* ClassTermPage::spinnerPane(const QString& objectName, QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(objectName);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(new Spinner(28, pane), 0, Qt::AlignCenter);
    return pane;
}

ClassTermPage::Classes ClassTermPage::showClasses(const state::AsyncValue<std::vector<ClassModel>>& classes,
                                                  std::optional<QString>& selected) {
    // While the list is read again, the one shown stays.
    const std::vector<ClassModel>* list = classes.valueOrNull();
    if (classes.display() == state::Phase::Error) {
        m_root->showError(classes.error()->message());
        return {};
    }
    if (!list) {
        m_root->showLoading();
        return {};
    }
    if (list->empty()) {
        m_root->showEmpty();
        return {};
    }
    m_root->showContent();
    const bool listed =
        selected && std::any_of(list->begin(), list->end(), [&](const ClassModel& c) { return c.id == *selected; });
    if (!listed) selected = list->front().id;
    MarkSelectors::setEntries(m_classChoice, MarkSelectors::classEntries(*list));
    m_classChoice->setValue(*selected);
    return {list, !listed};
}

void ClassTermPage::showTerm(int term) {
    m_termChoice->setValue(term);
}

}  // namespace tav

#include "moc_class_term_page.cpp"
