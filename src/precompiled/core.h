// The standard and Qt Core headers that nearly every unit includes, compiled once. Only headers from
// outside the project, and only those most units include anyway: a project header here would rebuild
// everything whenever it changed.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
