#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tav {

class PageBarLayout;

// The frame of a section screen: on the grey page, a white top bar holding the title, an optional grey
// line under it (a count, "Encaissé ce mois : ..."), the tools after the title (search, filters, choices)
// and the actions at the right end (export, create); under the bar, the body.
//
//   auto* page = new PageScaffold(QStringLiteral("Élèves"), this);
//   page->setSubtitle(QStringLiteral("128 élèves"));
//   page->addTool(m_search);
//   page->addTool(m_classFilter);
//   page->addAction(m_export);
//   page->addAction(m_enrol);
//   page->setBody(m_state, PageScaffold::Body::Fill);         // a table that scrolls by itself
//   page->setBody(content, PageScaffold::Body::Scroll, 1180); // cards and tables in a scrolling column
//
// The bar never scrolls sideways: when its row does not fit the width, the tools wrap to a line of their
// own under the title (the actions stay beside it), and when even the actions do not fit beside the title
// they take a line too; a line too narrow for its items wraps them. A Scroll body scrolls vertically, so
// nothing is clipped at 1280 x 720. Children: "pageTopBar", "pageTopBarRow", "pageTitle", "pageSubtitle",
// "pageBody" (the scroll area of a Scroll body). objectName "pageScaffold" unless named.
class PageScaffold : public QWidget {
    Q_OBJECT
public:
    enum class Body {
        Scroll,  // the body scrolls vertically in the page, at most `maxWidth` wide, centred
        Fill,    // the body fills the page under the bar (it scrolls by itself)
    };

    explicit PageScaffold(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

    // After the title, left to right.
    void addTool(QWidget* tool);
    // At the right end, left to right.
    void addAction(QWidget* action);
    // A line under the bar's row, inside the white bar (the tabs of the services screen).
    void setBarBottom(QWidget* widget);

    void setBody(QWidget* body, Body mode = Body::Scroll, int maxWidth = 0);
    QWidget* body() const { return m_body; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QWidget* m_barRow = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    PageBarLayout* m_row;
    QVBoxLayout* m_barLayout;
    QVBoxLayout* m_layout;
    QWidget* m_bar = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_bodyHost = nullptr;  // the scroll area or the column that holds the body
};

}  // namespace tav
