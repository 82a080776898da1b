#pragma once

#include "data/models/access_code_model.h"
#include "platform/state/state.h"
#include "presentation/screens/portal/portal_holder.h"
#include "presentation/widgets/lists/record_table_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;
class QLabel;

namespace tav {

class BusyButton;
class DataTableView;
class HolderDetails;
class InfoStrip;
class PageScaffold;
class SearchField;
class SegmentedToggle;

// The "Portail" section (director only): the guardians, or the teachers, with their portal access code of
// the year. The director issues and replaces codes one by one or for everybody who lacks one, copies a
// code, prints a holder's access sheet, sends the code by WhatsApp, and opens the publication dialog
// (only while online). The role shown and the search last as long as the screen.
// Children: "roleToggle", "codeSearch", "generateMissingButton", "publishButton", "portalBanner",
// "codesTable", "codesEmptyNote".
class AccessCodesScreen : public QWidget {
    Q_OBJECT
public:
    explicit AccessCodesScreen(state::Container& container, QWidget* parent = nullptr);
    ~AccessCodesScreen() override;

    PortalRole role() const { return m_role; }
    RecordTable<PortalHolder>* table() const;
    DataTableView* tableView() const { return m_view; }
    bool isGeneratingAll() const { return m_bulk != nullptr; }

private:
    struct BulkIssue;

    void refresh();
    void setRole(PortalRole role);
    void onButton(int row, int column);
    void generer(const PortalHolder& holder);
    void issueFor(const PortalHolder& holder);
    void genererTous();
    void issueStep();
    void endBulk(const std::optional<QString>& error);
    void imprimer(const PortalHolder& holder);
    void envoyerCode(const PortalHolder& holder);
    void openPublication();

    state::Container& m_container;
    state::Watcher m_watch;
    PortalRole m_role = PortalRole::parent;
    QString m_search;
    bool m_canWrite = false;
    std::unique_ptr<BulkIssue> m_bulk;

    PageScaffold* m_page;
    SegmentedToggle* m_toggle;
    SearchField* m_searchField;
    BusyButton* m_generateAll;
    QPushButton* m_publish;
    InfoStrip* m_banner;
    QStackedWidget* m_body;
    QLabel* m_empty;
    DataTableView* m_view;
    HolderDetails* m_details;
    RecordTable<PortalHolder>* m_tables[2] = {nullptr, nullptr};  // parents, teachers (made when first shown)
};

}  // namespace tav
