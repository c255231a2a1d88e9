/*
 * Checks loading a library by its bare name, finding a function in it, and the errors raised when
 * either is missing.
 */
#include <string>

#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/shared_lib.h"

namespace {

TEST(SharedLib, LoadsByNameAndRaises) {
  VobSharedLib lib("oslayer_probe");
  auto answer = reinterpret_cast<int (*)()>(lib.getFuncAddress("oslayerProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // A null name returns null, unlike an unknown name, which throws.
  EXPECT_EQ(lib.getFuncAddress(nullptr), nullptr);
  try {
    lib.getFuncAddress("noSuchFunction");
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_SHLIB_ERROR);
    EXPECT_EQ(error.getPosition(), 1u);
  }
  try {
    VobSharedLib missing("no_such_vob_library");
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_SHLIB_ERROR);
    // Compares the start alone and leaves the rest of the message open.
    EXPECT_EQ(std::string(error.what())
                  .rfind("Can't load the dynamic library \"no_such_vob_library\". ", 0),
              0u);
  }
  EXPECT_THROW(VobSharedLib(nullptr), VobErrorFull);
  EXPECT_THROW(VobSharedLib("../etc/x"), VobErrorFull);
}

}  // namespace
