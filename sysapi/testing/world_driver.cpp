#include "world_driver.h"

#include "sysapi/world.h"

namespace sysapi::testing::world {

void setRecording(bool on)
{
    World::instance().setRecording(on);
}

} // namespace sysapi::testing::world

// Named by the link of every test program (sfl_add_test), so this file joins each of them and
// switches recording on before main.
extern "C" const bool sfl_testing_records_calls = [] {
    sysapi::World::instance().setRecording(true);
    return true;
}();
