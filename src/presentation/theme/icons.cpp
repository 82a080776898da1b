/*
 * Draws the application's named line icons from a table of text recipes. find() looks a name up,
 * run() splits its steps into a letter and its numbers, and step() applies each one to a QPainter.
 * A State keeps the ink colour and the outline being built until drawOutline() paints it.
 * drawIcon() sets the starting pen and brush, and drawnPixmap() and drawnIcon() scale the 24 × 24
 * grid onto square pixmaps at one or two device pixel ratios. iconPixmap() and icon() join these
 * and, on the interface thread only, keep their results in hashes owned by the application, keyed
 * by name, colour, size and, for pixmaps, ratio.
 */
#include "presentation/theme/icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace tav::theme {
namespace {

// Icons are drawn on a 24 × 24 grid.
constexpr qreal kGrid = 24.0;

// Every icon is a list of steps on the 24 × 24 grid, read by draw() below. A step is a letter followed by
// its numbers, all separated by spaces. Drawing starts with a 1.8 line (round ends and corners), no fill,
// in the asked colour (the ink).
//   Pen and fill:  s W  line of width W, round ends and corners    k W  the same with plain corners
//                  q W  square ends and sharp corners              f    no line, filled with the ink
//                  b    filled with the ink (the line stays)       n    no fill
//                  t    filled with the ink lightened (a sheet of paper)
//                  x    what follows is cut out of the drawing      h    the ink becomes white
//   Shapes:        l x1 y1 x2 y2  line         r x y w h rx ry  rounded rectangle      d x y w h  rectangle
//                  e cx cy rx ry  ellipse      a x y w h start span  arc (degrees)      o x y  dot
//                  p x y x y ...  open polyline
//   Outlines:      M x y  L x y  C x1 y1 x2 y2 x y  Q x1 y1 x y  A x y w h start sweep (arc)  O x y w h angle
//                  (start on an arc)  Z (close): one outline, drawn once the next step is not one of these
//                  (a new M or O starts the next outline)
//   @name          the steps of another icon, drawn here (a shared part)
struct Entry {
    // Matched byte for byte against the asked name; the first entry with that name is the one
    // drawn.
    std::string_view name;
    // Steps separated by spaces, in the notation above; numbers that come before any letter are
    // gathered but dropped when the first letter arrives.
    std::string_view steps;
};

// clang-format off
constexpr Entry kIcons[] = {
    {"info", "u b e 12 12 10 10 x b e 12 7.4 1.5 1.5 k 2.6 l 12 11 12 17"},
    {"warning", "u b s 2 M 12 2.5 L 22.5 20.8 L 1.5 20.8 Z x k 2.6 l 12 8.8 12 13.6 u b e 12 17.2 1.5 1.5"},
    {"error", "u b e 12 12 10 10 x k 2.6 l 12 6.8 12 12.6 u b e 12 16.2 1.5 1.5"},
    {"close", "u b k 2.2 l 6 6 18 18 l 18 6 6 18"},
    {"check", "u b s 2.6 n M 4.5 12.5 L 9.5 17.5 L 19.5 6.5"},
    {"search", "u b n k 2.2 e 10.5 10.5 6.5 6.5 l 15.5 15.5 20.5 20.5"},
    {"calendar", "u b n s 2 r 3.5 5 17 15.5 2.5 2.5 l 8 3 8 7 l 16 3 16 7 u b d 3.5 9 17 2 d 7 13 2 2 d 11 13 2 2 d 15 13 2 2 d 7 16.5 2 2 d 11 16.5 2 2 d 15 16.5 2 2"},
    {"plus", "u b k 2.4 l 12 5 12 19 l 5 12 19 12"},
    {"more", "u b e 12 5.5 2 2 e 12 12 2 2 e 12 18.5 2 2"},
    {"chevron-left", "u b s 2.2 n M 14.5 6 L 8.5 12 L 14.5 18"},
    {"chevron-right", "u b s 2.2 n M 9.5 6 L 15.5 12 L 9.5 18"},
    {"chevron-down", "u b s 2.2 n M 6 9.5 L 12 15.5 L 18 9.5"},
    {"chevron-up", "u b s 2.2 n M 6 14.5 L 12 8.5 L 18 14.5"},
    {"copy", "u b n s 2 r 8.5 8.5 12 12 2 2 M 5.5 15.5 L 4.5 15.5 L 4.5 4.5 L 15.5 4.5 L 15.5 5.5"},
    {"picture", "u b n s 1.8 r 3 4.5 18 15 2.5 2.5 u b e 8.5 9.5 1.8 1.8 M 4 18.5 L 10 12.5 L 13.5 15.5 L 16 13.5 L 20 17.5 L 20 18.5 Z"},
    {"broken-picture", "@picture x q 2.4 n p 14 2 11 9 15 13 11.5 22"},
    {"trash", "u b n s 1.8 l 4 6.5 20 6.5 p 9.5 6.5 9.5 4 14.5 4 14.5 6.5 M 6 6.5 L 7.2 19 Q 7.4 20.5 9 20.5 L 15 20.5 Q 16.6 20.5 16.8 19 L 18 6.5 l 10.2 10 10.5 17 l 13.8 10 13.5 17"},
    {"printer", "s 2 d 7 3.5 10 5 r 3.5 8.5 17 8.5 2 2 t d 7 13.5 10 7 u b e 17 11.5 1 1"},
    // Strokes only: table cells recolour every pixel of their icons, which would fill the sheet above.
    {"printer-outline", "p 7 8.5 7 3.5 17 3.5 17 8.5 M 7 17 L 5 17 A 3 13 4 4 270 -90 L 3 10.5 A 3 8.5 4 4 180 -90 L 19 8.5 A 17 8.5 4 4 90 -90 L 21 15 A 17 13 4 4 0 -90 L 17 17 d 7 13.5 10 7 l 9.5 17 14.5 17"},
    {"save", "s 2 M 4.5 4.5 L 16.5 4.5 L 19.5 7.5 L 19.5 19.5 L 4.5 19.5 Z d 8 4.5 7 4.5 d 7.5 13 9 6.5"},
    {"calculator", "s 2 r 5 3 14 18 2 2 d 8 6 8 3.5 u b e 8.75 13 1.1 1.1 e 12 13 1.1 1.1 e 15.25 13 1.1 1.1 e 8.75 17 1.1 1.1 e 12 17 1.1 1.1 e 15.25 17 1.1 1.1"},
    {"forward", "s 2 s 2.2 l 4.5 12 19 12 M 13 6 L 19 12 L 13 18"},
    {"edit", "s 2 M 15.5 4.5 L 19.5 8.5 L 8.5 19.5 L 4.5 19.5 L 4.5 15.5 Z l 13 7 17 11"},
    {"chat", "s 2 s 1.8 M 12 3.5 C 17.2 3.5 20.5 7 20.5 11.2 C 20.5 15.4 17.2 18.8 12 18.8 C 10.6 18.8 9.4 18.6 8.3 18.1 L 3.8 20.3 L 5 15.8 C 4 14.5 3.5 12.9 3.5 11.2 C 3.5 7 6.8 3.5 12 3.5 k 2.2 o 8.5 11.2 o 12 11.2 o 15.5 11.2"},
    {"dashboard", "r 3.5 3.5 7 7 1.5 1.5 r 13.5 3.5 7 7 1.5 1.5 r 3.5 13.5 7 7 1.5 1.5 r 13.5 13.5 7 7 1.5 1.5"},
    {"pupils", "M 12 4 L 22 9 L 12 14 L 2 9 Z M 6 11.2 L 6 16 C 8 18.8 16 18.8 18 16 L 18 11.2 l 22 9 22 15"},
    {"classes", "r 3 4 18 12 1.5 1.5 l 8 16 6 21 l 16 16 18 21 l 7 8.5 13 8.5 l 7 11.5 11 11.5"},
    {"people", "e 9 8 3.4 3.4 M 2.5 20 C 2.5 14 15.5 14 15.5 20 e 16.8 8.6 2.6 2.6 M 17.5 13.8 C 20 14 21.5 16.2 21.5 19"},
    {"marks", "r 5 4.5 14 16.5 2 2 r 9 2.8 6 3.4 1 1 l 8.5 11 15.5 11 l 8.5 15 13 15"},
    {"timetable", "r 3.5 5 17 15.5 2 2 l 3.5 10 20.5 10 l 8 3 8 7 l 16 3 16 7 l 8 14.5 9 14.5 l 12 14.5 13 14.5 l 16 14.5 16 14.5"},
    {"payments", "r 2.5 6 19 12 2 2 e 12 12 2.8 2.8 l 6 9.5 6 9.5 l 18 14.5 18 14.5"},
    {"finance", "l 3 20.5 21 20.5 r 4.5 13 3.5 7.5 1 1 r 10.25 8 3.5 12.5 1 1 r 16 4 3.5 16.5 1 1"},
    {"services", "r 4 3.5 16 14.5 3 3 l 4 10.5 20 10.5 l 7.5 14.5 8 14.5 l 16 14.5 16.5 14.5 l 7 18 7 20.5 l 17 18 17 20.5"},
    {"attendance", "e 12 12 9 9 M 8 12.3 L 11 15.2 L 16.2 9.2"},
    {"report-card", "M 6 3 L 14 3 L 19 8 L 19 21 L 6 21 Z M 14 3 L 14 8 L 19 8 l 9 13 16 13 l 9 17 14 17"},
    {"promotion", "M 3 20.5 L 8.5 20.5 L 8.5 15.5 L 14 15.5 L 14 10.5 L 20 10.5 l 17 10.5 17 3 M 17 3.5 L 21.5 5.2 L 17 7"},
    {"globe", "e 12 12 9 9 e 12 12 4 9 l 3 12 21 12"},
    {"settings", "M 19.16533003203982 11.294276589627163 L 21.55377337605309 12.940964547163782 L 21.186627223029205 14.78673290164284 L 18.349833103308157 15.394056505147184 L 17.565675264211706 16.567631645978246 L 18.090175527970995 19.420900352282274 L 16.52540867352958 20.466444137744205 L 14.090049676232129 18.889970417271904 L 12.705723410372837 19.16533003203982 L 11.059035452836218 21.55377337605309 L 9.213267098357164 21.186627223029205 L 8.605943494852816 18.349833103308157 L 7.4323683540217536 17.565675264211706 L 4.579099647717725 18.090175527970995 L 3.5335558622557937 16.52540867352958 L 5.110029582728096 14.09004967623213 L 4.834669967960183 12.705723410372839 L 2.4462266239469095 11.059035452836218 L 2.8133727769707946 9.213267098357164 L 5.650166896691844 8.605943494852816 L 6.434324735788293 7.4323683540217536 L 5.909824472028999 4.579099647717729 L 7.474591326470421 3.5335558622557937 L 9.90995032376787 5.110029582728096 L 11.294276589627165 4.834669967960182 L 12.940964547163777 2.4462266239469095 L 14.786732901642836 2.8133727769707946 L 15.394056505147184 5.650166896691844 L 16.56763164597825 6.4343247357882944 L 19.42090035228227 5.909824472028999 L 20.466444137744205 7.47459132647042 L 18.889970417271904 9.90995032376787 Z e 12 12 3 3"},
    {"sign-out", "M 10 4 L 5 4 L 5 20 L 10 20 l 10 12 20.5 12 M 16.5 8 L 20.5 12 L 16.5 16"},
    {"backup", "r 3 4 18 5 1.2 1.2 r 4.5 9 15 11 1.2 1.2 l 10 13 14 13"},
    {"construction", "M 10.4 3.5 L 13.6 3.5 L 18 19 L 6 19 Z l 3.5 20.5 20.5 20.5 l 9 9.5 15 9.5 l 7.6 14.2 16.4 14.2"},
    {"storage", "e 12 6 8 3 M 4 6 L 4 18 A 4 15 16 6 180 180 L 20 6 M 4 12 A 4 9 16 6 180 180"},
    {"cloud-upload", "M 9.5 18.5 L 7 18.5 A 3 10.5 8 8 270 -180 A 7 4.5 11 11 180 -180 A 13.5 10.5 8 8 90 -180 L 15.5 18.5 l 12.5 21.5 12.5 12.5 M 9.5 15.5 L 12.5 12.5 L 15.5 15.5"},
    {"refresh", "O 4 4 16 16 60 A 4 4 16 16 60 280 M 11.8 4.271796769724491 L 16 5.071796769724491 L 16.6 0.6717967697244909"},
    {"person-shape", "e 10 8 3.6 3.6 M 3 20 C 3 14 17 14 17 20"},
    {"person-add", "@person-shape l 19 7 19 13 l 16 10 22 10"},
    {"person-off", "@person-shape l 3 3 21 21"},
    {"person", "e 12 8 3.9600000000000004 3.9600000000000004 M 4.85 20 C 4.85 13.8 19.15 13.8 19.15 20"},
    {"eye", "s 1.75 M 2.5 12 Q 12 2 21.5 12 Q 12 22 2.5 12 e 12 12 3 3"},
    {"folder", "s 1.75 M 3 6.5 L 9.5 6.5 L 11.5 8.5 L 21 8.5 L 21 19 L 3 19 Z"},
    {"page", "M 14 3 L 6 3 L 6 21 L 18 21 L 18 7 Z p 14 3 14 7 18 7"},
    {"document", "@page l 9 12 15 12 l 9 16 15 16"},
    {"pdf", "@page l 12 10 12 17 p 9 14 12 17 15 14"},
    {"upload", "l 12 15 12 4 p 7.5 8.5 12 4 16.5 8.5 p 4 14 4 20 20 20 20 14"},
    {"school", "M 3 10 L 12 4 L 21 10 d 5 10 14 10 d 10 14 4 6 l 3 20 21 20"},
    {"calendar-cross", "r 3.5 5 17 15.5 2 2 l 3.5 9.5 20.5 9.5 l 8 3 8 6.5 l 16 3 16 6.5 l 9.5 12.5 14.5 17.5 l 14.5 12.5 9.5 17.5"},
    {"clock", "e 12 12 8.5 8.5 p 12 7 12 12 15.5 14"},
    {"receipt", "M 5 3 L 19 3 L 19 21 L 16.7 19.5 L 14.3 21 L 12 19.5 L 9.7 21 L 7.3 19.5 L 5 21 Z l 8.5 8 15.5 8 l 8.5 12 15.5 12 l 8.5 16 12.5 16"},
    {"arrow-left", "l 19 12 5 12 p 11 6 5 12 11 18"},
    {"trend-up", "M 3 17 L 9 11 L 13 15 L 21 7 M 15 7 L 21 7 L 21 13"},
    {"trend-down", "M 3 7 L 9 13 L 13 9 L 21 17 M 15 17 L 21 17 L 21 11"},
    {"wallet", "r 3 6 18 14 2.5 2.5 l 5 6 16 3.5 r 14 10.5 7 5 1.5 1.5 b e 16.8 13 0.6 0.6"},
    {"warning-outline", "M 12 3.5 L 21.5 20 L 2.5 20 Z l 12 9.5 12 14 b e 12 17 0.5 0.5"},
    {"arrow-in", "l 18 6 6.5 17.5 l 6.5 17.5 6.5 9.5 l 6.5 17.5 14.5 17.5"},
    {"arrow-out", "l 6 18 17.5 6.5 l 17.5 6.5 9.5 6.5 l 17.5 6.5 17.5 14.5"},
    {"minus-circle", "e 12 12 9 9 l 8 12 16 12"},
    {"megaphone", "M 3.5 9.5 L 8 9.5 L 18.5 4.5 L 18.5 19.5 L 8 14.5 L 3.5 14.5 Z l 7 14.5 8.5 20 l 21 10 21 14"},
    {"padlock", "r 5 10.5 14 10 2 2 M 8 10.5 L 8 7.5 A 8 3.5 8 8 180 -180 L 16 10.5 l 12 14.5 12 16.5"},
    {"all-done", "M 2.5 12.5 L 7 17 L 16 7 M 11.5 16 L 12.5 17 L 21.5 7"},
    {"list", "l 9 6 20.5 6 o 4.5 6 l 9 12 20.5 12 o 4.5 12 l 9 18 20.5 18 o 4.5 18"},
    {"download", "l 12 3.5 12 15 M 7 10.5 L 12 15.5 L 17 10.5 M 4 15.5 L 4 20 L 20 20 L 20 15.5"},
    {"phone", "M 6.5 3.5 L 9.5 3.5 L 11 8 L 8.8 9.6 C 10 12.2 11.8 14 14.4 15.2 L 16 13 L 20.5 14.5 L 20.5 17.5 C 20.5 19.2 19.2 20.5 17.5 20.5 C 10 20 4 14 3.5 6.5 C 3.5 4.8 4.8 3.5 6.5 3.5"},
    {"school-front", "M 2.5 10 L 12 4 L 21.5 10 l 4.5 10 4.5 20 l 19.5 10 19.5 20 l 2.5 20 21.5 20 d 10 14 4 6 e 12 9.8 1.6 1.6"},
    {"badge", "r 4 6 16 15 2.5 2.5 r 9.5 3 5 5 1.2 1.2 e 12 12.5 2.3 2.3 l 8 18 16 18"},
    {"tick-circle", "u b e 12 12 9.5 9.5 h s 2.2 n M 8 11.7 L 11 14.7 L 16.2 8.7"},
    {"verified", "M 21.6 12 L 19.206260353588036 14.9849307724477 L 18.788225099390857 18.788225099390857 L 14.9849307724477 19.206260353588036 L 12 21.6 L 9.0150692275523 19.206260353588036 L 5.211774900609145 18.788225099390857 L 4.7937396464119635 14.9849307724477 L 2.4000000000000004 12.000000000000002 L 4.793739646411963 9.015069227552301 L 5.211774900609142 5.211774900609145 L 9.015069227552296 4.793739646411965 L 11.999999999999998 2.4000000000000004 L 14.984930772447703 4.793739646411964 L 18.788225099390854 5.211774900609142 L 19.206260353588036 9.015069227552296 L 21.6 11.999999999999998 M 8.6 11.77 L 11.15 14.32 L 15.57 9.219999999999999"},
    {"usb", "r 7 9 10 12.5 2 2 d 9 3 6 6 l 11 5.5 11 6.5 l 13 5.5 13 6.5"},
    {"key", "e 8 12 4.5 4.5 l 12.5 12 21 12 l 18 12 18 15.5 l 21 12 21 15"},
    {"female", "e 12 9 5.5 5.5 l 12 14.5 12 22 l 8.5 18.5 15.5 18.5"},
    {"male", "e 10 14 5.5 5.5 l 14 10 20 4 l 14.5 4 20 4 l 20 4 20 9.5"},
    {"table", "s 1.8 n r 3.5 4.5 17 15 2 2 l 3.5 9.5 20.5 9.5 l 3.5 14.5 20.5 14.5 l 9.5 9.5 9.5 19.5"},
    {"canteen", "e 12 12 5.5 5.5 e 12 12 2.6 2.6 l 3 4 3 20 l 1.8 4 1.8 8.5 l 4.2 4 4.2 8.5 l 21 4 21 20 l 21 4 22.3 11 l 22.3 11 21 11"},
    {"bus", "r 4 3 16 15 3 3 l 4 11 20 11 l 7.5 18 7.5 20.5 l 16.5 18 16.5 20.5 b e 8 14.5 0.8 0.8 e 16 14.5 0.8 0.8"},
    {"bed", "l 2.5 5 2.5 20 l 2.5 16 21.5 16 l 21.5 11.5 21.5 20 r 10 9 11.5 7 2 2 e 6.3 11.8 2 2"},
};
// clang-format on

const Entry* find(std::string_view name) {
    // A linear search over the whole table, giving the first entry of that name, or null when none
    // matches, which drawIcon() and hasIcon() take as unknown.
    for (const Entry& entry : kIcons) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const Entry* find(QStringView name) {
    // The asked name becomes Latin-1 bytes for the comparison; the byte array must outlive the
    // call, because the view points into it.
    const QByteArray latin = name.toLatin1();
    return find(std::string_view(latin.constData(), std::size_t(latin.size())));
}

bool isOutlineStep(char op) {
    // Only these seven capitals add to the pending outline; any other letter ends it first (see
    // step()).
    return std::strchr("MLCQAOZ", op) != nullptr;
}

// What the steps share beyond the painter: the ink that later pen and fill steps take, and the
// outline gathered since its last M or O.
struct State {
    // Starts as the asked colour; 'x' turns it black and 'h' white, for every pen or fill set
    // after them.
    QColor ink;
    // Emptied each time it is painted, so each outline is drawn once.
    QPainterPath outline;
};

void drawOutline(QPainter& p, State& state) {
    // With nothing gathered, for example a non-outline step after another, nothing is painted.
    if (state.outline.elementCount() == 0) return;
    // Painted with the pen, brush and composition mode in force when the outline ends, that is,
    // before the step that ended it changes them.
    p.drawPath(state.outline);
    state.outline = QPainterPath();
}

QPen line(const QColor& ink, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    return QPen(ink, width, Qt::SolidLine, cap, join);
}

void step(QPainter& p, State& state, char op, const std::vector<qreal>& n) {
    // Before any non-outline step acts, the pending outline is painted, and a new M or O also
    // paints the one before it, so each starts a separate path. In 'u b s 2 M … Z x', the triangle
    // is filled and stroked before 'x' switches to cutting.
    if (!isOutlineStep(op) || ((op == 'M' || op == 'O') && state.outline.elementCount() > 0)) drawOutline(p, state);
    // Missing numbers read as 0: 'r 3 4 18 12' has zero radii and draws square corners.
    auto at = [&n](std::size_t i) { return i < n.size() ? n[i] : 0.0; };
    const QPointF a(at(0), at(1));
    const QPointF b(at(2), at(3));
    // r, d, a, A and O read their first four numbers as x, y, width and height.
    const QRectF box(at(0), at(1), at(2), at(3));
    switch (op) {
        case 's':
            p.setPen(line(state.ink, at(0), Qt::RoundCap, Qt::RoundJoin));
            break;
        case 'k':
            // Round ends, but with the join QPen has by default, so corners differ from those of
            // 's'.
            p.setPen(QPen(state.ink, at(0), Qt::SolidLine, Qt::RoundCap));
            break;
        case 'q':
            p.setPen(line(state.ink, at(0), Qt::SquareCap, Qt::MiterJoin));
            break;
        case 'u':
            // No line from here on, so the next shapes are only filled, as most filled glyphs
            // begin with 'u b'.
            p.setPen(Qt::NoPen);
            break;
        case 'b':
            p.setBrush(state.ink);
            break;
        case 'n':
            p.setBrush(Qt::NoBrush);
            break;
        case 't':
            // A colour twice as bright as the ink: the sheet of the printer icon.
            p.setBrush(state.ink.lighter(200));
            break;
        case 'x':
            // From here on, every shape removes what it covers from the pixmap in proportion to
            // its opacity, and no step switches back. The ink becomes opaque black so that later
            // pen and fill steps cut fully; a pen or brush set earlier keeps its colour.
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            state.ink = Qt::black;
            break;
        case 'h':
            // Only pens and fills set after this step turn white: 'tick-circle' fills its disc in
            // the ink, then 'h s 2.2' strokes the tick in white on it.
            state.ink = Qt::white;
            break;
        case 'l':
            p.drawLine(a, b);
            break;
        case 'r':
            // The fifth and sixth numbers are the corner radii along x and y.
            p.drawRoundedRect(box, at(4), at(5));
            break;
        case 'd':
            p.drawRect(box);
            break;
        case 'e':
            // Centre first, then the two radii: 'e 12 12 10 10' is a circle of radius 10 that
            // leaves 2 units free on each side of the grid.
            p.drawEllipse(a, at(2), at(3));
            break;
        case 'a':
            // QPainter takes arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock, so 'a … 90 180' passes 1440 and 2880.
            p.drawArc(box, qRound(at(4) * 16), qRound(at(5) * 16));
            break;
        case 'o':
            p.drawPoint(a);
            break;
        case 'p': {
            QPolygonF points;
            // Numbers are taken in pairs; a single number left over at the end is ignored.
            for (std::size_t i = 0; i + 1 < n.size(); i += 2) points << QPointF(n[i], n[i + 1]);
            p.drawPolyline(points);
            break;
        }
        case 'M':
            state.outline.moveTo(a);
            break;
        case 'L':
            state.outline.lineTo(a);
            break;
        case 'C':
            // Two control points, then the end point from the fifth and sixth numbers.
            state.outline.cubicTo(a, b, QPointF(at(4), at(5)));
            break;
        case 'Q':
            state.outline.quadTo(a, b);
            break;
        case 'A':
            // Adds an arc of the ellipse in the box, from a start angle through a sweep, both in
            // degrees; a negative sweep turns clockwise, as in 'A 3 13 4 4 270 -90'.
            state.outline.arcTo(box, at(4), at(5));
            break;
        case 'O':
            // Starts the outline at the point of the ellipse at that angle: 'refresh' starts at 60
            // degrees on its 16 × 16 circle and then sweeps 280 degrees from there.
            state.outline.arcMoveTo(box, at(4));
            break;
        case 'Z':
            state.outline.closeSubpath();
            break;
        // Unknown letters do nothing, and their numbers are dropped.
        default:
            break;
    }
}

// Splits the steps on spaces. A letter opens a step, the numbers after it are gathered for it, and
// flush() applies the step once the next letter, a shared part or the end arrives. depth counts
// nested shared parts.
void run(QPainter& p, State& state, std::string_view steps, int depth) {
    char op = 0;
    std::vector<qreal> numbers;
    auto flush = [&] {
        if (op != 0) step(p, state, op, numbers);
        op = 0;
        numbers.clear();
    };
    std::size_t i = 0;
    while (i < steps.size()) {
        while (i < steps.size() && steps[i] == ' ') ++i;
        std::size_t end = i;
        while (end < steps.size() && steps[end] != ' ') ++end;
        const std::string_view token = steps.substr(i, end - i);
        i = end;
        // Reached only when nothing but spaces remained after the last token.
        if (token.empty()) break;
        if (token.front() == '@') {
            // The pending step is applied, and its outline painted on the next line, so the shared
            // part starts on its own.
            flush();
            // The part's own last outline stays pending when it returns, and the next step here
            // paints it: in 'person-add', the curve of 'person-shape' is stroked when 'l 19 7 19
            // 13' begins.
            drawOutline(p, state);
            // A shared part; the table has no cycles, the depth only guards against a typing slip.
            if (const Entry* part = find(token.substr(1)); part && depth < 4) run(p, state, part->steps, depth + 1);
        } else if (std::isalpha(static_cast<unsigned char>(token.front()))) {
            // A letter token starts a new step; only its first character counts.
            flush();
            op = token.front();
        } else {
            // Locale-independent: the numbers of the table are written with a point.
            double value = 0;
            // A token that cannot be read leaves value at 0, which is still pushed; a leading
            // minus sign is read as part of the number, as in '-90'.
            std::from_chars(token.data(), token.data() + token.size(), value);
            numbers.push_back(value);
        }
    }
    // Applies the last step; any outline it adds is left for the caller to paint.
    flush();
}

}  // namespace

// An unknown name returns before the painter is touched. Otherwise the pen and brush are set to
// the starting state the table assumes, and whatever the steps change stays on the painter
// afterwards.
void drawIcon(QPainter& p, QStringView name, const QColor& colour) {
    const Entry* entry = find(name);
    if (!entry) return;
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    State state{colour, {}};
    run(p, state, entry->steps, 0);
    // Paints the outline still open after the last step, such as the whole of 'check'.
    drawOutline(p, state);
}

QPixmap drawnPixmap(const GridDrawing& draw, int size, qreal devicePixelRatio) {
    // A whole number of device pixels, at least one: size 18 at ratio 2 gives 36, so the grid is
    // scaled by 1.5 and its centre, 12, lands on 18.
    const int side = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        // The painter lives only in this block, so it is done with the pixmap before the ratio is
        // set and the pixmap returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / kGrid, side / kGrid);
        draw(p);
    }
    // Set after painting, which was done in physical pixels; the 36-pixel pixmap then reports 18
    // logical pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon drawnIcon(const GridDrawing& draw, int size) {
    // Both densities are added, and QIcon chooses between them by the screen's ratio.
    QIcon icon;
    icon.addPixmap(drawnPixmap(draw, size, 1.0));
    icon.addPixmap(drawnPixmap(draw, size, 2.0));
    return icon;
}

QPixmap tinted(const QIcon& icon, const QColor& colour, int size, qreal devicePixelRatio) {
    // The icon's own pixmap for that size and ratio; an icon with none gives a null pixmap, which
    // is returned as it is.
    QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
    if (pixmap.isNull()) return pixmap;
    QPainter p(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour, so antialiased edges keep their
    // softness.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

namespace {

// The icons already drawn, by name, colour and size: a screen asks for the same ones at each opening, and a
// painted row or entry at each paint. Owned by the application, so that the pixmaps go with it.
class DrawnIcons : public QObject {
public:
    using QObject::QObject;
    // Whole icons, keyed by name, colour and size.
    QHash<QString, QIcon> icons;
    // Single pixmaps, with the ratio added to the key.
    QHash<QString, QPixmap> pixmaps;
};

DrawnIcons* drawnIcons() {
    // Pixmaps belong to the interface thread: elsewhere each icon is drawn anew.
    if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
    // A guarded pointer: once the application deletes the cache, it reads null and a new cache is
    // made if one is asked for again.
    static QPointer<DrawnIcons> cache;
    // Parented to qApp, so the hashes and their pixmaps are freed with it.
    if (!cache) cache = new DrawnIcons(qApp);
    return cache;
}

QString cacheKeyOf(const QString& name, const QColor& colour, int size) {
    // The colour as a 32-bit ARGB number: the accent, opaque, gives 4278217159, so a 16-pixel
    // 'close' in it is keyed 'close|4278217159|16'. Colours equal at 8 bits a channel share an
    // entry.
    return name + QLatin1Char('|') + QString::number(colour.rgba64().toArgb32()) + QLatin1Char('|') +
           QString::number(size);
}

}  // namespace

QPixmap iconPixmap(QStringView name, const QColor& colour, int size, qreal devicePixelRatio) {
    const QString key = name.toString();
    DrawnIcons* cache = drawnIcons();
    const QString cacheKey =
        cache ? cacheKeyOf(key, colour, size) + QLatin1Char('@') + QString::number(devicePixelRatio) : QString();
    // Off the interface thread the cache is null, so no key is built, nothing is looked up and the
    // icon is drawn every time.
    if (cache)
        if (const auto found = cache->pixmaps.constFind(cacheKey); found != cache->pixmaps.cend()) return *found;
    // An unknown name is drawn as a blank pixmap and kept like any other.
    QPixmap drawn = drawnPixmap([&](QPainter& p) { drawIcon(p, key, colour); }, size, devicePixelRatio);
    if (cache) cache->pixmaps.insert(cacheKey, drawn);
    return drawn;
}

QIcon icon(QStringView name, const QColor& colour, int size) {
    const QString key = name.toString();
    DrawnIcons* cache = drawnIcons();
    // One entry per name, colour and size, with no ratio, because the icon holds both densities.
    const QString cacheKey = cache ? cacheKeyOf(key, colour, size) : QString();
    if (cache)
        if (const auto found = cache->icons.constFind(cacheKey); found != cache->icons.cend()) return *found;
    QIcon drawn = drawnIcon([&](QPainter& p) { drawIcon(p, key, colour); }, size);
    if (cache) cache->icons.insert(cacheKey, drawn);
    return drawn;
}

bool hasIcon(QStringView name) {
    // True only when drawIcon() would find an entry for the name.
    return find(name) != nullptr;
}

}  // namespace tav::theme
