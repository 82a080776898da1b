/*
 * Builds the page shown after a restore closed the database: a page-coloured background and a
 * centred, fixed-width message whose single button closes the top-level window.
 */
#include "presentation/screens/shell/restart_page.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/messages/empty_state.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

RestartPage::RestartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("restartPage"));
    // Auto-fill is needed for the palette's Window colour to be painted behind the message.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, theme::pageBackground);
    setPalette(page);

    auto* message = new EmptyState(
        theme::icon(u"refresh", theme::primary, 56), QStringLiteral("Redémarrez Le Tavelune"),
        QStringLiteral("La base de données a été fermée pour une restauration. Fermez puis rouvrez Le Tavelune pour "
                       "continuer : les données seront chargées au prochain démarrage."),
        this);
    message->setFixedWidth(520);  // the text wraps in a readable column
    m_close = message->setAction(QStringLiteral("Fermer Le Tavelune"));
    m_close->setObjectName(QStringLiteral("restartCloseButton"));
    // window() is the top-level window holding this page, so the whole window closes, not only the
    // page.
    connect(m_close, &QPushButton::clicked, this, [this] { window()->close(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message, 0, Qt::AlignCenter);
}

}  // namespace tav

#include "moc_restart_page.cpp"
