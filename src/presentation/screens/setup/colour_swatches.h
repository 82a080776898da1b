#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace tav {

// The school colour chosen among ten squares (no free input); the square of the current colour, compared
// without regard to case, is marked.
class ColourSwatches : public QWidget {
    Q_OBJECT

public:
    static const QStringList& choices();

    explicit ColourSwatches(const QString& colour, QWidget* parent = nullptr);

    QString colour() const { return m_colour; }

signals:
    void colourChanged(const QString& colour);

private:
    void mark();

    QString m_colour;
    QList<QAbstractButton*> m_squares;
};

}  // namespace tav
