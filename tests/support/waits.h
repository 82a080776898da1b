#pragma once

namespace tav::testing {

// How long a test waits for something to happen (QTest::qWaitFor(condition, kWaitMs)): generous, so that a
// loaded machine never fails a test; the wait ends as soon as the condition holds.
inline constexpr int kWaitMs = 30000;

}  // namespace tav::testing
