// The core's test program: GoogleTest, unless started as the child half of a
// test (see child_process.h).
#include <gmock/gmock.h>

#include <cstdlib>
#include <string_view>

#include "core/tests/child_process.h"

int main(int argc, char** argv) {
  constexpr std::string_view kChildFlag = "--pyl-test-child=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(kChildFlag))
    return pyl::test::runChildRole(std::string_view(argv[1]).substr(kChildFlag.size()));
  // Failure-trace dumps taken after recorded errors go to one folder of the build.
  setenv("PYLFAILURETRACEDIR", VELA_BINARY_DIR "/tests/ffdc", 0);
  // The test exits lie in the plugin folder, which only this setting leads
  // the loader to; CTest gives it, a run from the folder does not.
  setenv("ORVANE_QUVO_LIBPATH", VELA_PLUGIN_DIR, 0);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
