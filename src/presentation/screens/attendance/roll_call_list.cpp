#include "presentation/screens/attendance/roll_call_list.h"

#include "presentation/screens/attendance/attendance_look.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/lists/row_widget_list.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kPadding = 6;    // above and below a line's cells, as in every list of editors
constexpr int kBadge = 32;     // the initials
constexpr int kBadgeGap = 12;  // between the initials and the name
constexpr int kButtonsWidth = 4 * RollCallList::kButtonSide + 3 * RollCallList::kButtonGap;

// The notice icon, drawn once. Kept for the life of the program (never destroyed after the application).
const QIcon& noticeIcon() {
    static const QIcon* const icon = new QIcon(theme::icon(u"chat", theme::success, 20));
    return *icon;
}

// Only while the user is not typing in it: a refresh never moves the cursor or drops a keystroke.
void follow(QLineEdit* field, const QString& text) {
    if (field->hasFocus() || field->text() == text) return;
    field->setText(text);
}

bool absencesShown(const RollCallLine& line) {
    return line.absences && *line.absences > 3;
}

bool isPress(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) return true;
    // Enter on a focused button does what Space does, as on every button of the application.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A widget in the middle of `area`'s length: the leftover split before and after (as a box layout does).
int centred(int start, int length, int size) {
    return start + (length - size) / 2;
}

constexpr int kHeadingMargin = 11;  // above and below the headings
constexpr int kCellPadding = 8;     // left and right of a cell, as in the tables

QFont headingFont() {
    return theme::font(theme::TextStyle::ColumnHeader);
}

// What a plain one-line label of `text` asks for.
QSize headingSize(const QString& text) {
    return labelTextSize(headingFont(), text);
}

// A column's place across the list, sized as a table's header cell: a fixed width, or a share of what is left
// but never less than its minimum.
class ColumnItem : public QLayoutItem {
public:
    ColumnItem(const ListColumn& column, int height) : m_column(column), m_height(height) {}

    QSize sizeHint() const override { return {m_column.width > 0 ? m_column.width : 0, m_height}; }
    QSize minimumSize() const override { return {m_column.width > 0 ? m_column.width : m_column.minWidth, m_height}; }
    QSize maximumSize() const override {
        return {m_column.width > 0 ? m_column.width : QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }

private:
    ListColumn m_column;
    int m_height;
    QRect m_rect;
};

void drop(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
}

}  // namespace

QList<ListColumn> RollCallList::listColumns() {
    return {
        {.header = QStringLiteral("Élève"), .share = 3, .minWidth = 200},
        {.header = QString(), .width = 48, .align = Qt::AlignCenter},
        {.header = QStringLiteral("Retard"), .width = 92},
        {.header = QStringLiteral("Motif"), .share = 2, .minWidth = 140},
        {.header = QStringLiteral("Statut"), .width = kButtonsWidth + 16, .align = Qt::AlignCenter},
    };
}

RollCallList::RollCallList(QWidget* parent)
    : QWidget(parent),
      m_headerCells(new QHBoxLayout),
      m_rowsSpace(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed)),
      m_nameFont(theme::font(theme::TextStyle::Name)),
      m_absenceFont(theme::font(theme::TextStyle::Caption)),
      m_letterFont(theme::font(theme::TextStyle::Emphasis)),
      m_nameColour(QApplication::palette().color(QPalette::WindowText)) {
    setObjectName(QStringLiteral("rollCallList"));
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The headings, painted in their columns: laid out as a header row of cells, as high as a heading.
    for (const ListColumn& column : listColumns())
        m_headingHeight = qMax(m_headingHeight, headingSize(column.header).height());
    m_headerCells->setContentsMargins(0, 0, 0, 0);
    m_headerCells->setSpacing(0);
    for (const ListColumn& column : listColumns()) {
        m_headerCells->addItem(new ColumnItem(column, m_headingHeight));
        if (column.width <= 0) m_headerCells->setStretch(m_headerCells->count() - 1, qMax(1, column.share));
    }
    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, kHeadingMargin, 0, kHeadingMargin);
    header->setSpacing(0);
    header->addLayout(m_headerCells);
    layout->addLayout(header);
    layout->addItem(m_rowsSpace);
    m_nameHeight = QFontMetrics(m_nameFont).height();
    m_absenceHeight = QFontMetrics(m_absenceFont).height();
}

void RollCallList::setLines(std::vector<RollCallLine> lines) {
    m_lines = std::move(lines);
    m_index.clear();
    m_index.reserve(qsizetype(m_lines.size()));
    for (int i = 0; i < int(m_lines.size()); ++i) m_index.insert(m_lines[size_t(i)].pupilId, i);
    // The fields of pupils no longer listed go.
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (m_index.contains(it.key())) {
            ++it;
            continue;
        }
        drop(it->notice);
        drop(it->minutes);
        drop(it->reason);
        it = m_fields.erase(it);
    }
    for (const RollCallLine& line : m_lines) {
        const bool needed =
            (line.status && *line.status != AttendanceStatus::present) || m_fields.contains(line.pupilId);
        if (needed) updateFields(line, m_fields[line.pupilId]);
    }
    if (m_focus && !m_index.contains(m_focus->pupilId)) m_focus.reset();
    // The lines moved: the items are numbered again, nothing is under the pointer until it moves.
    m_items.reset();
    relayout();
    m_items.setCurrent(m_focus ? itemOf(*m_focus) : -1);
    placeFields();
    update();
}

void RollCallList::updateFields(const RollCallLine& line, Fields& fields) {
    const QString id = line.pupilId;
    const std::optional<AttendanceStatus> status = line.status;

    const bool notice = status == AttendanceStatus::absent && line.hasGuardian;
    if (notice && !fields.notice) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("noticeButton"));
        button->setIcon(noticeIcon());
        button->setIconSize(QSize(20, 20));
        button->setToolTip(QStringLiteral("Prévenir le tuteur"));
        button->setAccessibleName(QStringLiteral("Prévenir le tuteur"));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, id] { emit noticeTapped(id); });
        button->show();
        fields.notice = button;
    } else if (!notice && fields.notice) {
        drop(fields.notice);
        fields.notice = nullptr;
    }

    const bool late = status == AttendanceStatus::retard;
    if (late && !fields.minutes) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("minutesField"));
        field->setPlaceholderText(QStringLiteral("min"));
        field->setToolTip(QStringLiteral("Minutes de retard"));
        field->setAlignment(Qt::AlignCenter);
        DigitsValidator::attach(field, 3);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { emit minutesEdited(id, DigitsValidator::readWhole(text)); });
        field->show();
        fields.minutes = field;
    } else if (!late && fields.minutes) {
        drop(fields.minutes);
        fields.minutes = nullptr;
    }
    if (fields.minutes) follow(fields.minutes, line.lateMinutes ? QString::number(*line.lateMinutes) : QString());

    const bool away = status && *status != AttendanceStatus::present;
    if (away && !fields.reason) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("reasonField"));
        field->setPlaceholderText(QStringLiteral("Motif (facultatif)"));
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) { emit reasonEdited(id, text); });
        field->show();
        fields.reason = field;
    } else if (!away && fields.reason) {
        drop(fields.reason);
        fields.reason = nullptr;
    }
    if (fields.reason) follow(fields.reason, line.reason.value_or(QString()));
}

// Each line is as tall as its tallest cell, as a row of widgets laid out would be.
void RollCallList::relayout() {
    m_tops.assign(m_lines.size(), 0);
    m_heights.assign(m_lines.size(), 0);
    int y = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const RollCallLine& line = m_lines[i];
        int height = qMax(kBadge, m_nameHeight + (absencesShown(line) ? 1 + m_absenceHeight : 0));
        height = qMax(height, kButtonSide);
        const auto fields = m_fields.constFind(line.pupilId);
        if (fields != m_fields.cend()) {
            for (QWidget* widget : {static_cast<QWidget*>(fields->notice), static_cast<QWidget*>(fields->minutes),
                                    static_cast<QWidget*>(fields->reason)})
                if (widget) height = qMax(height, widget->sizeHint().height());
        }
        m_tops[i] = y;
        m_heights[i] = height + 2 * kPadding;
        y += m_heights[i] + 1;  // the rule between lines
    }
    const int total = m_lines.empty() ? 0 : y - 1;
    if (m_rowsSpace->sizeHint().height() != total) {
        m_rowsSpace->changeSize(0, total, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout()->invalidate();
        updateGeometry();
    }
}

void RollCallList::placeFields() {
    // The header row lays its cells out in the columns' widths (here, as the list's layout does it on a
    // resize): the lines' cells take the same spans.
    const QRect header = headerRect();
    m_headerCells->setGeometry(header.adjusted(0, kHeadingMargin, 0, -kHeadingMargin));
    m_spans.clear();
    for (int column = 0; column < m_headerCells->count(); ++column) {
        const QRect cell = m_headerCells->itemAt(column)->geometry();
        m_spans.append({cell.left() + kCellPadding, cell.width() - 2 * kCellPadding});
    }
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const int line = indexOf(it.key());
        if (line < 0) continue;
        const Geometry g = geometryOf(line);
        if (it->notice) it->notice->setGeometry(g.notice);
        if (it->minutes) it->minutes->setGeometry(g.minutes);
        if (it->reason) it->reason->setGeometry(g.reason);
    }
}

int RollCallList::indexOf(const QString& pupilId) const {
    return m_index.value(pupilId, -1);
}

RollCallList::Geometry RollCallList::geometryOf(int index) const {
    Geometry g;
    if (index < 0 || index >= int(m_lines.size()) || m_spans.size() < 5) return g;
    const RollCallLine& line = m_lines[size_t(index)];
    const int top = headerRect().bottom() + 1 + m_tops[size_t(index)] + kPadding;
    const int height = m_heights[size_t(index)] - 2 * kPadding;
    const auto span = [this](int column) { return m_spans[column]; };

    // The pupil: the initials, then the name over the absences.
    const bool absences = absencesShown(line);
    const int linesHeight = m_nameHeight + (absences ? 1 + m_absenceHeight : 0);
    const int whoHeight = qMin(height, qMax(kBadge, linesHeight));
    g.who = QRect(span(0).first, centred(top, height, whoHeight), span(0).second, whoHeight);
    g.badge = QRect(g.who.x(), centred(g.who.y(), whoHeight, kBadge), kBadge, kBadge);
    const int textLeft = g.who.x() + kBadge + kBadgeGap;
    const int textWidth = qMax(0, g.who.right() + 1 - textLeft);
    if (absences) {
        // The name keeps its height; the line under it takes what is left.
        g.name = QRect(textLeft, g.who.y(), textWidth, m_nameHeight);
        g.absence = QRect(textLeft, g.name.bottom() + 2, textWidth, whoHeight - m_nameHeight - 1);
    } else {
        g.name = QRect(textLeft, centred(g.who.y(), whoHeight, m_nameHeight), textWidth, m_nameHeight);
    }

    const auto fields = m_fields.constFind(line.pupilId);
    if (fields != m_fields.cend()) {
        if (fields->notice) {
            const QSize size = fields->notice->sizeHint().boundedTo(QSize(span(1).second, height));
            g.notice = QRect(centred(span(1).first, span(1).second, size.width()), centred(top, height, size.height()),
                             size.width(), size.height());
        }
        if (fields->minutes) {
            const int h = qMin(height, fields->minutes->sizeHint().height());
            g.minutes = QRect(span(2).first, centred(top, height, h), span(2).second, h);
        }
        if (fields->reason) {
            const int h = qMin(height, fields->reason->sizeHint().height());
            g.reason = QRect(span(3).first, centred(top, height, h), span(3).second, h);
        }
    }
    g.buttons = QRect(centred(span(4).first, span(4).second, kButtonsWidth), centred(top, height, kButtonSide),
                      kButtonsWidth, kButtonSide);
    return g;
}

QRect RollCallList::buttonRect(const Geometry& g, AttendanceStatus status) const {
    int i = 0;
    for (const AttendanceLook& look : attendanceLooks()) {
        if (look.status == status) break;
        ++i;
    }
    return QRect(g.buttons.x() + i * (kButtonSide + kButtonGap), g.buttons.y(), kButtonSide, kButtonSide);
}

std::optional<RollCallList::Button> RollCallList::buttonAt(const QPoint& pos) const {
    const int top = headerRect().bottom() + 1;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (pos.y() < top + m_tops[i]) break;
        if (pos.y() >= top + m_tops[i] + m_heights[i]) continue;
        const Geometry g = geometryOf(int(i));
        if (!g.buttons.contains(pos)) return std::nullopt;
        for (const AttendanceLook& look : attendanceLooks())
            if (buttonRect(g, look.status).contains(pos)) return Button{m_lines[i].pupilId, look.status};
        return std::nullopt;
    }
    return std::nullopt;
}

int RollCallList::itemOf(const Button& button) const {
    const int line = indexOf(button.pupilId);
    if (line < 0) return -1;
    int status = 0;
    for (const AttendanceLook& look : attendanceLooks()) {
        if (look.status == button.status) return line * int(attendanceLooks().size()) + status;
        ++status;
    }
    return -1;
}

std::optional<RollCallList::Button> RollCallList::buttonOf(int item) const {
    const int statuses = int(attendanceLooks().size());
    if (item < 0 || item / statuses >= int(m_lines.size())) return std::nullopt;
    return Button{m_lines[size_t(item / statuses)].pupilId, attendanceLooks()[size_t(item % statuses)].status};
}

int RollCallList::itemAt(const QPoint& pos) const {
    const auto button = buttonAt(pos);
    return button ? itemOf(*button) : -1;
}

QRect RollCallList::itemRect(int item) const {
    const auto button = buttonOf(item);
    return button ? statusButtonRect(button->pupilId, button->status) : QRect();
}

QRect RollCallList::lineRect(int line) const {
    if (line < 0 || line >= int(m_lines.size())) return {};
    return QRect(0, headerRect().bottom() + 1 + m_tops[size_t(line)], width(), m_heights[size_t(line)]);
}

void RollCallList::setCurrent(const std::optional<Button>& button) {
    m_focus = button;
    m_items.setCurrent(button ? itemOf(*button) : -1);
}

std::optional<AttendanceStatus> RollCallList::heldStatus(const QString& pupilId) const {
    const int i = indexOf(pupilId);
    return i < 0 ? std::nullopt : m_lines[size_t(i)].status;
}

QString RollCallList::absenceText(const QString& pupilId) const {
    const int i = indexOf(pupilId);
    if (i < 0 || !absencesShown(m_lines[size_t(i)])) return QString();
    return QStringLiteral("%1 absences cette année").arg(*m_lines[size_t(i)].absences);
}

QToolButton* RollCallList::noticeButton(const QString& pupilId) const {
    return m_fields.value(pupilId).notice;
}

QLineEdit* RollCallList::minutesField(const QString& pupilId) const {
    return m_fields.value(pupilId).minutes;
}

QLineEdit* RollCallList::reasonField(const QString& pupilId) const {
    return m_fields.value(pupilId).reason;
}

QRect RollCallList::statusButtonRect(const QString& pupilId, AttendanceStatus status) const {
    const int i = indexOf(pupilId);
    return i < 0 ? QRect() : buttonRect(geometryOf(i), status);
}

QRect RollCallList::cellRect(const QString& pupilId, int column) const {
    const Geometry g = geometryOf(indexOf(pupilId));
    switch (column) {
        case 0:
            return g.who;
        case 1:
            return g.notice;
        case 2:
            return g.minutes;
        case 3:
            return g.reason;
        case 4:
            return g.buttons;
        default:
            return QRect();
    }
}

QString RollCallList::focusedButtonName() const {
    if (!hasFocus() || !m_focus) return QString();
    return QStringLiteral("statusButton_") + attendanceLook(m_focus->status).letter;
}

QString RollCallList::currentPupilId() const {
    if (m_focus && indexOf(m_focus->pupilId) >= 0) return m_focus->pupilId;
    return m_lines.empty() ? QString() : m_lines.front().pupilId;
}

// ---- painting

void RollCallList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The lines below are drawn smoothed, with the card's pen and brush unless they set their own.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::border, 1));
    painter.setBrush(theme::surface);
    // The card, then the rules: the gaps between lines are drawn in the rule colour.
    painter.save();
    paintListCard(painter, rect());
    const QRect header = headerRect();
    painter.drawLine(header.bottomLeft() + QPoint(0, 1), header.bottomRight() + QPoint(0, 1));
    const int top = header.bottom() + 1;
    for (size_t i = 0; i + 1 < m_lines.size(); ++i) {
        const int y = top + m_tops[i] + m_heights[i];
        painter.drawLine(1, y, width() - 2, y);
    }
    painter.restore();
    // The header row's light grey strip covers the card's rounded corners, as a row of its own would.
    paintHeadings(painter);

    // Only the lines in view are drawn.
    const QRect dirty = event->rect();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int y = top + m_tops[i];
        if (y > dirty.bottom()) break;
        if (y + m_heights[i] <= dirty.top()) continue;
        paintLine(painter, int(i));
    }
}

QRect RollCallList::headerRect() const {
    return QRect(1, 1, width() - 2, m_headingHeight + 2 * kHeadingMargin);
}

QRect RollCallList::columnRect(int column) const {
    if (column < 0 || column >= m_headerCells->count()) return {};
    return m_headerCells->itemAt(column)->geometry();
}

QRect RollCallList::headingRect(int column) const {
    const QList<ListColumn> columns = listColumns();
    if (column < 0 || column >= columns.size()) return {};
    const QRect inside = columnRect(column).adjusted(kCellPadding, 0, -kCellPadding, 0);
    // A left-aligned heading fills its cell; another is as wide as its text, placed by its alignment.
    const Qt::Alignment align = columns[column].align;
    if ((align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) return inside;
    // As a layout places a widget of that width: the leftover split before and after.
    const int width = qMin(headingSize(columns[column].header).width(), inside.width());
    const int left =
        (align & Qt::AlignRight) ? inside.right() + 1 - width : centred(inside.left(), inside.width(), width);
    return QRect(left, inside.top(), width, inside.height());
}

void RollCallList::paintHeadings(QPainter& painter) {
    const QList<ListColumn> columns = listColumns();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(headerRect(), theme::pageBackground);
    painter.setFont(headingFont());
    painter.setPen(theme::muted);
    for (int column = 0; column < columns.size(); ++column) {
        const QRect box = headingRect(column);
        painter.setClipRect(box);
        painter.drawText(box, int(columns[column].align) | Qt::TextExpandTabs, columns[column].header);
    }
    painter.restore();
}

void RollCallList::paintLine(QPainter& painter, int index) {
    const RollCallLine& line = m_lines[size_t(index)];
    const Geometry g = geometryOf(index);
    InitialsBadge::paint(painter, g.badge, kBadge, line.initials, InitialsBadge::toneFor(line.female));

    painter.setFont(m_nameFont);
    painter.setPen(m_nameColour);
    const QString name = QFontMetrics(m_nameFont).elidedText(line.name, Qt::ElideRight, g.name.width());
    painter.drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (absencesShown(line)) {
        painter.setFont(m_absenceFont);
        painter.setPen(theme::error);
        painter.drawText(g.absence, Qt::AlignLeft | Qt::AlignVCenter, absenceText(line.pupilId));
    }

    // The status buttons: a rounded square with the letter, filled with the status's colour when held.
    for (const AttendanceLook& look : attendanceLooks()) {
        const QRect button = buttonRect(g, look.status);
        const int item = itemOf(Button{line.pupilId, look.status});
        const bool held = line.status == look.status;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(button);  // the focus ring's outer edge stays inside, as on a button of its own
        const QRectF box = QRectF(button).adjusted(1, 1, -1, -1);
        if (held) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.colour);
        } else {
            painter.setPen(QPen(m_items.isHovered(item) ? look.colour : theme::border, 1));
            painter.setBrush(theme::pageBackground);
        }
        painter.drawRoundedRect(box, 8, 8);
        // The ring of the application's buttons: dark on a filled status, blue on an empty one.
        if (m_items.isRinged(item))
            theme::paintFocusRing(painter, QRectF(button), 9, held ? theme::ink : theme::primary);
        painter.setPen(held ? theme::surface : theme::muted);
        painter.setFont(m_letterFont);
        painter.drawText(button, Qt::AlignCenter, look.letter);
        painter.restore();
    }
}

// ---- events

bool RollCallList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto button = buttonAt(help->pos())) {
            QToolTip::showText(help->globalPos(), AttendanceStatusX::displayName(button->status), this,
                               statusButtonRect(button->pupilId, button->status));
            return true;
        }
        // A name cut short shows whole.
        const int top = headerRect().bottom() + 1;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const int y = top + m_tops[i];
            if (help->pos().y() < y || help->pos().y() >= y + m_heights[i]) continue;
            const Geometry g = geometryOf(int(i));
            const QString& name = m_lines[i].name;
            if (g.name.contains(help->pos()) &&
                QFontMetrics(m_nameFont).elidedText(name, Qt::ElideRight, g.name.width()) != name) {
                QToolTip::showText(help->globalPos(), name, this, g.name);
                return true;
            }
            break;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void RollCallList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFields();
}

void RollCallList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeFields();
}

void RollCallList::mousePressEvent(QMouseEvent* event) {
    // A button clicked takes the focus, as a button does; the list stays where it is.
    m_movingFocus = true;
    const bool pressed = m_items.press(event);
    m_movingFocus = false;
    if (!pressed) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_focus = buttonOf(m_items.current());
}

void RollCallList::mouseReleaseEvent(QMouseEvent* event) {
    const auto clicked = buttonOf(m_items.release(event));
    if (!clicked) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emit statusTapped(clicked->pupilId, clicked->status);
}

void RollCallList::mouseMoveEvent(QMouseEvent* event) {
    m_items.move(event);
    QWidget::mouseMoveEvent(event);
}

void RollCallList::leaveEvent(QEvent* event) {
    m_items.leave();
    QWidget::leaveEvent(event);
}

void RollCallList::keyPressEvent(QKeyEvent* event) {
    if (!hasFocus() || !m_focus) {
        // Up and Down that a pupil's field lets through go to the pupil before or after (Ctrl+Home and Ctrl+End
        // to the first and last: Home and End are the field's); other keys go on to the page (the arrows there
        // scroll it).
        const lists::Move move = lists::moveOf(event, true);
        if (lists::isAlong(move) && m_focus && isAncestorOf(QApplication::focusWidget())) {
            movePupil(move);
            return;
        }
        event->ignore();
        return;
    }
    if (isPress(event)) {
        if (!event->isAutoRepeat()) m_keyDown = true;
        return;
    }
    if (event->matches(QKeySequence::Cancel) && m_keyDown) {
        m_keyDown = false;
        return;
    }
    const lists::Move move = lists::moveOf(event);
    if (move == lists::Move::Left || move == lists::Move::Right) {
        // The four statuses are one group: the arrows choose the one before or after.
        const auto& looks = attendanceLooks();
        int at = 0;
        while (at < int(looks.size()) && looks[size_t(at)].status != m_focus->status) ++at;
        const int to = at + (move == lists::Move::Left ? -1 : 1);
        if (to >= 0 && to < int(looks.size())) choose(looks[size_t(to)].status);
        return;
    }
    if (move != lists::Move::None) {
        movePupil(move);
        return;
    }
    // The status's letter chooses it.
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        for (const AttendanceLook& look : attendanceLooks()) {
            if (event->text().compare(look.letter, Qt::CaseInsensitive) == 0) {
                choose(look.status);
                return;
            }
        }
    }
    event->ignore();
}

void RollCallList::keyReleaseEvent(QKeyEvent* event) {
    if (!hasFocus() || !m_focus || !isPress(event) || event->isAutoRepeat() || !m_keyDown) {
        event->ignore();
        return;
    }
    m_keyDown = false;
    const Button pressed = *m_focus;
    emit statusTapped(pressed.pupilId, pressed.status);
}

void RollCallList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_movingFocus && ensureCurrent()) {
        // Tab comes in at the current pupil's status (the first pupil's until one is chosen), Shift+Tab at its
        // last field, as they leave it.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::BacktabFocusReason) {
            const std::vector<Stop> all = stops();
            if (all.back().widget) focusStop(all.back(), reason);
        }
        if (lists::byKeyboard(reason))
            showFocus(QApplication::focusWidget() == this ? nullptr : QApplication::focusWidget());
    }
    update();
}

void RollCallList::focusOutEvent(QFocusEvent* event) {
    m_keyDown = false;
    QWidget::focusOutEvent(event);
    update();
}

bool RollCallList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !m_movingFocus) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // Tab from outside the list comes in at the current pupil (Shift+Tab at its last stop), whichever
            // field the window's chain reached first.
            if (ensureCurrent()) {
                const std::vector<Stop> all = stops();
                const Stop& entry = reason == Qt::TabFocusReason ? all.front() : all.back();
                if (entry.widget != watched) {
                    focusStop(entry, reason);
                    return true;
                }
            }
        } else if (const QString pupil = pupilOf(static_cast<QWidget*>(watched)); !pupil.isEmpty()) {
            // A field clicked: its pupil is the current one.
            if (!m_focus || m_focus->pupilId != pupil)
                setCurrent(Button{pupil, m_focus ? m_focus->status : AttendanceStatus::present});
        }
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QToolButton*>(watched)) {
        // The notice button's arrows go from pupil to pupil, as on the statuses; a button would take them
        // down the window's chain.
        const lists::Move move = lists::moveOf(static_cast<QKeyEvent*>(event));
        if (lists::isAlong(move)) {
            if (m_focus) movePupil(move);
            return true;
        }
        if (move != lists::Move::None) return true;
    }
    return QWidget::eventFilter(watched, event);
}

QVariant RollCallList::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Where the focus is: the current pupil's line, for what brings it into view (a message bar making room).
    if (query == Qt::ImCursorRectangle && m_focus && indexOf(m_focus->pupilId) >= 0)
        return lineRect(indexOf(m_focus->pupilId));
    return QWidget::inputMethodQuery(query);
}

// ---- the focus among the lines

bool RollCallList::ensureCurrent() {
    if (m_focus && indexOf(m_focus->pupilId) >= 0) return true;
    if (m_lines.empty()) return false;
    const RollCallLine& first = m_lines.front();
    setCurrent(Button{first.pupilId, first.status.value_or(AttendanceStatus::present)});
    return true;
}

QString RollCallList::pupilOf(const QWidget* widget) const {
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (widget == it->notice || widget == it->minutes || widget == it->reason) return it.key();
    return QString();
}

std::vector<RollCallList::Stop> RollCallList::stops() const {
    // The current pupil's alone: its status, then the fields it shows. The other pupils are reached with the
    // arrows, so that Tab leaves the list from any of them in a few presses.
    std::vector<Stop> all;
    if (!m_focus) return all;
    all.push_back(Stop{.button = *m_focus});
    const auto fields = m_fields.constFind(m_focus->pupilId);
    if (fields != m_fields.cend()) {
        for (QWidget* widget : {static_cast<QWidget*>(fields->notice), static_cast<QWidget*>(fields->minutes),
                                static_cast<QWidget*>(fields->reason)})
            if (widget && widget->isEnabled() && !widget->isHidden()) all.push_back(Stop{.widget = widget});
    }
    return all;
}

int RollCallList::currentStop(const std::vector<Stop>& all) const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return -1;
    for (size_t i = 0; i < all.size(); ++i) {
        if (focus == this ? all[i].button.has_value()
                          : all[i].widget && (all[i].widget == focus || all[i].widget->isAncestorOf(focus)))
            return int(i);
    }
    return -1;
}

void RollCallList::focusStop(const Stop& stop, Qt::FocusReason reason) {
    m_movingFocus = true;
    if (stop.widget) {
        stop.widget->setFocus(reason);
    } else {
        setCurrent(stop.button);
        if (!hasFocus()) setFocus(reason);
    }
    m_movingFocus = false;
    showFocus(stop.widget);
}

void RollCallList::choose(AttendanceStatus status) {
    setCurrent(Button{m_focus->pupilId, status});
    showFocus(nullptr);
    // Chosen again, a held status is left as it is: its reason and minutes stay.
    if (heldStatus(m_focus->pupilId) != status) emit statusTapped(m_focus->pupilId, status);
}

void RollCallList::movePupil(lists::Move move) {
    const int at = indexOf(m_focus->pupilId);
    if (at < 0) return;
    const int to = lists::indexAfter(move, at, int(m_lines.size()), lists::pageRows(this, m_heights[size_t(at)] + 1));
    // In the same column: the status the focus was on, held or not.
    focusStop(Stop{.button = Button{m_lines[size_t(to)].pupilId, m_focus->status}}, Qt::OtherFocusReason);
}

bool RollCallList::focusNextPrevChild(bool next) {
    const std::vector<Stop> all = stops();
    const int at = currentStop(all);
    if (at < 0) return QWidget::focusNextPrevChild(next);
    const int to = at + (next ? 1 : -1);
    if (to >= 0 && to < int(all.size())) {
        focusStop(all[size_t(to)], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past the current pupil's last stop (or before its first): out of the list.
    return lists::leave(this, next) || QWidget::focusNextPrevChild(next);
}

void RollCallList::showFocus(QWidget* widget) {
    if (widget) {
        lists::revealFocus(widget);
        return;
    }
    // The pupil after (or before) it shows too, so that the next name can be read.
    const int line = m_focus ? indexOf(m_focus->pupilId) : -1;
    if (line >= 0) lists::reveal(this, lineRect(line), m_heights[size_t(line)] + 1);
}

}  // namespace tav

#include "moc_roll_call_list.cpp"
