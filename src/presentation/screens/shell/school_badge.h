#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace tav {

// The school's mark in the sidebar, 36 × 36 with rounded corners: its logo picture on white, or, without
// a picture (or when the file cannot be read), its initials in white on the school colour.
class SchoolBadge : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 36;

    explicit SchoolBadge(QWidget* parent = nullptr);

    // `logoPath` is the configured picture, if any; the file is read again only when the path changes.
    void setSchool(const QString& name, const QColor& colour, const std::optional<QString>& logoPath);

    bool showsPicture() const { return !m_picture.isNull(); }
    QString initials() const { return m_initials; }
    QColor colour() const { return m_colour; }

    // First letters of the first two words of the name, upper-cased; one letter for one word; "?" for none.
    static QString initialsOf(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    QColor m_colour;
    std::optional<QString> m_logoPath;
    QPixmap m_picture;
};

}  // namespace tav
