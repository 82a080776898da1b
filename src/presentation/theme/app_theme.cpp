#include "presentation/theme/app_theme.h"

#include "presentation/theme/app_style.h"
#include "presentation/theme/colors.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <tuple>
#include <utility>

namespace tav {
namespace {

// The component styles. Colours are written as @name@ and filled in from colors.h, so that the
// style sheet and the painted controls cannot drift apart.
const char* const kStyleSheet = R"(
QToolTip {
    color: @barText@;
    background: @barBackground@;
    border: none;
    padding: 4px 8px;
}

QDialog {
    background: @surface@;
}

QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox {
    background: @surface@;
    color: @ink@;
    border: 1px solid @border@;
    border-radius: 8px;
    padding: 7px 11px;
    selection-background-color: @primary@;
    selection-color: @surface@;
    lineedit-password-character: 8226;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, QComboBox[focusRing="true"]:focus {
    border: 2px solid @primary@;
    padding: 6px 10px;
}
QLineEdit[error="true"], QPlainTextEdit[error="true"], QComboBox[error="true"] {
    border: 1px solid @error@;
    padding: 7px 11px;
}
QLineEdit[error="true"]:focus, QPlainTextEdit[error="true"]:focus, QComboBox[error="true"][focusRing="true"]:focus {
    border: 2px solid @error@;
    padding: 6px 10px;
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled {
    background: @pageBackground@;
    color: @hint@;
}
QLineEdit:read-only {
    background: @pageBackground@;
}
QComboBox QAbstractItemView {
    background: @surface@;
    border: 1px solid @border@;
    selection-background-color: @primarySoft@;
    selection-color: @ink@;
    outline: none;
    padding: 4px 0px;
}
QComboBox QAbstractItemView::item {
    min-height: 30px;
    padding: 0px 10px;
    border: none;
    background: transparent;
    color: @ink@;
}
QComboBox QAbstractItemView::item:selected {
    background: @primarySoft@;
    color: @ink@;
}
QComboBox QAbstractItemView::item:disabled {
    color: @hint@;
}

QPushButton {
    background: @surface@;
    color: @primary@;
    border: 1px solid @borderStrong@;
    border-radius: 8px;
    padding: 9px 16px;
    font-weight: 600;
}
QPushButton:hover {
    background: #F2F7FD;
}
QPushButton:pressed {
    background: @primarySoft@;
}
QPushButton[tone="neutral"] {
    color: @muted@;
}
QPushButton[tone="danger"] {
    color: @error@;
}
QPushButton:disabled {
    color: @hint@;
    border-color: @border@;
    background: @surface@;
}
QPushButton[variant="text"] {
    background: transparent;
    color: @primary@;
    border: none;
    padding: 8px 16px;
}
QPushButton[variant="text"]:hover {
    background: rgba(0, 105, 199, 20);
}
QPushButton[variant="text"]:pressed {
    background: rgba(0, 105, 199, 36);
}
QPushButton[variant="text"]:disabled {
    background: transparent;
    color: @hint@;
}

QToolButton {
    border: none;
    border-radius: 6px;
    padding: 4px;
    background: transparent;
}
QToolButton:hover {
    background: rgba(22, 35, 58, 18);
}
QToolButton:pressed {
    background: rgba(22, 35, 58, 36);
}
QToolButton:disabled {
    background: transparent;
    color: @hint@;
}

QScrollBar:vertical {
    background: transparent;
    width: 10px;
    margin: 2px;
}
QScrollBar:horizontal {
    background: transparent;
    height: 10px;
    margin: 2px;
}
QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background: @borderStrong@;
    border-radius: 3px;
    min-height: 24px;
    min-width: 24px;
}
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover {
    background: @hint@;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}
)";

// Looks that the screens' shared kit adds: the data tables' white rounded box and the calendar of the date picker. Here
// rather than on each widget: a widget's own sheet gives it and everything in it a style of its own, and makes and
// styles it again.
const char* const kKitRules = R"(
QMenu {
    background: @surface@;
    color: @ink@;
    border: 1px solid @border@;
    padding: 4px;
}
QMenu::item {
    padding: 8px 28px 8px 14px;
    border-radius: 6px;
}
QMenu::item:selected {
    background: @primarySoft@;
}
QTableView#dataTable {
    background: @surface@;
    border: 1px solid @border@;
    border-radius: 12px;
}
QCalendarWidget QWidget#qt_calendar_navigationbar {
    background: @surface@;
}
QCalendarWidget QToolButton {
    color: @ink@;
    font-weight: 600;
    padding: 4px 8px;
}
QCalendarWidget QToolButton::menu-indicator {
    image: none;
}
QCalendarWidget QAbstractItemView {
    background: @surface@;
    selection-background-color: @primary@;
    selection-color: @surface@;
    outline: none;
}
)";

// The focused control shows it with one ring, two pixels of the accent inside its edge (of the ink on a filled
// button, where the accent would not show), whatever its kind: buttons filled or not, tool buttons ("‹",
// "›"), check boxes (the keyboard habits ring the scroll areas and the date picker's days), once a key has moved
// the focus and until the next click ("focusRing", kept by the keyboard habits). These come last: a focus
// rule must win over the variants' own borders, and the border takes the padding's place so that nothing moves.
const char* const kFocusRules = R"(
QPushButton[focusRing="true"]:focus {
    border: 2px solid @primary@;
    padding: 8px 15px;
}
QPushButton[variant="text"][focusRing="true"]:focus {
    border: 2px solid @primary@;
    padding: 6px 14px;
}
QToolButton[focusRing="true"]:focus {
    border: 2px solid @primary@;
    padding: 2px;
}
QCheckBox, QRadioButton {
    border: 2px solid transparent;
    border-radius: 6px;
    padding: 2px 4px;
}
QCheckBox[focusRing="true"]:focus, QRadioButton[focusRing="true"]:focus {
    border-color: @primary@;
}
)";

// The filled buttons (theme::ButtonVariant): one look, each in its colours. Their ground at rest, under the pointer and
// pressed; grey when disabled, a lighter ground while busy with the work they started (none for navy); and the
// colour of their focus ring (the accent would not show on the blue, red and amber grounds).
struct FilledVariant {
    const char* name;
    const char* ground;
    const char* hover;
    const char* pressed;
    const char* busy;
    const char* ring;
};
constexpr FilledVariant kFilledVariants[] = {
    {"primary", "@primary@", "@primaryHover@", "@primaryPressed@", "#4F93D6", "@ink@"},
    {"danger", "@error@", "@errorHover@", "@errorHover@", "#C9605A", "@ink@"},
    {"warning", "@warning@", "@warningHover@", "@warningHover@", "#C99A5C", "@ink@"},
    {"navy", "@navy@", "@navyHover@", "@navyHover@", nullptr, "@primary@"},
};

QString filledVariantRules() {
    QString rules;
    for (const FilledVariant& v : kFilledVariants) {
        const QString button = QStringLiteral("QPushButton[variant=\"%1\"]").arg(QLatin1String(v.name));
        rules += button + QStringLiteral(" { background: %1; color: @surface@; border: none; padding: 12px 24px; }\n")
                              .arg(QLatin1String(v.ground));
        rules += button + QStringLiteral(":hover { background: %1; }\n").arg(QLatin1String(v.hover));
        rules += button + QStringLiteral(":pressed { background: %1; }\n").arg(QLatin1String(v.pressed));
        rules += button + QStringLiteral(":disabled { background: @border@; color: @hint@; }\n");
        if (v.busy)
            rules +=
                button + QStringLiteral("[busy=\"true\"]:disabled { background: %1; }\n").arg(QLatin1String(v.busy));
    }
    return rules;
}

// Their rings, with the focus rules: two pixels of border where the padding was, so that nothing moves.
QString filledVariantFocusRules() {
    QString rules;
    for (const FilledVariant& v : kFilledVariants)
        rules += QStringLiteral(
                     "QPushButton[variant=\"%1\"][focusRing=\"true\"]:focus { border: 2px solid %2; "
                     "padding: 10px 22px; }\n")
                     .arg(QLatin1String(v.name), QLatin1String(v.ring));
    return rules;
}

// Style sheets take arrow pictures only from files: the theme draws its chevrons once into a folder
// that lives as long as the application.
const char* const kArrowRules = R"(
QComboBox::drop-down, QDateTimeEdit::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: center right;
    border: none;
    width: 22px;
}
QComboBox::down-arrow, QDateTimeEdit::down-arrow, QAbstractSpinBox::down-arrow {
    image: url("@arrows@/down.png");
    width: 12px;
    height: 12px;
}
QComboBox::down-arrow:disabled, QDateTimeEdit::down-arrow:disabled, QAbstractSpinBox::down-arrow:disabled {
    image: url("@arrows@/down-disabled.png");
}
QAbstractSpinBox::up-arrow {
    image: url("@arrows@/up.png");
    width: 12px;
    height: 12px;
}
QAbstractSpinBox::up-arrow:disabled {
    image: url("@arrows@/up-disabled.png");
}
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border;
    border: none;
    width: 22px;
}
QAbstractSpinBox::up-button {
    subcontrol-position: top right;
}
QAbstractSpinBox::down-button {
    subcontrol-position: bottom right;
}
)";

bool writeChevron(const QString& path, bool down, const QColor& colour, qreal ratio) {
    const int side = qRound(12 * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath chevron;
        const qreal top = down ? 4.5 : 7.5;
        const qreal bottom = down ? 7.5 : 4.5;
        chevron.moveTo(2.5, top);
        chevron.lineTo(6, bottom);
        chevron.lineTo(9.5, top);
        p.drawPath(chevron);
    }
    return image.save(path);
}

// The folder of the chevron pictures, empty when it could not be written.
QString arrowsFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        if (!folder.isValid()) return false;
        const QDir dir(folder.path());
        bool ok = true;
        for (const auto& [name, down, colour] :
             {std::tuple{"down", true, theme::muted}, std::tuple{"down-disabled", true, theme::hint},
              std::tuple{"up", false, theme::muted}, std::tuple{"up-disabled", false, theme::hint}}) {
            ok = ok && writeChevron(dir.filePath(QLatin1String(name) + QStringLiteral(".png")), down, colour, 1.0);
            ok = ok && writeChevron(dir.filePath(QLatin1String(name) + QStringLiteral("@2x.png")), down, colour, 2.0);
        }
        return ok;
    }();
    return written ? folder.path() : QString();
}

QString filledStyleSheet() {
    const std::pair<const char*, QColor> colours[] = {
        {"primary", theme::primary},
        {"primaryHover", theme::primaryHover},
        {"primaryPressed", theme::primaryPressed},
        {"primarySoft", theme::primarySoft},
        {"ink", theme::ink},
        {"hint", theme::hint},
        {"muted", theme::muted},
        {"pageBackground", theme::pageBackground},
        {"surface", theme::surface},
        {"border", theme::border},
        {"borderStrong", theme::borderStrong},
        {"error", theme::error},
        {"errorHover", theme::errorHover},
        {"warning", theme::warning},
        {"warningHover", theme::warningHover},
        {"navy", theme::navy},
        {"navyHover", theme::navyHover},
        {"barBackground", theme::barBackground},
        {"barText", theme::barText},
    };
    QString sheet = QString::fromUtf8(kStyleSheet) + QString::fromUtf8(kKitRules) + filledVariantRules();
    if (const QString arrows = arrowsFolder(); !arrows.isEmpty())
        sheet += QString::fromUtf8(kArrowRules).replace(QStringLiteral("@arrows@"), arrows);
    sheet += QString::fromUtf8(kFocusRules) + filledVariantFocusRules();
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'), theme::css(colour));
    return sheet;
}

QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, theme::pageBackground);
    p.setColor(QPalette::WindowText, theme::ink);
    p.setColor(QPalette::Base, theme::surface);
    p.setColor(QPalette::AlternateBase, theme::pageBackground);
    p.setColor(QPalette::Text, theme::ink);
    p.setColor(QPalette::PlaceholderText, theme::hint);
    p.setColor(QPalette::Button, theme::surface);
    p.setColor(QPalette::ButtonText, theme::ink);
    p.setColor(QPalette::BrightText, theme::surface);
    p.setColor(QPalette::Highlight, theme::primary);
    p.setColor(QPalette::HighlightedText, theme::surface);
    p.setColor(QPalette::Link, theme::primary);
    p.setColor(QPalette::LinkVisited, theme::primaryPressed);
    p.setColor(QPalette::ToolTipBase, theme::barBackground);
    p.setColor(QPalette::ToolTipText, theme::barText);
    p.setColor(QPalette::Light, theme::surface);
    p.setColor(QPalette::Midlight, theme::pageBackground);
    p.setColor(QPalette::Mid, theme::border);
    p.setColor(QPalette::Dark, theme::borderStrong);
    p.setColor(QPalette::Shadow, theme::muted);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, theme::hint);
    return p;
}

}  // namespace

QFont AppTheme::bodyFont() {
    // Made once: every font of the theme starts from it.
    static const QFont made = [] {
        QFont font;
        font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                          QStringLiteral("Arial")});
        font.setPixelSize(14);
        return font;
    }();
    return made;
}

AppTheme::Theme AppTheme::lightTheme() {
    return Theme{lightPalette(), bodyFont(), filledStyleSheet()};
}

void AppTheme::apply(QApplication& app) {
    // Fusion draws the same on every system and honours style sheets fully; AppStyle adds our habits to it.
    QApplication::setStyle(new AppStyle);
    const Theme theme = lightTheme();
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
}

}  // namespace tav
