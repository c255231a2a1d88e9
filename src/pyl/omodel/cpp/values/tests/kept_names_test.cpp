// The kept copies of inline-service data named under their handles for the
// readers of state arrays: found while held, gone with their last holder,
// the latest named under a handle winning.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "values/kept_ils_data.h"

namespace {

TEST(KeptNames, ACopyIsFoundUnderItsHandleOnlyWhileSomethingHoldsIt) {
  constexpr uint32_t kHandle = 0x51A0001;
  enum Found { kNone, kFirst, kSecond };
  struct Case {
    const char* what;
    bool later;  // a second copy named under the handle after the first
    bool dropFirst, dropSecond;
    Found found;
  };
  const Case cases[] = {
      {"held", false, false, false, kFirst},
      {"let go", false, true, false, kNone},
      {"a later one named", true, false, false, kSecond},
      {"an earlier one let go", true, true, false, kSecond},
      {"the later one let go", true, false, true, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VelaSharedRef<VelaKeptILSData> first = VelaKeptILSData::make(), second;
    ASSERT_NE(first.get(), nullptr);
    VelaKeptILSData::name(kHandle, *first.get());
    if (c.later) {
      second = VelaKeptILSData::make();
      ASSERT_NE(second.get(), nullptr);
      VelaKeptILSData::name(kHandle, *second.get());
    }
    VelaKeptILSData* const copies[] = {nullptr, first.get(), second.get()};
    if (c.dropFirst) first = VelaSharedRef<VelaKeptILSData>();
    if (c.dropSecond) second = VelaSharedRef<VelaKeptILSData>();
    EXPECT_EQ(VelaKeptILSData::named(kHandle).get(), copies[c.found]);
    first = second = VelaSharedRef<VelaKeptILSData>();
    EXPECT_EQ(VelaKeptILSData::named(kHandle).get(), nullptr) << "none left";
  }
  EXPECT_EQ(VelaKeptILSData::named(0).get(), nullptr);
}

// A reader on another thread never gets a copy on its way out: each one it
// gets it holds, while the copies named under the handle come and go.
TEST(KeptNames, AReaderOnAnotherThreadGetsOnlyCopiesStillHeld) {
  constexpr uint32_t kHandle = 0x51A0002;
  constexpr int kRounds = 20000;
  std::atomic<bool> done{false};
  std::thread namer([&] {
    for (int i = 0; i < kRounds; ++i) {
      VelaSharedRef<VelaKeptILSData> kept = VelaKeptILSData::make();
      ASSERT_NE(kept.get(), nullptr);
      VelaKeptILSData::name(kHandle, *kept.get());
    }
    done = true;
  });
  while (!done) {
    VelaSharedRef<VelaKeptILSData> got = VelaKeptILSData::named(kHandle);
    if (!got.get()) continue;
    // Read while the namer lets its copy go: ours still holds it.
    EXPECT_GE(got.get()->count(), 1);
    EXPECT_FALSE(got.get()->kept());
  }
  namer.join();
  EXPECT_EQ(VelaKeptILSData::named(kHandle).get(), nullptr);
}

}  // namespace
