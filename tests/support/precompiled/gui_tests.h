// What the screen and widget tests add, compiled once (after core.h, widgets.h and tests.h).
#pragma once

#include <QTest>
