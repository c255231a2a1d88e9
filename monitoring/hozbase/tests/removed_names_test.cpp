// Another process may remove the agent's channel objects from /dev/shm (a
// clean-up of the folder, say): the agent's next look at its tables puts
// the bare name back so processes started since still find it, and says
// once in the error log what it cannot put back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "hozbase/hoz_error.h"
#include "hozbase/init_anchor.h"
#include "trace_capture.h"

namespace hoz {
namespace {

size_t loggedLines(const std::string& says) {
  size_t count = 0;
  for (const LoggedLine& line : RecordedLog())
    count += line.choice != 0 && line.message.find(says) != std::string::npos;
  return count;
}

// The name of the anchor mapping, as the bare name publishes it.
std::string anchorName() {
  Shm names(ShmInfo(4));
  ShmInfo real;
  std::memcpy(&real, names.EntryAt(0), sizeof real);
  return real.key.text();
}

void lookAtTables(InitAnchor& agent) {
  agent.LookAtTables();
  ASSERT_EQ(agent.WaitForNewInlineService(), 0);
}

void cutToNothing(const std::string& name) {
  const int fd = shm_open(("/" + name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(ftruncate(fd, 0), 0);
  close(fd);
}

TEST(RemovedNames, TheBareNameIsPublishedAgainAndALostAnchorIsSaidOnce) {
  testing::initializeOwnInstance();
  enum class Harm { kRemoveBare, kRemoveAnchor, kCutAnchor };
  struct Case {
    const char* what;
    Harm harm;
    bool viewAfter;  // whether a process started afterwards finds the agent
    const char* logged;
  } const cases[] = {{"bare name removed", Harm::kRemoveBare, true,
                      " was removed by another process and is published again"},
                     {"anchor removed", Harm::kRemoveAnchor, false,
                      "The channel's anchor was removed or cut short by another process"},
                     {"anchor cut short", Harm::kCutAnchor, false,
                      "The channel's anchor was removed or cut short by another process"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitAnchor agent(kAgentEntryBytes, 10 * kApplicationEntryBytes, 2 * kSubsystemEntryBytes, 20480,
                     10, 2, 120);
    ASSERT_TRUE(agent.valid);
    ClearRecordedLog();
    if (c.harm == Harm::kRemoveBare)
      ASSERT_EQ(shm_unlink(("/" + agent.anchorMemory->info.key.text()).c_str()), 0);
    else if (c.harm == Harm::kRemoveAnchor)
      ASSERT_EQ(shm_unlink(("/" + anchorName()).c_str()), 0);
    else
      cutToNothing(anchorName());
    EXPECT_FALSE(Anchor("before").valid);
    lookAtTables(agent);
    lookAtTables(agent);
    EXPECT_EQ(Anchor("after").valid, c.viewAfter ? 1 : 0);
    EXPECT_EQ(loggedLines(c.logged), 1u) << "said once, not at every look";
  }
}

}  // namespace
}  // namespace hoz
