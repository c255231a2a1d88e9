/*
 * Runs the built-in functions that read or change settings of a machine: its time zone and its
 * debug output. The calls of one test share the fixture's machine, so what one call sets the next
 * one sees. A second machine shows that the zone does not carry over.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/time_zone.h"

namespace {

class RunSettings : public BuiltinCall {};

TEST_F(RunSettings, TheTimeZoneLastsAsLongAsTheMachine) {
  VobRc zoneRc;
  const ZemDcObjectRef computer = ZemDcTimeZone::getCurrent(zoneRc, VobFastHeapRef());
  EXPECT_EQ(zemTestText(call("getCurrentTimeZone", {})), zemTestText(computer));
  const ZemDcObjectRef east = zemTestParse(ZEMDC_TIMEZONE, u"+05:30");
  EXPECT_FALSE(call("setCurrentTimeZone", {east}));
  ASSERT_TRUE(rc.isOk()) << failure();
  const ZemDcObjectRef current = call("getCurrentTimeZone", {});
  EXPECT_EQ(zemTestText(current), "+05:30");
  // The zone read back has the same text as the one set but is a different object.
  EXPECT_NE(current.get(), east.get());

  // A machine made after the change still starts with the computer's zone.
  ZemMpVm next(VobFastHeapRef(), rc);
  EXPECT_EQ(zemTestText(next.getTimeZone()), zemTestText(computer));
}

TEST_F(RunSettings, DebugOutputAndPrintOfNothing) {
  EXPECT_FALSE(call("setDebugOut", {zemTestString(u"stderr")}));
  EXPECT_EQ(vm.getDebugMode(), ZemMpVm::DEBUG_STDERR);
  // Output has to go to stdout before the capture starts, or the capture would miss it.
  call("setDebugOut", {zemTestString(u"stdout")});
  testing::internal::CaptureStdout();
  // An empty reference prints as NOTHING and is no error.
  EXPECT_FALSE(call("printDebug", {ZemDcObjectRef()}));
  EXPECT_FALSE(call("printDebug", {zemTestString(u"hello")}));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(rc.isOk()) << failure();
  EXPECT_NE(printed.find("NOTHING"), std::string::npos) << printed;
  EXPECT_NE(printed.find("hello"), std::string::npos) << printed;
}

}  // namespace
