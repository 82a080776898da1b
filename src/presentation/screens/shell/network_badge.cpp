/*
 * A sidebar pill button showing the watched network status. Each change makes the watcher rerun
 * refresh, which copies the status and takes the text, tooltip and accessible name from its look.
 * paintEvent draws the pill, the focus ring, a coloured dot and the label. A click opens a
 * connection dialog built with the status last shown.
 */
#include "presentation/screens/shell/network_badge.h"

#include "presentation/providers/network_providers.h"
#include "presentation/screens/shell/network_dialog.h"
#include "presentation/screens/shell/network_status_look.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {
namespace {

constexpr int kHeight = 24;
constexpr int kPadding = 10;
constexpr qreal kDot = 7;
constexpr int kGap = 8;

}  // namespace

NetworkBadge::NetworkBadge(state::Container& container, QWidget* parent)
    : PaintedButton(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("networkBadge"));
    setFont(theme::font(theme::TextStyle::Caption));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &NetworkBadge::openDialog);
    refresh();
}

void NetworkBadge::refresh() {
    // Before the service's first result there is no value: the badge says offline.
    const NetworkStatus* latest = m_watch.watch(networkStatusProvider).valueOrNull();
    // The status is copied, so paintEvent and openDialog use the value from the last refresh.
    m_status = latest ? *latest : NetworkStatus::offline;
    const NetworkStatusLook look = lookOf(m_status);
    setText(look.label);
    setToolTip(look.label + QLatin1Char('\n') + look.explanation);
    setAccessibleName(look.label);
    // sizeHint depends on the label's width, so a new label asks the layout for new geometry.
    updateGeometry();
    update();
}

void NetworkBadge::openDialog() {
    // The dialog is given the badge's status so it has something to show before its own watch
    // reports a value.
    auto* dialog = new NetworkDialog(m_container, m_status, this);
    dialog->openFor(this, {});
}

QSize NetworkBadge::sizeHint() const {
    // Width is 10 + 7 + 8 + the text width + 10, so 35 pixels plus the label; the height is fixed
    // at 24.
    return {kPadding + int(kDot) + kGap + fontMetrics().horizontalAdvance(text()) + kPadding, kHeight};
}

void NetworkBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isHovered() ? 30 : 16));
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height gives the pill round ends.
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    paintRing(p, QRectF(rect()), height() / 2.0, Ground::Dark);

    const NetworkStatusLook look = lookOf(m_status);
    paintStatusDot(p, QPointF(kPadding + kDot / 2, height() / 2.0), kDot, look.colour, true);
    p.setPen(theme::onDarkMuted);
    p.setFont(font());
    p.drawText(QRectF(kPadding + kDot + kGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tav

#include "moc_network_badge.cpp"
