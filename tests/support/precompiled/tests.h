// What every test includes, compiled once (after core.h).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
