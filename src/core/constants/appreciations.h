#pragma once

#include <QString>

namespace tav {

// The appreciation of an average out of 20, one table for every place that shows one (the marks screen, the
// report card, the portal): "Très bien" from 16, "Bien" from 14, "Assez bien" from 12, "Passable" from 10,
// "Insuffisant" from 8, each bound included, and "Très insuffisant" below 8. The average is taken as it is,
// before any rounding for display.
QString appreciationOf(double average);

}  // namespace tav
