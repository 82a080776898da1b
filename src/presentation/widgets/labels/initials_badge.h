#pragma once

#include <QColor>
#include <QWidget>

namespace tav {

// A person's initials in a small coloured square (rounded) or circle: pink for a girl or a woman
// (#9D174D on #FCE7F3), light blue otherwise (#0095F0 on #E6F5FE), the accent blue for the signed-in
// cashier, or grey for an account in the settings' list. Pupil rows, staff cards, the roll call, the
// dashboard's latest enrolments, user accounts.
//
//   auto* badge = new InitialsBadge(pupil.initials(), InitialsBadge::toneFor(pupil.gender == Gender::f), 32);
//
// Tables draw the same badge in a cell with InitialsBadge::paint. objectName "initialsBadge" unless named.
class InitialsBadge : public QWidget {
    Q_OBJECT
public:
    enum class Tone { Pink, Sky, Primary, Grey };
    enum class Shape { Rounded, Circle };
    struct Look {
        QColor foreground;
        QColor background;
    };

    explicit InitialsBadge(const QString& initials = {}, Tone tone = Tone::Sky, int size = 32,
                           Shape shape = Shape::Rounded, QWidget* parent = nullptr);

    void setInitials(const QString& initials);
    QString initials() const { return m_initials; }
    void setTone(Tone tone);
    Tone tone() const { return m_tone; }

    static Tone toneFor(bool female) { return female ? Tone::Pink : Tone::Sky; }
    static Look look(Tone tone);
    // The badge in a square of `side` pixels centred in `area`.
    static void paint(QPainter& painter, const QRect& area, int side, const QString& initials, Tone tone,
                      Shape shape = Shape::Rounded);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    Tone m_tone;
    int m_size;
    Shape m_shape;
};

}  // namespace tav
