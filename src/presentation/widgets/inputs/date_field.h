#pragma once

#include <QAbstractButton>
#include <QDate>

#include <functional>
#include <optional>

namespace tav {

// A date box of a form: a calendar icon and the date (05/03/2026 unless another format is given), or a
// grey placeholder ("Choisir une date", "Non précisé") while there is none. Clicking it (or Enter/Space)
// opens the DatePickerDialog between its bounds; a picked day replaces the date, cancelling keeps it.
// Once set, a date cannot be emptied by the user.
//
//   auto* birth = new DateField(QStringLiteral("Choisir une date"), this);
//   birth->setRange(QDate(1990, 1, 1), QDate::currentDate());
//   birth->setOpeningDate(QDate(QDate::currentDate().year() - 8, 1, 1));  // the picker's day without a date
//   birth->setFormatter([](const QDate& d) { return DateFormatting::toFrenchFormat(d); });
//   connect(birth, &DateField::datePicked, this, [this](const QDate& day) { m_birthDate = day; });
//
// datePicked follows the user's picks only (not setDate). objectName "dateField" unless named.
class DateField : public QAbstractButton {
    Q_OBJECT
public:
    explicit DateField(const QString& placeholder = {}, QWidget* parent = nullptr);

    void setDate(const std::optional<QDate>& date);
    std::optional<QDate> date() const { return m_date; }
    void setPlaceholder(const QString& placeholder);
    void setRange(const QDate& first, const QDate& last);
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // The day the picker opens on while there is no date (default today).
    void setOpeningDate(const QDate& day);
    void setFormatter(std::function<QString(const QDate&)> formatter);
    // What the box shows now (the date or the placeholder).
    QString shownText() const;

    // Opens the picker (what a click does).
    void openPicker();

    QSize sizeHint() const override;

signals:
    void datePicked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QDate> m_date;
    QString m_placeholder;
    QDate m_first = QDate(2020, 1, 1);
    QDate m_last = QDate::currentDate();
    QDate m_opening;
    std::function<QString(const QDate&)> m_formatter;
};

}  // namespace tav
