#pragma once

#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/labels/pill.h"

#include <QColor>
#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QVariant>

// What a RecordTable cell may hold besides its text, for TableCellDelegate to draw. A cell function
// answers the role it knows and an empty QVariant for the others:
//
//   [](const StudentModel& s, int role) -> QVariant {
//       if (role == Qt::DisplayRole) return s.fullName();
//       if (role == table::SubtitleRole) return birthLine(s);            // grey second line
//       if (role == Qt::FontRole) return theme::font(theme::TextStyle::RowTitle);
//       return {};
//   }
//   [](const StudentModel& s, int role) { return role == table::PillRole ? table::pill(label(s.status), tone(s.status))
//   : QVariant(); }
namespace tav::table {

enum Role : int {
    SubtitleRole = Qt::UserRole + 200,  // QString: a grey second line under the text
    SubtitleColourRole,                 // QColor of that line (grey when absent)
    PillRole,                           // PillCell: a pill instead of text
    BarRole,                            // BarCell: a thin bar under the text
    BadgeRole,                          // BadgeCell: initials in a badge
    ButtonRole,                         // ButtonCell: a button; DataTableView emits buttonClicked
    LinesRole,                          // QStringList: short lines one under the other (a guardian's children)
    KeepEndRole,                        // QString: in the second line and the lines, what follows its last
                                        // occurrence stays whole when the line is cut (a phone after "  ·  ",
                                        // a matricule after " ("): what comes before it is cut instead
};

struct PillCell {
    QString text;
    Pill::Look look;
    QIcon icon;
};

struct BarCell {
    double ratio = 0;
    QColor colour;
};

struct BadgeCell {
    QString initials;
    InitialsBadge::Tone tone = InitialsBadge::Tone::Sky;
    int size = 32;
    InitialsBadge::Shape shape = InitialsBadge::Shape::Rounded;
};

// An icon button (no text), or an outlined button with a text and an optional icon.
struct ButtonCell {
    QIcon icon;
    QString toolTip;
    bool enabled = true;
    QString text;
    QColor colour;      // the icon's and text's colour; none: grey for an icon, blue for a text button
    bool code = false;  // the text drawn as a CodeChip (monospaced bold on the light grey chip)
};

inline QVariant pill(const QString& text, Pill::Tone tone, const QIcon& icon = {}) {
    return QVariant::fromValue(PillCell{text, Pill::look(tone), icon});
}
inline QVariant bar(double ratio, const QColor& colour) {
    return QVariant::fromValue(BarCell{ratio, colour});
}
inline QVariant badge(const QString& initials, InitialsBadge::Tone tone, int size = 32) {
    return QVariant::fromValue(BadgeCell{initials, tone, size});
}
inline QVariant button(const QIcon& icon, const QString& toolTip, bool enabled = true) {
    return QVariant::fromValue(ButtonCell{icon, toolTip, enabled});
}
// An access code in its chip, which answers a click like a button (copying it, say).
inline QVariant codeChip(const QString& code, const QString& toolTip) {
    return QVariant::fromValue(ButtonCell{QIcon(), toolTip, true, code, QColor(), true});
}

}  // namespace tav::table

Q_DECLARE_METATYPE(tav::table::PillCell)
Q_DECLARE_METATYPE(tav::table::BarCell)
Q_DECLARE_METATYPE(tav::table::BadgeCell)
Q_DECLARE_METATYPE(tav::table::ButtonCell)
