// The core loaded after the process started, as a library that brings it in
// at run time does: its thread-local block, read at fixed offsets, must find
// room in the C library's reserve for such loads.
#include <dlfcn.h>

#include <gtest/gtest.h>

TEST(LateLoad, TheCoreLoadsIntoARunningProcess) {
  void* core = dlopen(PYL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(core, nullptr) << dlerror();
  EXPECT_NE(dlsym(core, "pylClientInitialize"), nullptr) << dlerror();
  EXPECT_EQ(dlclose(core), 0);
}
