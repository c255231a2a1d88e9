// A real session's error through pylxExposeError. Kept apart from the type
// library's header, whose names the session header also declares.
#include <gtest/gtest.h>

#include "com/interfaces.h"
#include "frame/expose_error.h"
#include "pylo/vela_sessions.h"

namespace {

TEST(SessionError, ARealSessionErrorIsExposed) {
  VelaError none;
  EXPECT_EQ(pylxExposeError(none, GUID_NULL, IID_IDispatch), E_FAIL);
  VelaClient client;
  ASSERT_FALSE(client.commitLocal()) << "not connected";
  ASSERT_TRUE(client.anyError());
  const VelaError error = client.error();
  const HRESULT hr = pylxExposeError(error, GUID_NULL, IID_IDispatch);
  EXPECT_EQ(static_cast<uint32_t>(hr),
            0x80040000u | static_cast<uint32_t>(error.returnCode(Vela::Primary)));
}

}  // namespace
