/*
 * Builds a dialog that offers a list of entries and answers with the chosen entry's value. The
 * constructor fills a QListWidget with one fixed-height row per entry and stores each entry's
 * value on its row under Qt::UserRole. A click or an activation of a row reads that value back and
 * passes it to finishWith. choose() creates the dialog, opens it for the parent and unwraps the
 * DialogResult, so the callback sees only a chosen value.
 */
#include "presentation/widgets/dialogs/choice_list_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Each row's height in pixels; the list's fixed height is worked out from it as well.
constexpr int kRowHeight = 44;

}  // namespace

ChoiceListDialog::ChoiceListDialog(QWidget* parent, const Options& options)
    : ModalDialog(parent, options.title), m_list(new QListWidget(card())) {
    setObjectName(QStringLiteral("choiceListDialog"));
    setCloseButtonShown(true);
    setContentWidth(400);
    m_list->setObjectName(QStringLiteral("choiceList"));
    // A list as every list: a click never scrolls it, the keys bring their row into view.
    lists::adopt(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(
        QStringLiteral(
            "QListWidget#choiceList { background: %1; border: 1px solid %2; border-radius: 8px; outline: none; }"
            "QListWidget#choiceList::item { padding: 0px 12px; border-bottom: 1px solid %2; color: %3; }"
            "QListWidget#choiceList::item:hover { background: %4; }"
            "QListWidget#choiceList::item:selected { background: %5; color: %3; }")
            .arg(theme::css(theme::surface), theme::css(theme::border), theme::css(theme::ink),
                 theme::css(theme::rowHover), theme::css(theme::primarySoft)));
    for (const Entry& entry : options.entries) {
        auto* item = new QListWidgetItem(entry.label, m_list);
        // The click and activation handlers below read the answer back from this role.
        item->setData(Qt::UserRole, entry.value);
        // A width of 0 leaves the row as wide as the list; every row has the same height, which
        // matches setUniformItemSizes.
        item->setSizeHint(QSize(0, kRowHeight));
    }
    // Shows at most 7 rows before the list scrolls, plus 2 px for the 1 px border at the top and
    // bottom. For example, 3 entries give 3*44+2 = 134 px, 12 entries give 7*44+2 = 310 px, and no
    // entries give 2 px.
    m_list->setFixedHeight(qMin(int(options.entries.size()), 7) * kRowHeight + 2);
    // Starting on row 0 lets Enter answer the first entry at once; an empty list has no row to
    // select.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    body()->addWidget(m_list);
    if (!options.note.isEmpty()) {
        auto* note = new QLabel(options.note, card());
        note->setObjectName(QStringLiteral("choiceListNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        theme::setTextStyle(note, theme::TextStyle::Caption);
        body()->addWidget(note);
    }
    QPushButton* cancelButton = addAction(QStringLiteral("Annuler"));
    cancelButton->setObjectName(QStringLiteral("choiceListCancel"));
    connect(cancelButton, &QPushButton::clicked, this, &ModalDialog::cancel);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { finishWith(item->data(Qt::UserRole)); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { finishWith(item->data(Qt::UserRole)); });
    // With focus on the list, the arrow keys and Enter work as soon as the dialog opens.
    m_list->setFocus();
}

ChoiceListDialog* ChoiceListDialog::choose(QWidget* parent, const Options& options,
                                           std::function<void(const QVariant&)> then) {
    auto* dialog = new ChoiceListDialog(parent, options);
    dialog->openFor(parent, [then = std::move(then)](const DialogResult& result) {
        // A cancelled or dismissed result holds no QVariant, so valueAs yields none and `then` is
        // skipped; a null `then` is skipped too.
        if (const auto value = result.valueAs<QVariant>(); value && then) then(*value);
    });
    return dialog;
}

}  // namespace tav

#include "moc_choice_list_dialog.cpp"
