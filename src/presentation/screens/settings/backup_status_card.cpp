/*
 * Shows how old the newest backup is as a coloured badge, a title and a detail line, next to the
 * save button the tab reaches through saveButton(). The widgets are built once in the constructor.
 * setStatus then recolours and rewrites them each time the tab passes the newest backup time and
 * the current clock, leaving the lateness rule and all wording to BackupTexts.
 */
#include "presentation/screens/settings/backup_status_card.h"

#include "presentation/screens/settings/backup_texts.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {
namespace {

// Side, in pixels, of the square badge holding the status icon.
constexpr int kIconBox = 48;

}  // namespace

BackupStatusCard::BackupStatusCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("backupStatusCard"));
    auto* card = new TitledCard(QString(), this);
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("backupStatusIcon"));
    // A fixed size keeps the badge square, whatever the length of the title beside it.
    m_icon->setFixedSize(kIconBox, kIconBox);
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("backupStatusTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(theme::font(theme::TextStyle::LargeFigure));
    m_detail = new QLabel;
    m_detail->setObjectName(QStringLiteral("backupStatusDetail"));
    m_detail->setWordWrap(true);
    theme::setTextStyle(m_detail, theme::TextStyle::Muted);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);

    m_save = new BusyButton(QStringLiteral("Sauvegarder maintenant"), theme::ButtonVariant::Primary);
    m_save->setObjectName(QStringLiteral("backupNowButton"));
    m_save->setIcon(theme::icon(u"save", Qt::white, 18));
    // When busy, the button uses the InPlaceOfIcon look, in place of its save icon.
    m_save->setBusyLook(BusyButton::BusyLook::InPlaceOfIcon);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    card->content()->addLayout(row);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

void BackupStatusCard::setStatus(const std::optional<QDateTime>& last, const QDateTime& now) {
    // Every colour and the icon below follow this one flag: late gives error on errorBackground
    // with the warning icon, otherwise primary on primarySoft with the verified icon.
    m_late = BackupTexts::isLate(last, now);
    const QColor colour = m_late ? theme::error : theme::primary;
    const QColor background = m_late ? theme::errorBackground : theme::primarySoft;
    // The badge's fill and its 12px rounded corners come from a style sheet, with theme::css
    // turning the colour into text.
    m_icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(theme::css(background)));
    // devicePixelRatioF() is passed so the 26px icon is drawn at the screen's real density.
    m_icon->setPixmap(m_late ? theme::iconPixmap(u"warning", colour, 26, devicePixelRatioF())
                             : theme::iconPixmap(u"verified", colour, 26, devicePixelRatioF()));
    m_title->setText(BackupTexts::statusTitle(last, now));
    // The title colour goes through the palette's WindowText role, the role a QLabel draws its
    // text with.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_title->setPalette(palette);
    // The detail depends only on the last backup time; the title depends on both times.
    m_detail->setText(BackupTexts::statusDetail(last));
}

}  // namespace tav

#include "moc_backup_status_card.cpp"
