#pragma once
// Test driver for the world's call log. Every test program records from its start (the test
// build links the driver's switch into each one); a test may turn recording off to see what the
// program does without it.

namespace sysapi::testing::world {

void setRecording(bool on);

} // namespace sysapi::testing::world
