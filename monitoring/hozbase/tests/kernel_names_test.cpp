#include "hozbase/kernel_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hozbase/shm.h"
#include "oslayer/clock.h"
#include "trace_capture.h"

namespace hoz {
namespace {

class KernelNames : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("HOZINSTANCE"); }
  void TearDown() override {
    unsetenv("HOZINSTANCE");
    osl::setClockForTesting({});
    PlatformInitialize("hoztest", 1);
  }
};

TEST_F(KernelNames, UniqueNamesCountUpFromTheProcessId) {
  ASSERT_TRUE(PlatformInitialize("hoztest", 1));
  SetNameCounterForTesting(7);
  const std::string pid = std::to_string(getpid());
  EXPECT_STREQ(Key(1).name, ("WYNAVO" + pid + "-7").c_str());
  EXPECT_STREQ(Key(2).name, ("WYNAVO" + pid + "-8").c_str());
  EXPECT_STREQ(Key(3).name, ("WYNAVO" + pid + "-9").c_str());
}

TEST_F(KernelNames, ACounterPastThirtyOneBitsStillNamesThisProcess) {
  ASSERT_TRUE(PlatformInitialize("hoztest", 1));
  const std::string pid = std::to_string(getpid());
  const struct {
    uint32_t counter;
    const char* digits;
  } cases[] = {{0x7FFFFFFFu, "2147483647"},
               {0x80000000u, "2147483648"},
               {0xFFFFFFFFu, "4294967295"},
               {0u, "0"}};
  for (const auto& c : cases) {
    SetNameCounterForTesting(c.counter);
    const Key key(1);
    EXPECT_EQ(key.text(), "WYNAVO" + pid + "-" + c.digits) << c.counter;
    int64_t owner = 0;
    EXPECT_TRUE(ProcessOfName(key.text(), owner)) << key.text();
    EXPECT_EQ(owner, getpid()) << key.text();
  }
}

// Instances whose names go on from one another, with pids that make up
// for the difference: no process's names start another's, and each
// instance reads only its own processes' names.
TEST_F(KernelNames, InstancesThatGoOnFromOneAnotherNameApart) {
  struct Side {
    const char* instance;
    int64_t pid;
  };
  struct Case {
    Side shorter;
    Side longer;
  };
  const Case cases[] = {
      {{"T5N1", 23456}, {"T5N12", 3456}},
      {{"", 123}, {"1", 23}},
      {{"A", 11}, {"A1", 1}},
      {{"9", 99}, {"99", 9}},
  };
  const auto named = [](const Side& side) {
    setenv("HOZINSTANCE", side.instance, 1);
    EXPECT_TRUE(PlatformInitialize("hoztest", 1));
    return ProcessNamePrefix(side.pid) + "4";
  };
  for (const Case& c : cases) {
    const std::string shorter = named(c.shorter);
    const std::string longer = named(c.longer);
    EXPECT_NE(shorter, longer);
    EXPECT_FALSE(shorter.starts_with(longer.substr(0, longer.size() - 1))) << shorter;
    EXPECT_FALSE(longer.starts_with(shorter.substr(0, shorter.size() - 1))) << longer;
    for (const Side& reader : {c.shorter, c.longer}) {
      named(reader);
      for (const auto& [name, side] :
           {std::pair{shorter, c.shorter}, std::pair{longer, c.longer}}) {
        int64_t pid = 0;
        const bool own = std::string(side.instance) == reader.instance;
        EXPECT_EQ(ProcessOfName(name, pid), own) << reader.instance << " reads " << name;
        if (own) {
          EXPECT_EQ(pid, side.pid) << name;
        }
      }
    }
  }
}

// What is no process's name of the instance: the well-known kinds, a name
// of no digits, a leading zero, a counter missing.
TEST_F(KernelNames, ProcessOfNameRefusesOtherShapes) {
  setenv("HOZINSTANCE", "T1", 1);
  ASSERT_TRUE(PlatformInitialize("hoztest", 1));
  for (const char* name :
       {"WYNAVOT1", "WYNAVOT1-ALIVE", "WYNAVOT1-NARG", "WYNAVOT1-12", "WYNAVOT1-012-1",
        "WYNAVOT1-12-", "WYNAVOT112-1", "WYNAVOT1--1", "WYNAVOT1-1234567890-1", "LDAPAVOT1-12-1"}) {
    int64_t pid = 0;
    EXPECT_FALSE(ProcessOfName(name, pid)) << name;
  }
  int64_t pid = 0;
  EXPECT_TRUE(ProcessOfName("WYNAVOT1-12-3", pid));
  EXPECT_EQ(pid, 12);
}

TEST_F(KernelNames, NamesOfThisInstanceAreItsKindsAndItsProcesses) {
  struct Case {
    const char* instance;
    const char* name;
    bool ours;
  };
  const Case cases[] = {
      {"T1", "WYNAVOT1", true},       {"T1", "WYNAVOT1-ALIVE", true},
      {"T1", "WYNAVOT1-N2ARG", true}, {"T1", "WYNAVOT1-12-3", true},
      {"T1", "WYNAVOT12", false},     {"T1", "WYNAVOT12-ALIVE", false},
      {"T1", "WYNAVOT123-4", false},  {"T1", "WYNAVOT1-OTHER", false},
      {"", "WYNAVO", true},           {"", "WYNAVO-LARG", true},
      {"", "WYNAVO123-4", true},      {"", "WYNAVOT1", false},
      {"", "WYNAVO1-ALIVE", false},   {"", "WYNAVO1-23-4", false},
  };
  for (const Case& c : cases) {
    setenv("HOZINSTANCE", c.instance, 1);
    ASSERT_TRUE(PlatformInitialize("hoztest", 1));
    EXPECT_EQ(NameOfThisInstance(c.name), c.ours) << c.instance << " " << c.name;
  }
}

TEST_F(KernelNames, WellKnownKindsAndInstances) {
  struct Case {
    const char* instance;
    int messaging;
    int kind;
    const char* name;
  };
  const Case cases[] = {
      {"", 1, 4, "WYNAVO"},
      {"", 1, 5, "WYNAVO"},
      {"", 1, 14, "WYNAVO-ALIVE"},
      {"", 1, 15, "WYNAVO-ALIVE"},
      {"", 1, 10, "WYNAVO-NARG"},
      {"", 1, 12, "WYNAVO-LARG"},
      {"", 1, 16, "WYNAVO-N2ARG"},
      {"", 0, 14, "LDAPAVO-ALIVE"},
      {"T1", 1, 14, "WYNAVOT1-ALIVE"},
      {"T1", 0, 4, "LDAPAVOT1"},
      {"", 1, 0, ""},
      {"", 1, 7, ""},
      {"", 1, 17, ""},
  };
  for (const Case& c : cases) {
    setenv("HOZINSTANCE", c.instance, 1);
    ASSERT_TRUE(PlatformInitialize("hoztest", c.messaging));
    EXPECT_STREQ(Key(c.kind).name, c.name) << c.instance << " kind " << c.kind;
  }
}

TEST_F(KernelNames, InstanceMustBeShortLettersAndDigits) {
  for (const char* refused : {"a-b", "with space", "12345678901234567", "../x"}) {
    setenv("HOZINSTANCE", refused, 1);
    EXPECT_FALSE(PlatformInitialize("hoztest", 1)) << refused;
  }
  setenv("HOZINSTANCE", "1234567890123456", 1);
  EXPECT_TRUE(PlatformInitialize("hoztest", 1));
}

TEST_F(KernelNames, KeysBuiltOnManyThreadsAreUnique) {
  ASSERT_TRUE(PlatformInitialize("hoztest", 1));
  constexpr int kThreads = 8;
  constexpr int kEach = 500;
  std::vector<std::vector<std::string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&names, t] {
      for (int i = 0; i < kEach; ++i) names[t].push_back(Key(1 + i % 3).name);
    });
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> all;
  for (const auto& some : names) all.insert(some.begin(), some.end());
  EXPECT_EQ(all.size(), size_t{kThreads * kEach});
}

TEST_F(KernelNames, RecordsKeepTheirLayout) {
  EventInfo info(2, 1, 2, 1);
  const auto* bytes = reinterpret_cast<const char*>(&info);
  EXPECT_EQ(*reinterpret_cast<const int32_t*>(bytes + 104), 1);
  EXPECT_EQ(std::string(bytes + 4), std::string(info.event.name));
  EXPECT_EQ(std::string(bytes + 112), std::string(info.mutex.name));
  EXPECT_EQ(std::string(bytes + 216), std::string(info.ready.name));
  // Event, mutex and ready event are named in that order.
  const std::string pid = std::to_string(getpid());
  const auto counter = [&](const Key& key) {
    return std::stoul(std::string(key.name).substr(key.text().rfind('-') + 1));
  };
  EXPECT_EQ(counter(info.mutex), counter(info.event) + 1);
  EXPECT_EQ(counter(info.ready), counter(info.mutex) + 1);
}

TEST_F(KernelNames, NamesTooLongForTheFieldAreRefused) {
  const std::string fits(99, 'a');
  const std::string tooLong(100, 'a');
  EXPECT_EQ(Key(fits.c_str(), 3).text(), fits);
  EXPECT_FALSE(Key(tooLong.c_str(), 3).named());
  // A stored record without its NUL is read to the field's end only.
  Key unterminated;
  std::memset(unterminated.name, 'b', sizeof unterminated.name);
  EXPECT_EQ(unterminated.text().size(), size_t{100});
}

TEST_F(KernelNames, SameNameOfAnotherKindIsNotTheSameMapping) {
  testing::initializeOwnInstance();
  Shm shm(3, 64);
  ASSERT_TRUE(shm.valid);
  ShmInfo stored;
  shm.GetInfo(&stored);
  EXPECT_EQ(shm.isSameInfo(stored), 1);
  stored.key.kind = 1;
  EXPECT_EQ(shm.isSameInfo(stored), 0);
}

TEST_F(KernelNames, BootTimeIsNowForTheSubsystemProgram) {
  timespec up{};
  clock_gettime(CLOCK_BOOTTIME, &up);
  osl::setClockForTesting([] { return osl::WallTime{2000000000, 500}; });
  ASSERT_TRUE(PlatformInitialize("HOZSPSUB", 1));
  EXPECT_EQ(BootTime().seconds, 2000000000u);
  EXPECT_EQ(BootTime().millis, 500u);
  ASSERT_TRUE(PlatformInitialize("hozagent", 1));
  // Now less the up time, which moved on by at most a little since.
  const uint32_t booted = BootTime().seconds;
  EXPECT_LE(booted, 2000000000u - static_cast<uint32_t>(up.tv_sec));
  EXPECT_GE(booted + 60, 2000000000u - static_cast<uint32_t>(up.tv_sec));
}

}  // namespace
}  // namespace hoz
