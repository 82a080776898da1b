/*
 * Shows the families of the reminder dialog as painted cards in a list view, with their text
 * served through roles of a list model. FamilyListModel turns each FamilyInArrears into display
 * strings and flags, and setSent marks reminded families by key and repaints every row.
 * FamilyCardDelegate reads only those roles. Its sizeHint, paint and tooltip code share one line
 * list and the geometry helpers cardOf, textOf and buttonOf. FamilyListView::buttonRect uses the
 * same helpers, so the area that activates a card matches the button drawn on it.
 */
#include "presentation/screens/payments/family_list.h"

#include "core/pdf/formatters.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/row_delegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tav {
namespace {

constexpr int kGap = 8;        // between two cards
constexpr int kPadding = 16;   // inside a card
constexpr int kNameLine = 22;  // the guardian's name
constexpr int kLine = 19;      // each grey line
// The fixed middle column for the amount and the right column for the button; textOf subtracts
// both from the card's width.
constexpr int kAmountWidth = 120;
constexpr int kButtonWidth = 132;
constexpr int kButtonHeight = 34;
constexpr int kIconSize = 16;

QFont nameFont() {
    return theme::font(theme::TextStyle::RowTitle);
}
QFont lineFont() {
    return theme::font(theme::TextStyle::Detail);
}

QRect cardOf(const QRect& item) {
    // Leaves kGap at the bottom of each item as the space between cards, and trims one pixel on
    // the right so the outline stays inside the item.
    return item.adjusted(0, 0, -1, -kGap);
}

QRect buttonOf(const QRect& card) {
    // Placed against the right padding and centred vertically on the card, whatever the card's
    // height.
    return QRect(card.right() - kPadding - kButtonWidth, card.center().y() - kButtonHeight / 2, kButtonWidth,
                 kButtonHeight);
}

// The left part: the name and the grey lines.
QRect textOf(const QRect& card) {
    // The width is the card minus padding on both sides, the amount and button columns, and two
    // more paddings between the columns. For example, a 600-pixel card leaves 600 − 32 − 120 − 132
    // − 32 = 284 pixels for text.
    return QRect(card.left() + kPadding, card.top() + kPadding,
                 card.width() - 2 * kPadding - kAmountWidth - kButtonWidth - 2 * kPadding,
                 card.height() - 2 * kPadding);
}

// The lines of a card, as drawn: the name, then the grey lines.
QStringList linesOf(const QModelIndex& index) {
    // The name always comes first, so index 0 is the line drawn in nameFont with kNameLine height
    // everywhere below.
    QStringList lines{index.data(Qt::DisplayRole).toString()};
    lines << index.data(FamilyListModel::PupilLinesRole).toStringList();
    const QString phone = index.data(FamilyListModel::PhoneRole).toString();
    // The phone line is added only when the model gives a number, that is, for a guardian with a
    // phone.
    if (!phone.isEmpty()) lines << phone;
    return lines;
}

class FamilyCardDelegate : public RowDelegate {
public:
    using RowDelegate::RowDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The number of grey lines, that is, all lines but the name.
        const int lines = int(linesOf(index).size()) - 1;
        const int text = kNameLine + lines * kLine;
        // A list of one column gives each card the whole width of the view.
        Q_UNUSED(option);
        // The height is the taller of the text block and the button plus 8, then padding above and
        // below and the gap. For example, a name, two pupil lines and a phone give 22 + 3×19 = 79,
        // so 79 + 32 + 8 = 119.
        return {100, std::max(text, kButtonHeight + 8) + 2 * kPadding + kGap};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // save/restore undo the font, pen, brush and render-hint changes below, so the painter is
        // left as it came.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect card = cardOf(option.rect);
        const bool sent = index.data(FamilyListModel::SentRole).toBool();
        const bool current = rowState(option, index).current;
        // The outline takes the primary colour when the family was reminded or the card is
        // current; only the current card gets a 2-pixel pen.
        p->setPen(QPen(sent || current ? theme::primary : theme::border, current ? 2 : 1));
        p->setBrush(sent ? theme::primarySoft : theme::pageBackground);
        // The half-pixel inset keeps a 1-pixel outline on whole pixels inside the card rectangle.
        p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

        // Left: name, pupils, phone; each cut with "…" when too long (the whole text is the tooltip).
        const QRect text = textOf(card);
        const QStringList lines = linesOf(index);
        // Lines stack from the top of the text area, 22 pixels for the name and 19 for each grey
        // line, which is the height sizeHint reserves.
        int y = text.top();
        for (int i = 0; i < lines.size(); ++i) {
            const QFont font = i == 0 ? nameFont() : lineFont();
            const int height = i == 0 ? kNameLine : kLine;
            p->setFont(font);
            p->setPen(i == 0 ? theme::ink : theme::muted);
            p->drawText(QRect(text.left(), y, text.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(font).elidedText(lines[i], Qt::ElideRight, text.width()));
            y += height;
        }

        // Middle: what the family owes, and how many children.
        const QRect amount(text.right() + kPadding, card.top() + kPadding, kAmountWidth, card.height() - 2 * kPadding);
        const QString children = index.data(FamilyListModel::ChildrenRole).toString();
        const int block = kNameLine + (children.isEmpty() ? 0 : kLine);
        // The amount line, plus the children line when there is one, is centred vertically as one
        // block on the card.
        const int top = card.center().y() - block / 2;
        p->setFont(theme::font(theme::TextStyle::Figure));
        p->setPen(theme::error);
        p->drawText(QRect(amount.left(), top, amount.width(), kNameLine), Qt::AlignRight | Qt::AlignVCenter,
                    index.data(FamilyListModel::AmountRole).toString());
        if (!children.isEmpty()) {
            p->setFont(lineFont());
            p->setPen(theme::muted);
            p->drawText(QRect(amount.left(), top + kNameLine, amount.width(), kLine), Qt::AlignRight | Qt::AlignVCenter,
                        children);
        }

        // Right: the button, or "Pas de numéro".
        const QRect button = buttonOf(card);
        // A family without a phone gets a grey caption where the button would be; buttonRect
        // returns an empty rectangle for it, so a click there does not activate it.
        if (!index.data(FamilyListModel::HasNumberRole).toBool()) {
            p->setFont(lineFont());
            p->setPen(theme::muted);
            p->drawText(button, Qt::AlignCenter, QStringLiteral("Pas de numéro"));
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(sent ? theme::success : theme::primary);
            p->drawRoundedRect(button, 8, 8);
            const QString label = sent ? QStringLiteral("Envoyé") : QStringLiteral("WhatsApp");
            const QIcon icon =
                sent ? theme::icon(u"check", Qt::white, kIconSize) : theme::icon(u"chat", Qt::white, kIconSize);
            const QFont font = theme::font(theme::TextStyle::Action);
            // The icon, a 6-pixel gap and the label are measured together, so the pair is centred
            // on the button as a whole.
            const int width = kIconSize + 6 + QFontMetrics(font).horizontalAdvance(label);
            const int left = button.center().x() - width / 2;
            icon.paint(p, QRect(left, button.center().y() - kIconSize / 2, kIconSize, kIconSize));
            p->setFont(font);
            p->setPen(Qt::white);
            p->drawText(QRect(left + kIconSize + 6, button.top(), width, button.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        p->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Only tooltip events are handled here; any other help event goes to the base delegate.
        if (event->type() != QEvent::ToolTip) return RowDelegate::helpEvent(event, view, option, index);
        const QRect text = textOf(cardOf(option.rect));
        const QStringList lines = linesOf(index);
        QStringList cut;
        for (int i = 0; i < lines.size(); ++i) {
            const QFontMetrics metrics(i == 0 ? nameFont() : lineFont());
            // A line counts as cut when its full width exceeds the text area, the same width at
            // which paint elides it.
            if (metrics.horizontalAdvance(lines[i]) > text.width()) cut << lines[i];
        }
        // No tooltip when no line is cut or the pointer is outside the text area; returning true
        // marks the event as handled either way.
        if (cut.isEmpty() || !text.contains(event->pos())) {
            QToolTip::hideText();
            return true;
        }
        // The tip holds every line of the card, not only the cut ones; option.rect bounds it so it
        // hides once the pointer leaves the card.
        QToolTip::showText(event->globalPos(), lines.join(QLatin1Char('\n')), view->viewport(), option.rect);
        return true;
    }
};

}  // namespace

void FamilyListModel::setFamilies(std::vector<FamilyInArrears> families) {
    // A full reset, because the whole set of rows can change at once.
    beginResetModel();
    m_families = std::move(families);
    endResetModel();
}

void FamilyListModel::setSent(const QSet<QString>& sent) {
    m_sent = sent;
    // One dataChanged over every row, since any family's SentRole may change; it is skipped for an
    // empty list, where index(0) would be invalid.
    if (!m_families.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

int FamilyListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: children of a valid index have no rows.
    return parent.isValid() ? 0 : int(m_families.size());
}

QVariant FamilyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FamilyInArrears& family = at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return family.guardian ? family.guardian->fullName() : QStringLiteral("Tuteur non renseigné");
        case PupilLinesRole: {
            QStringList lines;
            for (std::size_t i = 0; i < family.pupils.size(); ++i) {
                QString line = family.pupils[i].fullName() + QStringLiteral("  ·  ") + family.pupils[i].matricule;
                // The class part is added only when the class name is known; otherwise the line
                // ends with the matricule.
                if (family.classNames[i]) line += QStringLiteral("  ·  ") + *family.classNames[i];
                lines << line;
            }
            return lines;
        }
        case PhoneRole:
            // hasNumber checks the guardian first, so the guardian is only dereferenced when
            // present.
            return family.hasNumber() ? family.guardian->phone : QString();
        case AmountRole:
            return Formatters::montant(family.remainingTotal()) + QStringLiteral(" F");
        case ChildrenRole:
            // A single pupil gives an empty string, and paint then centres the amount alone.
            return family.pupils.size() >= 2 ? QString::number(family.pupils.size()) + QStringLiteral(" enfants")
                                             : QString();
        case SentRole:
            // Matched on key(), the guardian's id or, without one, the first pupil's id.
            return m_sent.contains(family.key());
        case HasNumberRole:
            return family.hasNumber();
        default:
            return {};
    }
}

FamilyListView::FamilyListView(QWidget* parent) : RowListView(Keys::EnterAndSpace, parent) {
    setObjectName(QStringLiteral("familyList"));
    setRowDelegate(new FamilyCardDelegate(this));
    // Cards differ in height with their number of pupils, so each row keeps its own size hint.
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QListView#familyList { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
}

QRect FamilyListView::buttonRect(int row) const {
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    // An empty rectangle for an invalid row or a family without a number; it contains no point, so
    // activatesAt refuses any click.
    if (!index.isValid() || !index.data(FamilyListModel::HasNumberRole).toBool()) return {};
    // The same steps as paint: the item's visual rectangle reduced to its card, then the button's
    // place in it.
    return buttonOf(cardOf(visualRect(index)));
}

bool FamilyListView::activatesAt(int row, const QPoint& at) const {
    return buttonRect(row).contains(at);
}

bool FamilyListView::canActivate(int row) const {
    // A family without a phone number cannot be activated.
    return model() && model()->index(row, 0).data(FamilyListModel::HasNumberRole).toBool();
}

}  // namespace tav

#include "moc_family_list.cpp"
