/*
 * Shows the backup folder's archives as a count in the card title, an empty-list note, and up to
 * kShown rows, each with the file name, its modification time and size, and a "Restaurer" button.
 * setPaths rebuilds every row from scratch when the list changes. setActionsEnabled switches the
 * existing row buttons and stores the state in m_enabled, so rows built later start out the same
 * way. Clicking a row emits restoreRequested with its path and its own BusyButton, so the listener
 * can show progress on that button.
 */
#include "presentation/screens/settings/backup_history_card.h"

#include "presentation/screens/settings/backup_texts.h"
#include "presentation/screens/settings/hairline.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/layout/titled_card.h"
#include "presentation/widgets/messages/empty_state.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
// The empty note and the rows container both sit in the card from the start; setPaths only toggles
// the note, and the rows container stays, empty, when there are no archives.
BackupHistoryCard::BackupHistoryCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("backupHistoryCard"));
    m_card = new TitledCard(QStringLiteral("Sauvegardes disponibles"), this);
    m_count = new QLabel(QStringLiteral("0"));
    m_count->setObjectName(QStringLiteral("backupCount"));
    m_count->setFont(theme::font(theme::TextStyle::RowTitle));
    m_card->setTrailing(m_count);
    m_empty = EmptyState::note(QStringLiteral("Aucune sauvegarde enregistrée"));
    m_empty->setObjectName(QStringLiteral("noBackupNote"));
    m_card->content()->addWidget(m_empty);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_card->content()->addWidget(rows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void BackupHistoryCard::setPaths(const QStringList& paths) {
    // The same list again does nothing. m_built makes the first call rebuild even when that first
    // list is empty and so equals the default m_paths.
    if (m_built && paths == m_paths) return;
    m_built = true;
    m_paths = paths;
    m_count->setText(QString::number(paths.size()));
    m_empty->setVisible(paths.isEmpty());

    // takeAt(0) until it returns null empties the layout, hairlines included. Widgets are hidden
    // at once so they vanish right away, and deleteLater leaves their destruction to the event
    // loop rather than doing it in the middle of this call.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // m_restore still points at the old buttons now queued for deletion; clearing it keeps
    // setActionsEnabled away from them.
    m_restore.clear();
    // Only the first kShown paths get rows: with 14 archives the count reads 14 and rows
    // backupRow_0 to backupRow_9 appear.
    const qsizetype shown = std::min<qsizetype>(paths.size(), kShown);
    for (qsizetype i = 0; i < shown; ++i) {
        const QString path = paths.at(i);
        // A hairline goes before every row but the first, so n rows get n - 1 separators.
        if (i > 0) m_rows->addWidget(settings::hairline());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("backupRow_%1").arg(i));
        auto* icon = new QLabel;
        icon->setPixmap(theme::iconPixmap(u"backup", theme::primary, 22, devicePixelRatioF()));
        auto* name = new ElidedLabel;
        name->setObjectName(QStringLiteral("backupRowName"));
        name->setText(BackupTexts::fileName(path));
        name->setFont(theme::font(theme::TextStyle::RowTitle));
        name->setColour(theme::ink);
        // Time and size are read from disk here, at rebuild; a file changed later keeps its old
        // figures until the path list itself changes.
        const QFileInfo file(path);
        auto* detail = new ElidedLabel;
        detail->setObjectName(QStringLiteral("backupRowDetail"));
        detail->setText(BackupTexts::dateTime(file.lastModified()) + QStringLiteral("  •  ") +
                        BackupTexts::size(file.size()));
        detail->setFont(theme::font(theme::TextStyle::Detail));
        detail->setColour(theme::muted);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(name);
        texts->addWidget(detail);
        auto* restore = new BusyButton(QStringLiteral("Restaurer"), theme::ButtonVariant::Text);
        restore->setObjectName(QStringLiteral("backupRowRestore"));
        // A rebuild during a busy action keeps the new buttons disabled, because m_enabled is
        // still false then.
        restore->setEnabled(m_enabled);
        // The path is captured by value, so each row reports its own archive even after m_paths is
        // replaced.
        connect(restore, &QPushButton::clicked, this, [this, path, restore] { emit restoreRequested(path, restore); });
        m_restore.append(restore);

        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        line->addWidget(icon, 0, Qt::AlignVCenter);
        line->addLayout(texts, 1);
        line->addWidget(restore, 0, Qt::AlignVCenter);
        m_rows->addWidget(row);
    }
}

void BackupHistoryCard::setActionsEnabled(bool enabled) {
    m_enabled = enabled;
    // Only the current rows are switched here; rows built later read m_enabled instead.
    for (QPushButton* button : m_restore) button->setEnabled(enabled);
}

}  // namespace tav

#include "moc_backup_history_card.cpp"
