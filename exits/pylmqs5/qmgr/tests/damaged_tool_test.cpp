// pylmqs5damaged run as a real process on a queue-manager file with a
// message damaged on disk.
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/damaged_store_fixture.h"

namespace {

using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QueueManager;

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs the tool with the arguments (our own, no caller text) and the
// fixture's folder in the environment.
ToolRun runTool(const std::string& arguments) {
  ToolRun run;
  const std::string command = std::string(DAMAGED_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[512];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The first of two messages damaged and kept aside by a get, which
// delivered the second.
class DamagedToolTest : public DamagedStoreTest {
 protected:
  void SetUp() override {
    DamagedStoreTest::SetUp();
    damageFirstMessage();
    expectDamagedThenNext();
  }
  int64_t messagesInFile() {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("SELECT count(*) FROM messages");
  }
};

TEST_F(DamagedToolTest, ListsTheMessageKeptAside) {
  const ToolRun run = runTool("QM");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 Q " + mqs::idText(ids_[0]) + " 4000\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("1 damaged message(s) in " + file("QM.qmgr")), std::string::npos)
      << run.output;
  EXPECT_EQ(messagesInFile(), 1);  // listing leaves it
}

TEST_F(DamagedToolTest, RemovesOneByItsNumberOrAll) {
  ToolRun run = runTool("QM --remove 2");  // the delivered one is gone, not damaged
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(messagesInFile(), 1);
  run = runTool("QM --remove 1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 damaged message(s) removed"), std::string::npos) << run.output;
  EXPECT_EQ(messagesInFile(), 0);
  run = runTool("QM");
  EXPECT_NE(run.output.find("0 damaged message(s)"), std::string::npos) << run.output;
  run = runTool("QM --remove-all");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("0 damaged message(s) removed"), std::string::npos) << run.output;
}

TEST_F(DamagedToolTest, LeavesAGoodMessageAlone) {
  {
    QueueManager qm(folder_, "QM");
    MessageRecord m;
    m.data.assign(3, 'G');
    m.persistence = 1;
    ASSERT_EQ(qm.put("Q", m, 0), Outcome::Done);
  }
  const ToolRun run = runTool("QM --remove-all");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(messagesInFile(), 1);
}

TEST_F(DamagedToolTest, RefusesBadArgumentsAndMissingQueueManagers) {
  const struct {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "usage:"},
      {"QM --remove", 2, "usage:"},
      {"QM --remove 0", 2, "usage:"},
      {"QM --remove x1", 2, "usage:"},
      {"QM --purge", 2, "usage:"},
      {"QM --remove-all extra", 2, "usage:"},
      {"'../QM'", 1, "invalid queue manager name"},
      {"OTHER", 1, "no queue manager file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(file("OTHER.qmgr")));
  EXPECT_EQ(messagesInFile(), 1);
}

}  // namespace
