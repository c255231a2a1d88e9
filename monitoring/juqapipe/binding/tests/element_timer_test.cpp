// The agent's own timers under the model's elements, fired by hand.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "agentfw/avo_timer.h"
#include "agentfw/test_driver.h"
#include "binding/system_parts.h"
#include "hozmodel/stat_be_item.h"
#include "vela_test/poll_within.h"

namespace {

// Whether the thread sleeps (waits on a lock or a thread) or has ended.
bool asleep(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name = text.rfind(')');
  return name == std::string::npos || text.compare(name + 2, 1, "S") == 0;
}

// An element that goes while its performance reset runs waits for it:
// the reset reads the element's lists and takes its lock.
TEST(ElementTimers, AnElementGoesOnlyAfterItsPerformanceResetEnds) {
  agentfw::setManualTimers(true);
  juq::BindSystemParts();
  auto* element = new hoz::StatBEItem("Billing", hoz::kKindClient, 1);
  ASSERT_EQ(element->Online(hoz::kKindClient, 60), 1);
  auto* timer = reinterpret_cast<TAVRA_TIMER*>(element->pTimerspec);
  ASSERT_NE(timer, nullptr);
  // The reset starts and waits for the element's lock.
  element->Lock();
  ASSERT_TRUE(agentfw::fireTimer(timer));
  std::atomic<pid_t> deleting{0};
  std::atomic<bool> deleted{false};
  std::thread deleter([&] {
    deleting = static_cast<pid_t>(syscall(SYS_gettid));
    delete element;
    deleted = true;
  });
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(20),
                                [&] { return deleted || (deleting != 0 && asleep(deleting)); }));
  EXPECT_FALSE(deleted) << "the element went under its running reset";
  element->Unlock();
  deleter.join();
  EXPECT_TRUE(deleted);
  agentfw::setManualTimers(false);
}

}  // namespace
