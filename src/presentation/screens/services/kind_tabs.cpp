#include "presentation/screens/services/kind_tabs.h"

#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace tav {
namespace {

constexpr int kIconSize = 18;

class KindTab : public QAbstractButton {
public:
    KindTab(ServiceType kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
        setText(ServiceKind::tabLabel(kind));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab; a click chooses without leaving a focus frame behind.
        setFocusPolicy(Qt::TabFocus);
        setObjectName(QStringLiteral("tab_") + ServiceTypeX::name(kind));
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(theme::font(14, QFont::Bold));
        return {16 + kIconSize + 8 + metrics.horizontalAdvance(text()) + 16, 44};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor colour = on ? theme::primary : theme::muted;
        const QRect content = rect().adjusted(16, 0, -16, -3);
        const QIcon icon = ServiceKind::icon(m_kind, colour, kIconSize);
        p.drawPixmap(content.left(), content.center().y() - kIconSize / 2,
                     icon.pixmap(QSize(kIconSize, kIconSize), p.device()->devicePixelRatioF()));
        p.setFont(theme::font(14, on ? QFont::Bold : QFont::Medium));
        p.setPen(colour);
        p.drawText(content.adjusted(kIconSize + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (on) p.fillRect(QRect(0, height() - 3, width(), 3), theme::primary);
        if (hasFocus()) {
            p.setPen(QPen(theme::primary, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 4.5, -2.5, -6.5), 4, 4);
        }
    }

private:
    ServiceType m_kind;
};

}  // namespace

KindTabs::KindTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kindTabs"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    for (const ServiceType kind : ServiceTypeX::values()) {
        auto* tab = new KindTab(kind, this);
        connect(tab, &QAbstractButton::clicked, this, [this, kind] { choose(kind); });
        tab->installEventFilter(this);
        layout->addWidget(tab);
        m_tabs << tab;
    }
    layout->addStretch(1);
    setKind(ServiceType::cantine);
}

QAbstractButton* KindTabs::tab(ServiceType kind) const {
    return m_tabs.value(ServiceTypeX::index(kind));
}

void KindTabs::setKind(ServiceType kind) {
    m_kind = kind;
    for (const ServiceType each : ServiceTypeX::values()) tab(each)->setChecked(each == kind);
}

void KindTabs::choose(ServiceType kind) {
    const bool changed = kind != m_kind;
    setKind(kind);
    if (changed) emit kindChosen(kind);
}

bool KindTabs::eventFilter(QObject* watched, QEvent* event) {
    // The focused tab's arrow keys move the choice.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KindTabs::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QList<ServiceType> kinds = ServiceTypeX::values();
    const int next = ServiceTypeX::index(m_kind) + step;
    if (next >= 0 && next < kinds.size()) {
        choose(kinds[next]);
        tab(kinds[next])->setFocus(Qt::TabFocusReason);
    }
}

}  // namespace tav

#include "moc_kind_tabs.cpp"
