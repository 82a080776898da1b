#pragma once

#include <QColor>
#include <QString>

// The colours of the application's one light theme. Screens use these names rather than literals so
// that a colour means the same thing everywhere.
namespace tav::theme {

// Brand and text.
inline constexpr QColor primary{0x00, 0x69, 0xC7};         // accent: primary buttons, focus, links, selection
inline constexpr QColor primaryHover{0x00, 0x5A, 0xAB};    // primary button under the pointer
inline constexpr QColor primaryPressed{0x00, 0x4C, 0x91};  // primary button held down
inline constexpr QColor primarySoft{0xE3, 0xF0, 0xFC};     // pale blue: selected cards, info boxes, blue pills
inline constexpr QColor ink{0x16, 0x23, 0x3A};             // titles and body text (dark navy)
inline constexpr QColor muted{0x5A, 0x69, 0x82};           // field labels, secondary text
inline constexpr QColor hint{0x8A, 0x97, 0xAC};            // placeholders, faint notes

// Surfaces and lines.
inline constexpr QColor pageBackground{0xF5, 0xF7, 0xFA};  // behind the screens' content; grey strips
inline constexpr QColor surface{0xFF, 0xFF, 0xFF};         // cards, dialogs, fields, top bars
inline constexpr QColor border{0xDD, 0xE3, 0xEC};          // field outlines, card borders, rules, bar tracks
inline constexpr QColor borderStrong{0xC4, 0xCC, 0xD8};    // outlined buttons
inline constexpr QColor darkBackground{0x16, 0x23, 0x3A};  // sidebar and the sign-in backdrop
inline constexpr QColor onDarkMuted{0xA9, 0xC2, 0xE6};     // light blue text on the dark background

// Meanings.
inline constexpr QColor error{0xB3, 0x26, 0x1E};            // errors, debts, destructive actions
inline constexpr QColor errorHover{0x9A, 0x1F, 0x18};       // destructive button under the pointer
inline constexpr QColor errorBackground{0xFC, 0xE8, 0xE6};  // red boxes and pills
inline constexpr QColor warning{0xA0, 0x5A, 0x00};          // amber text and icons
inline constexpr QColor warningBackground{0xFD, 0xF0, 0xDC};
inline constexpr QColor info = primary;  // blue strips: text and icon
inline constexpr QColor infoBackground = primarySoft;

// Second tones that several screens share.
inline constexpr QColor sky{0x00, 0x95, 0xF0};  // light blue: boys' badges, "Diplômé", excused, reused
inline constexpr QColor skyBackground{0xE6, 0xF5, 0xFE};
inline constexpr QColor pink{0x9D, 0x17, 0x4D};  // girls' badges
inline constexpr QColor pinkBackground{0xFC, 0xE7, 0xF3};
inline constexpr QColor success{0x0F, 0x7A, 0x4A};  // a reminder already sent
inline constexpr QColor successBackground{0xE3, 0xF4, 0xEC};
inline constexpr QColor warningHover{0x86, 0x4B, 0x00};  // amber button under the pointer
inline constexpr QColor rowHover{0xF2, 0xF7, 0xFD};      // a list row or a tile under the pointer
inline constexpr QColor navy{0x01, 0x22, 0x59};          // the button of a step that cannot be undone
inline constexpr QColor navyHover{0x0B, 0x33, 0x78};

// Message bars.
inline constexpr QColor barBackground{0x1F, 0x29, 0x37};
inline constexpr QColor barText{0xFF, 0xFF, 0xFF};
inline constexpr QColor barAction{0x9C, 0xC7, 0xFF};

// "#RRGGBB" of an opaque colour, or "rgba(r, g, b, a)" of a translucent one, for style sheets.
QString css(const QColor& color);

}  // namespace tav::theme
