#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tav {

// The school year under way on `today`: from August on it starts this calendar year, before August the
// year before ("2026-2027" from 1 August 2026).
QString defaultAcademicYear(const QDate& today);

// The six years the wizard offers: from the one before the default up to four after it.
QStringList offeredAcademicYears(const QDate& today);

}  // namespace tav
