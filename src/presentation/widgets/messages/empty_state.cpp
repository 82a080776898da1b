/*
 * Builds the centred placeholder of an empty list: an icon label, a title and an explanatory line
 * stacked between two equal stretches, so the group stays centred at any height. setIcon tints and
 * enlarges the icon, and setTexts hides the second line when it is empty. setAction inserts a
 * primary button on its first call and only relabels it on later calls. note is a separate factory
 * for a single grey line and needs no EmptyState.
 */
#include "presentation/widgets/messages/empty_state.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kIconSize = 56;

}  // namespace

EmptyState::EmptyState(const QIcon& icon, const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_title(new QLabel(this)), m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("emptyState"));
    m_icon->setObjectName(QStringLiteral("emptyStateIcon"));
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_text->setObjectName(QStringLiteral("emptyStateText"));
    // Plain text, so that a name is never read as markup; word wrap lets a long title break within
    // the width.
    for (QLabel* label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    m_title->setFont(theme::font(theme::TextStyle::EmptyTitle));
    theme::setTextStyle(m_text, theme::TextStyle::Muted);
    m_icon->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 32);
    layout->setSpacing(8);
    // The last item of the layout is the bottom stretch, and setAction relies on that when it
    // inserts before it.
    layout->addStretch(1);
    // The texts take the whole width and centre themselves, so that they wrap rather than overflow.
    layout->addWidget(m_icon);
    layout->addSpacing(8);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch(1);
    setIcon(icon);
    setTexts(title, text);
}

QLabel* EmptyState::note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("emptyNote"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(16, 24, 16, 24);
    theme::setTextStyle(label, theme::TextStyle::Muted);
    return label;
}

void EmptyState::setTexts(const QString& title, const QString& text) {
    m_title->setText(title);
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
}

void EmptyState::setIcon(const QIcon& icon) {
    m_iconSource = icon;
    m_icon->setVisible(!icon.isNull());
    if (icon.isNull()) return;
    // Tinted at the widget's device pixel ratio so the pixmap is sharp on dense screens: at ratio
    // 2 the target is 112 device pixels.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = theme::tinted(icon, theme::hint, kIconSize, ratio);
    // An icon given at a small size is drawn larger rather than left small.
    if (picture.width() < kIconSize * ratio) {
        // Example at ratio 2: a picture 36 pixels wide is under 112, so it is scaled up to fit 112
        // by 112, keeping its aspect.
        picture = picture.scaled(QSize(kIconSize, kIconSize) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Sets the ratio explicitly so the label draws the picture at 56 logical pixels, whatever
        // ratio the scaled copy carries.
        picture.setDevicePixelRatio(ratio);
    }
    m_icon->setPixmap(picture);
}

QPushButton* EmptyState::setAction(const QString& label, const QIcon& icon) {
    // Created once; later calls reuse the same button, so a pointer returned earlier stays valid
    // and its connections stay in place.
    if (!m_action) {
        m_action = new QPushButton(this);
        m_action->setObjectName(QStringLiteral("emptyStateAction"));
        theme::setVariant(m_action, theme::ButtonVariant::Primary);
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        // Under the texts, before the bottom stretch.
        layout->insertSpacing(layout->count() - 1, 12);
        layout->insertWidget(layout->count() - 1, m_action, 0, Qt::AlignHCenter);
    }
    m_action->setText(label);
    // Tinted in the surface colour so it shows on the filled button, and rendered at ratio 2. A
    // null icon clears any icon left from an earlier call.
    m_action->setIcon(icon.isNull() ? QIcon() : QIcon(theme::tinted(icon, theme::surface, 18, 2.0)));
    return m_action;
}

// Deleting the child takes it out of the layout, and the next setAction builds a new button. With
// no button, deleting null does nothing.
void EmptyState::removeAction() {
    delete m_action;
    m_action = nullptr;
}

QString EmptyState::title() const {
    return m_title->text();
}

QString EmptyState::text() const {
    return m_text->text();
}

}  // namespace tav

#include "moc_empty_state.cpp"
