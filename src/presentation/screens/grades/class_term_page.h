#pragma once

#include "data/models/class_model.h"
#include "platform/state/state.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace tav {

class ChoiceCombo;
class PageScaffold;
class StatePane;

// The base of the marks and report-card screens. The whole screen follows the class list: a
// progress indicator while it loads, "Erreur : " and the error when it fails, the grey "Créez d'abord une
// classe" when it is empty, else the page: the section's title, the "Classe" and "Trimestre" selectors
// first in the top bar, then the screen's own tools and actions, and a scrolling body that shows one of
// its panes at a time.
//
// Children: "classChoice", "termChoice", "emptyNote" (the empty page); the page's body scrolls in
// "pageBody". objectName "classTermPage" unless the screen names itself.
class ClassTermPage : public QWidget {
    Q_OBJECT
public:
    explicit ClassTermPage(const QString& title, QWidget* parent = nullptr);

    PageScaffold* page() const { return m_page; }
    ChoiceCombo* classChoice() const { return m_classChoice; }
    ChoiceCombo* termChoice() const { return m_termChoice; }

    // A pane of the body; `stretch` 1 for a pane that fills the page (an empty state, a progress indicator).
    // A pane made with body() as its parent is not moved, so not styled twice.
    void addPane(QWidget* pane, int stretch = 0);
    QWidget* body() const;
    void showPane(QWidget* pane);
    // A centred progress indicator to use as a pane.
    static QWidget* spinnerPane(const QString& objectName, QWidget* parent = nullptr);

    // Shows the state of the class list. With classes, gives them and keeps `selected` on one of them (the
    // first when it is none or no longer listed, which the return value's second part tells); otherwise
    // gives nothing.
    struct Classes {
        const std::vector<ClassModel>* list = nullptr;
        bool selectionChanged = false;
    };
    Classes showClasses(const state::AsyncValue<std::vector<ClassModel>>& classes, std::optional<QString>& selected);
    void showTerm(int term);

private:
    StatePane* m_root;
    PageScaffold* m_page;
    ChoiceCombo* m_classChoice;
    ChoiceCombo* m_termChoice;
    QVBoxLayout* m_body;
    QList<QWidget*> m_panes;
};

}  // namespace tav
