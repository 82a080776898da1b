#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// When the year's data last reached the portal: the local date-time of the last successful publication,
// kept as ISO-8601 text under "derniere_publication" in the user's preferences (QSettings, under the
// organisation and application names the host gives; on Windows in the roaming application-data folder).
// Only the publication dialog reads and writes it.
class LastPublication {
public:
    static const QString kKey;  // "derniere_publication"

    // Nothing when none is stored or the stored text is no date-time.
    static std::optional<QDateTime> read();
    static void write(const QDateTime& when);

    // How long ago, counted in whole periods of 24 hours (not calendar days): "aujourd'hui", "hier",
    // "il y a 5 jours", and from 30 days on the date, "05/03/2026".
    static QString quand(const QDateTime& last, const QDateTime& now = QDateTime::currentDateTime());
};

}  // namespace tav
