// What the loader reads of the exit: an MQSeries transport at interface
// level 6 with its nine slots.
#include <gtest/gtest.h>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_transport.h"

// Declared by hand with C linkage, so the linker matches the name alone: a changed parameter type
// in the definition would go unnoticed here.
extern "C" int32_t pylExitEntry(const PYLXIT** descriptor);

namespace {

TEST(ExitDescriptor, AnMQSeriesTransportAtLevelSixWithNineSlots) {
  // Starts null, so the check after the call proves that the entry set it.
  const PYLXIT* descriptor = nullptr;
  ASSERT_EQ(pylExitEntry(&descriptor), 1);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->Signature, PYLXIT_SIGNATURE);
  EXPECT_EQ(descriptor->Version, PYLXIT_VERSION);
  EXPECT_EQ(descriptor->ExitType, PYLXTYPE_TRANSPORT);
  EXPECT_EQ(descriptor->InterfaceLevel, 6u);
  EXPECT_EQ(descriptor->FunctionLevel, 1u);
  EXPECT_EQ(descriptor->Method, PYLXPORT_MQSERIES);
  EXPECT_EQ(descriptor->Options, 0u);
  // Fatal on a mismatch, because the loop below indexes the table up to this count.
  ASSERT_EQ(descriptor->FunctionCount, PYLXPORT_FUNCTIONS);
  for (uint32_t slot = 0; slot < descriptor->FunctionCount; ++slot)
    EXPECT_NE(descriptor->FunctionTable[slot], nullptr) << "slot " << slot;
  // A null out-pointer must give 0, not a write through it.
  EXPECT_EQ(pylExitEntry(nullptr), 0);
}

}  // namespace
