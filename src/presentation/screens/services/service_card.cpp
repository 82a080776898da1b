/*
 * A tile for one service. The header is painted by the widget itself: the name, a "Complet" badge
 * when the service is full, fees and supervisor, and places with a bar. A body with the details
 * and one chip per running subscription is made on first opening. The header's texts have no
 * widgets: Painted items occupy the layout slots, measure() feeds them sizes from the fonts, and
 * paintEvent draws into the rectangles the layouts give them. refresh recomputes every figure and
 * remeasures whenever m_watch reports a change. Chips are rebuilt only on an open tile; a closed
 * tile marks them stale for its next opening.
 */
#include "presentation/screens/services/service_card.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/shown_value.h"
#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/layout/flow_layout.h"
#include "presentation/widgets/lists/row_focus.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace tav {
namespace {

// Fixed width of the places column at the right of the header.
constexpr int kRightColumn = 190;
// Height of the occupancy bar; another 6 pixels separate it from the places text above.
constexpr int kBarHeight = 6;
const QString kSeparator = QStringLiteral("  ·  ");
const QString kComplete = QStringLiteral("Complet");

// Made once: each tile measures its texts, and a font made anew loads its glyphs anew.
const QFont& nameFont() {
    static const QFont font = theme::font(theme::TextStyle::Heading);
    return font;
}

const QFont& infoFont() {
    static const QFont font = theme::font(theme::TextStyle::Detail);
    return font;
}

const QFont& placesFont() {
    static const QFont font = theme::font(theme::TextStyle::Action);
    return font;
}

}  // namespace

// A piece of the header the tile paints, laid out exactly as the widget it stands for would be (the rules
// of QWidgetItem): the header keeps its measures with fewer widgets.
class ServiceCard::Painted : public QLayoutItem {
public:
    // The policies act as a widget's size policy would, and the alignment as the one a layout
    // would give that widget.
    Painted(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, Qt::Alignment align = {})
        : QLayoutItem(align), m_policy(horizontal, vertical) {}

    void setHints(QSize hint, QSize minimumHint) {
        m_hint = hint;
        m_minimumHint = minimumHint;
    }

    QSize sizeHint() const override {
        // As for a widget, the hint is never below the minimum hint, and it is zero in an ignored
        // direction.
        QSize s = m_hint.expandedTo(m_minimumHint);
        if (m_policy.horizontalPolicy() == QSizePolicy::Ignored) s.setWidth(0);
        if (m_policy.verticalPolicy() == QSizePolicy::Ignored) s.setHeight(0);
        return s;
    }
    QSize minimumSize() const override {
        // A shrinkable policy may go down to the minimum hint, while a fixed one stays at its
        // hint. The name (Preferred) can shrink to 0 wide; the right column (Fixed) stays 190.
        return {smallest(m_policy.horizontalPolicy(), m_hint.width(), m_minimumHint.width()),
                smallest(m_policy.verticalPolicy(), m_hint.height(), m_minimumHint.height())};
    }
    QSize maximumSize() const override {
        const QSize hint = m_hint.expandedTo(m_minimumHint);
        QSize s(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Without GrowFlag the item is capped at its hint. With an alignment it accepts any size
        // in that direction, and setGeometry then places a hint-sized rectangle inside.
        if (!(m_policy.horizontalPolicy() & QSizePolicy::GrowFlag)) s.setWidth(hint.width());
        if (!(m_policy.verticalPolicy() & QSizePolicy::GrowFlag)) s.setHeight(hint.height());
        if (alignment() & Qt::AlignHorizontal_Mask) s.setWidth(QLAYOUTSIZE_MAX);
        if (alignment() & Qt::AlignVertical_Mask) s.setHeight(QLAYOUTSIZE_MAX);
        return s;
    }
    Qt::Orientations expandingDirections() const override {
        // An aligned direction never expands, as for an aligned widget.
        Qt::Orientations e = m_policy.expandingDirections();
        if (alignment() & Qt::AlignHorizontal_Mask) e &= ~Qt::Horizontal;
        if (alignment() & Qt::AlignVertical_Mask) e &= ~Qt::Vertical;
        return e;
    }
    // The item always counts as content; a piece that must vanish is taken out of its layout
    // instead, as measure does with the badge.
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return m_rect; }
    void setGeometry(const QRect& r) override {
        // Aligned directions shrink to the preferred size. An ignored direction uses its own hint
        // rather than the zero that sizeHint reports.
        QSize s = r.size().boundedTo(maximumSize());
        const Qt::Alignment align = alignment();
        if (align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) {
            QSize pref = sizeHint();
            if (m_policy.horizontalPolicy() == QSizePolicy::Ignored) pref.setWidth(m_hint.width());
            if (m_policy.verticalPolicy() == QSizePolicy::Ignored) pref.setHeight(m_hint.height());
            if (align & Qt::AlignHorizontal_Mask) s.setWidth(qMin(s.width(), pref.width()));
            if (align & Qt::AlignVertical_Mask) s.setHeight(qMin(s.height(), pref.height()));
        }
        int x = r.x();
        int y = r.y();
        // Right or bottom alignment pushes the rectangle to the far edge, and no alignment centres
        // it. The right column, 30 tall in a 60-pixel cell and vertically centred, lands 15 pixels
        // down.
        if (align & Qt::AlignRight)
            x += r.width() - s.width();
        else if (!(align & Qt::AlignLeft))
            x += (r.width() - s.width()) / 2;
        if (align & Qt::AlignBottom)
            y += r.height() - s.height();
        else if (!(align & Qt::AlignTop))
            y += (r.height() - s.height()) / 2;
        m_rect = QRect(x, y, s.width(), s.height());
    }

private:
    static int smallest(QSizePolicy::Policy policy, int hint, int minimumHint) {
        // An ignored direction has no minimum at all.
        if (policy == QSizePolicy::Ignored) return 0;
        return policy & QSizePolicy::ShrinkFlag ? minimumHint : qMax(hint, minimumHint);
    }

    QSizePolicy m_policy;
    QSize m_hint;
    QSize m_minimumHint;
    // Set by the layouts; painting, tooltips and the area accessors all read it.
    QRect m_rect;
};

// m_watch calls refresh when what it watches changes; refresh and showSubscribers name what they
// read through m_watch.watch.
ServiceCard::ServiceCard(state::Container& container, const ServiceModel& service, bool canEdit, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_service(service),
      m_canEdit(canEdit),
      m_header(new QHBoxLayout),
      m_titles(new QVBoxLayout),
      m_nameLine(new QHBoxLayout),
      // As wide as the name while there is room, so that "Complet" follows it; cut when there is not.
      m_nameItem(new Painted(QSizePolicy::Preferred, QSizePolicy::Fixed)),
      m_badgeItem(new Painted(QSizePolicy::Fixed, QSizePolicy::Fixed, Qt::AlignVCenter)),
      m_infoItem(new Painted(QSizePolicy::Ignored, QSizePolicy::Fixed)),
      m_rightItem(new Painted(QSizePolicy::Fixed, QSizePolicy::Fixed, Qt::AlignVCenter)),
      m_expand(new QToolButton(this)),
      m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("serviceCard"));
    m_expand->setObjectName(QStringLiteral("expandButton"));
    m_expand->setAutoRaise(true);
    m_expand->setIconSize(QSize(18, 18));
    m_expand->setCursor(Qt::PointingHandCursor);
    // The chevron is a Tab stop of its own, while a click on the header needs no focus.
    m_expand->setFocusPolicy(Qt::StrongFocus);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_nameLine->setContentsMargins(0, 0, 0, 0);
    m_nameLine->setSpacing(8);
    m_nameLine->addItem(m_nameItem);
    // The stretch after the name and the badge takes the spare width, so the name keeps its own
    // width while it fits.
    m_nameLine->addStretch(1);
    m_titles->setContentsMargins(0, 0, 0, 0);
    m_titles->setSpacing(4);
    m_titles->addLayout(m_nameLine);
    m_titles->addItem(m_infoItem);

    m_header->setContentsMargins(12, 14, 16, 14);
    m_header->setSpacing(12);
    m_header->addWidget(m_expand, 0, Qt::AlignVCenter);
    // The titles column gets the header's spare width.
    m_header->addLayout(m_titles, 1);
    m_header->addItem(m_rightItem);
    if (m_canEdit) {
        // Every tile shows the same icons: drawn once, not once per tile.
        static const QIcon person = theme::icon(u"person-add", theme::surface, 16);
        m_subscribe = new QPushButton(person, QStringLiteral("Inscrire"), this);
        m_subscribe->setObjectName(QStringLiteral("subscribeButton"));
        m_subscribe->setCursor(Qt::PointingHandCursor);
        theme::setVariant(m_subscribe, theme::ButtonVariant::Primary);
        // The signals carry the card's current copy of the service, as last given to setService.
        connect(m_subscribe, &QPushButton::clicked, this, [this] { emit subscribeRequested(m_service); });
        m_menu = new MenuButton(this);
        m_menu->setObjectName(QStringLiteral("serviceMenu"));
        connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editAction")), &QAction::triggered, this,
                [this] { emit editRequested(m_service); });
        connect(m_menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteAction")), &QAction::triggered,
                this, [this] { emit deleteRequested(m_service); });
        m_header->addWidget(m_subscribe, 0, Qt::AlignVCenter);
        m_header->addWidget(m_menu, 0, Qt::AlignVCenter);
    }
    // The whole header opens or closes the tile (m_headerButton, with the hand over it); the open part below keeps
    // the plain pointer.

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(m_header);
    // As tall as its content at the width it has (its subscribers wrap over more lines when it is narrower): the
    // list's stretch below takes what is left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    // Starts closed: with no body yet, this only sets the chevron and its tooltip.
    setExpanded(false);
    // Runs refresh, which fills m_info, m_places and the header's measures.
    setService(service);
}

// While inserted, the badge is deleted by the name line with its other items. Once removed, it
// belongs to the card alone and must be deleted here.
ServiceCard::~ServiceCard() {
    if (m_nameLine->indexOf(m_badgeItem) < 0) delete m_badgeItem;
}

QString ServiceCard::placesText(const ServiceOccupancy& occupancy) {
    // A capacity below 1 shows the count alone: 12 subscribers read "12 inscrits", and with a
    // capacity of 30, "12 / 30 places".
    if (occupancy.capacity < 1) return QString::number(occupancy.used) + QStringLiteral(" inscrits");
    return QString::number(occupancy.used) + QStringLiteral(" / ") + QString::number(occupancy.capacity) +
           QStringLiteral(" places");
}

QString ServiceCard::shownName() const {
    // Cut to the width the layout last gave the name, as paintEvent draws it.
    return QFontMetrics(nameFont()).elidedText(m_service.name, Qt::ElideRight, m_nameItem->geometry().width());
}

QRect ServiceCard::nameArea() const {
    return m_nameItem->geometry();
}

QRect ServiceCard::infoArea() const {
    return m_infoItem->geometry();
}

QColor ServiceCard::placesColour() const {
    return m_full ? theme::error : theme::ink;
}

double ServiceCard::barRatio() const {
    return m_ratio;
}

QColor ServiceCard::barColour() const {
    return m_full ? theme::error : theme::primary;
}

void ServiceCard::setService(const ServiceModel& service) {
    m_service = service;
    // Body texts are set only once the body exists; makeBody fills them itself when it is made.
    if (m_body) showDetails();
    refresh();
}

void ServiceCard::showDetails() {
    // A missing or blank details text hides both the heading and the text.
    const QString details = m_service.details.value_or(QString()).trimmed();
    m_detailsHeading->setText(ServiceKind::of(m_service.type).detailsHeading);
    m_details->setText(details);
    m_detailsHeading->setVisible(!details.isEmpty());
    m_details->setVisible(!details.isEmpty());
}

void ServiceCard::setExpanded(bool expanded) {
    m_expanded = expanded;
    // The body is made on the first opening only, then hidden or shown.
    if (expanded && !m_body) makeBody();
    // The chips are made when the tile first opens: a closed tile costs the same with 5 subscribers or 500.
    if (expanded && !m_chipsShown) showSubscribers();
    if (m_body) m_body->setVisible(expanded);
    // Built once for all tiles on first use.
    static const QIcon up = theme::icon(u"chevron-up", theme::muted, 18);
    static const QIcon down = theme::icon(u"chevron-down", theme::muted, 18);
    m_expand->setIcon(expanded ? up : down);
    m_expand->setToolTip(expanded ? QStringLiteral("Replier") : QStringLiteral("Déplier"));
}

void ServiceCard::makeBody() {
    // Every part is made in the widget that holds it: moving a made widget into another styles it again.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("serviceBody"));
    // The header shows the hand cursor; the body goes back to the arrow.
    m_body->setCursor(Qt::ArrowCursor);
    m_detailsHeading = new QLabel(m_body);
    m_details = new QLabel(m_body);
    m_subscribersLabel = new QLabel(m_body);
    m_chips = new QWidget(m_body);
    m_none = new QLabel(QStringLiteral("Aucun élève inscrit"), m_body);
    m_details->setObjectName(QStringLiteral("serviceDetails"));
    m_subscribersLabel->setObjectName(QStringLiteral("subscribersTitle"));
    m_chips->setObjectName(QStringLiteral("subscriberChips"));
    m_none->setObjectName(QStringLiteral("noSubscriber"));

    theme::setTextStyle(m_detailsHeading, theme::TextStyle::FieldLabel);
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_details, theme::TextStyle::Body);
    theme::setTextStyle(m_subscribersLabel, theme::TextStyle::Heading);
    theme::setTextStyle(m_none, theme::TextStyle::Muted);
    // Chips wrap across lines with 8-pixel spacing. The layout becomes m_chips' own, which
    // showSubscribers later reads back.
    new FlowLayout(m_chips, 8, 8);
    // An open tile's subscribers are one stop after its buttons, whatever their number: the arrows go from chip
    // to chip.
    m_chipFocus = std::make_unique<RowFocus>(
        m_chips, RowFocus::Rows{.made = [this] { return m_chipList; }, .columns = [] { return 1; }});
    auto* body = new QVBoxLayout(m_body);
    // The body is indented 46 pixels on the left, and its 16-pixel bottom margin closes the tile.
    body->setContentsMargins(46, 0, 16, 16);
    body->setSpacing(8);
    body->addWidget(m_detailsHeading);
    body->addWidget(m_details);
    body->addSpacing(4);
    body->addWidget(m_subscribersLabel);
    body->addWidget(m_chips);
    body->addWidget(m_none);
    m_layout->addWidget(m_body);

    showDetails();
    m_subscribersLabel->setText(m_subscribersTitle);
    // m_used comes from the last refresh, so a body made later starts with the right part visible.
    m_chips->setVisible(m_used > 0);
    m_none->setVisible(m_used == 0);
}

void ServiceCard::refresh() {
    // The screen's tiles read their places in one go.
    const ServiceOccupancy occupancy =
        shownRef(m_watch.watch(servicesOccupancyProvider(m_service.type))).value(m_service.id, ServiceOccupancy{});
    // Watched so that a change among the staff updates the supervisor in the fee line.
    const std::vector<TeacherModel>& staff = shownRef(m_watch.watch(teacherListProvider));

    m_full = occupancy.isFull();
    // The pieces are joined by kSeparator: the monthly fee, then the registration fee only when
    // above 0, then the supervisor's name only when that id is found among the staff.
    QStringList info{Formatters::montant(m_service.monthlyFee) + QStringLiteral(" FCFA/mois")};
    if (m_service.registrationFee > 0)
        info << QStringLiteral("inscription ") + Formatters::montant(m_service.registrationFee) + QStringLiteral(" F");
    if (m_service.supervisorId) {
        for (const TeacherModel& member : staff)
            if (member.id == *m_service.supervisorId) info << member.fullName();
    }
    m_info = info.join(kSeparator);
    m_places = placesText(occupancy);
    m_used = occupancy.used;
    m_capacity = occupancy.capacity;
    m_ratio = ThinProgressBar::clamped(occupancy.ratio());
    // A full service cannot be subscribed to from its tile.
    if (m_subscribe) m_subscribe->setEnabled(!m_full);
    // Remeasured before the repaint, since the name, the badge and the places may have changed
    // size.
    measure();
    update();

    // The subscribers not ended are the places taken: a closed tile reads no subscription.
    m_subscribersTitle = QStringLiteral("Élèves inscrits (") + QString::number(occupancy.used) + QLatin1Char(')');
    // The chips are stale from here. They are rebuilt now only if the tile is open, otherwise on
    // its next opening.
    m_chipsShown = false;
    if (!m_body) return;
    m_subscribersLabel->setText(m_subscribersTitle);
    // Either the chips or the "Aucun élève inscrit" line is shown, depending on the places used.
    m_chips->setVisible(occupancy.used > 0);
    m_none->setVisible(occupancy.used == 0);
    if (m_expanded) showSubscribers();
}

void ServiceCard::measure() {
    // The measures the labels and the badge had, so that the header lays out as it did with them.
    const QFontMetrics name(nameFont());
    // The name's hint is its exact advance rounded up plus 1. Its minimum is 0 wide, so the layout
    // may cut it.
    m_nameItem->setHints({qCeil(QFontMetricsF(nameFont()).horizontalAdvance(m_service.name)) + 1, name.height()},
                         {0, name.height()});
    // Computed once, since the badge text never changes.
    static const int badge = Pill::widthFor(kComplete, false);
    m_badgeItem->setHints({badge, Pill::kHeight}, {badge, 0});
    // A hidden badge leaves the line, as a hidden widget does: the line's height stays the name's.
    const bool badgeIn = m_nameLine->indexOf(m_badgeItem) >= 0;
    // Inserted at index 1, between the name and the stretch, so the badge follows the name.
    if (m_full && !badgeIn) m_nameLine->insertItem(1, m_badgeItem);
    if (!m_full && badgeIn) m_nameLine->removeItem(m_badgeItem);
    // The line takes the room it is given, whatever its text (a label of ignored width).
    const int info = QFontMetrics(infoFont()).height();
    m_infoItem->setHints({0, info}, {0, info});
    // Height of the places text as drawn right-aligned, in a box large enough not to wrap it.
    const int places = QFontMetrics(placesFont()).boundingRect(0, 0, 2000, 2000, Qt::AlignRight, m_places).height();
    // The 6-pixel gap and the bar are added only when showsBar() holds; paintEvent subtracts the
    // same amount.
    const int right = places + (showsBar() ? 6 + kBarHeight : 0);
    m_rightItem->setHints({kRightColumn, right}, {kRightColumn, right});
    // Layouts keep the measures they read: those holding the items measure again.
    for (QLayout* layout : {static_cast<QLayout*>(m_nameLine), static_cast<QLayout*>(m_titles),
                            static_cast<QLayout*>(m_header), static_cast<QLayout*>(m_layout)})
        layout->invalidate();
    // Tells the parent layout that the card's hint may have changed.
    updateGeometry();
}

void ServiceCard::showSubscribers() {
    // Marked current before reading, so setExpanded does not rebuild the chips at every opening.
    m_chipsShown = true;
    m_subscribers.clear();
    for (const SubscriptionModel& s :
         shownOr(m_watch.watch(serviceSubscriptionsProvider(m_service.id)), std::vector<SubscriptionModel>{}))
        if (s.status != SubscriptionStatus::termine) m_subscribers.push_back(s);
    const std::vector<SubscriptionModel>& subscribers = m_subscribers;
    // Names come from the year's pupils, whatever the pupils screen is filtering on.
    const QHash<QString, QString> names =
        shownOr(m_watch.watch(serviceSubscriberNamesProvider(m_service.id)), QHash<QString, QString>{});

    auto* flow = static_cast<FlowLayout*>(m_chips->layout());
    m_chipList.clear();
    // Old chips and their layout items are deleted before the new ones are made; takeAt(0) returns
    // null once the layout is empty.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SubscriptionModel& subscription : subscribers) {
        auto* chip = new Pill(QString(), Pill::Tone::Outlined, m_chips);
        chip->setObjectName(QStringLiteral("subscriberChip"));
        // The pupil's name, or "—" when the names provider has no entry for that id.
        QList<Pill::Part> parts{{names.value(subscription.studentId, QStringLiteral("—"))}};
        if (const QString detail = subscription.detail.value_or(QString()); !detail.isEmpty())
            parts.append({detail, theme::muted});
        // A 15% discount shows as "-15%" in the primary colour.
        if (subscription.discountPercent > 0)
            parts.append({QStringLiteral("-") + QString::number(subscription.discountPercent) + QLatin1Char('%'),
                          theme::primary});
        chip->setParts(parts);
        // Suspended subscriptions get the warning look.
        if (subscription.status == SubscriptionStatus::suspendu)
            chip->setLook({theme::ink, theme::warningBackground, theme::border});
        if (m_canEdit) {
            chip->setClosable(true);
            // The lambda keeps its own copy of the subscription, apart from m_subscribers.
            connect(chip, &Pill::closeClicked, this, [this, subscription] { removeSubscription(subscription); });
        }
        flow->addWidget(chip);
        // m_chipList is the row of chips that m_chipFocus reads.
        m_chipList << chip;
    }
    // Made late, the chips would come last in the window's Tab chain: they follow the tile's buttons.
    QWidget* previous = m_expand;
    // The chain starts after the last header button that exists: the chevron alone on a tile that
    // cannot be edited.
    for (QWidget* button : {static_cast<QWidget*>(m_subscribe), static_cast<QWidget*>(m_menu)})
        if (button) previous = button;
    for (QWidget* chip : std::as_const(m_chipList)) {
        // Only closable chips have a close button to chain; the others stay out of the Tab order.
        if (!static_cast<Pill*>(chip)->isClosable()) continue;
        // Found by the object name the Pill gives its close button.
        auto* cross = chip->findChild<QToolButton*>(QStringLiteral("pillClose"));
        QWidget::setTabOrder(previous, cross);
        previous = cross;
    }
}

void ServiceCard::removeSubscription(const SubscriptionModel& subscription) {
    try {
        // The deletion runs synchronously. Any exception becomes an error bar, and the refresh
        // below is skipped.
        m_container.read(serviceRepositoryProvider).deleteSubscription(subscription.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    // On success, the service id and the pupil's id go to refresh::subscriptions.
    refresh::subscriptions(m_container, m_service.id, {subscription.studentId});
}

QRect ServiceCard::headerRect() const {
    return m_header->geometry();
}

bool ServiceCard::event(QEvent* event) {
    // A cut name or line shows whole in a tooltip, as the labels did.
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        // The fee line gets its own tip; anywhere else, the request goes to the name's area.
        if (m_infoItem->geometry().contains(at))
            return showElidedTextTip(this, event, m_infoItem->geometry(), infoFont(), m_info);
        return showElidedTextTip(this, event, m_nameItem->geometry(), nameFont(), m_service.name);
    }
    return QWidget::event(event);
}

void ServiceCard::mousePressEvent(QMouseEvent* event) {
    // Taken here so that the release comes back.
    if (!m_headerButton.press(event)) QWidget::mousePressEvent(event);
}

void ServiceCard::mouseReleaseEvent(QMouseEvent* event) {
    // A result of 0 marks a click on the header, which opens or closes the tile.
    if (m_headerButton.release(event) == 0) {
        setExpanded(!m_expanded);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ServiceCard::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the header's hover state current.
    m_headerButton.move(event);
    QWidget::mouseMoveEvent(event);
}

void ServiceCard::leaveEvent(QEvent* event) {
    m_headerButton.leave();
    QWidget::leaveEvent(event);
}

void ServiceCard::paintEvent(QPaintEvent*) {
    // The card background is painted first, then each header piece in its layout rectangle.
    theme::paintCard(this);
    QPainter p(this);
    const QRect name = m_nameItem->geometry();
    p.setFont(nameFont());
    p.setPen(theme::ink);
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_service.name, Qt::ElideRight, name.width()));
    // The badge is drawn only when the service is full, which is when measure has put its item in
    // the line.
    if (m_full) Pill::paint(p, m_badgeItem->geometry(), kComplete, Pill::look(Pill::Tone::Red));
    const QRect info = m_infoItem->geometry();
    p.setFont(infoFont());
    p.setPen(theme::muted);
    p.drawText(info, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_info, Qt::ElideRight, info.width()));

    const QRect right = m_rightItem->geometry();
    p.setFont(placesFont());
    // The places text takes the column's top part; the bar, when shown, takes its last kBarHeight
    // pixels.
    const int placesHeight = right.height() - (showsBar() ? 6 + kBarHeight : 0);
    p.setPen(placesColour());
    p.drawText(QRect(right.left(), right.top(), right.width(), placesHeight), Qt::AlignRight | Qt::AlignVCenter,
               m_places);
    if (showsBar())
        ThinProgressBar::paint(p, QRectF(right.left(), right.bottom() + 1 - kBarHeight, right.width(), kBarHeight),
                               m_ratio, barColour(), theme::border);
}

}  // namespace tav

#include "moc_service_card.cpp"
