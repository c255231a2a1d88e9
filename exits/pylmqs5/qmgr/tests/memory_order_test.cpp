// The memory store's order after its entries were freed and used again:
// by priority, then arrival, never a message of a unit that did not
// commit; with processes that put and get at once, and one killed while
// it moved a message out of its queue's order.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "oslayer/clock.h"
#include "tests/memory_store_fixture.h"

namespace {

using mqs::GetRequest;
using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QmgrError;
using mqs::QueueManager;

// What the test expects still on a queue: priority, then the order it
// became visible.
struct Waiting {
  int32_t priority;
  int order;
  std::string data;
};

std::vector<std::string> inOrder(std::vector<Waiting> waiting) {
  std::sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
    return std::tie(b.priority, a.order) < std::tie(a.priority, b.order);
  });
  std::vector<std::string> data;
  for (const Waiting& w : waiting) data.push_back(w.data);
  return data;
}

GetRequest inUnit(int64_t unit) {
  GetRequest request;
  request.unit = unit;
  return request;
}

GetRequest byMsgId(const mqs::MessageId& id) {
  GetRequest request;
  request.selection.by = mqs::Selection::By::MsgId;
  request.selection.id = id;
  return request;
}

// Taken from the middle by identifier, held and returned, held and
// committed, put in units that commit and units that back out, then put
// again into the entries freed: the queue gives what is left in order.
TEST_F(MemoryStoreTest, EntriesFreedAndUsedAgainKeepPriorityAndArrival) {
  const int32_t priorities[] = {0, 5, 2, 5, 9, 0, 2};
  std::vector<Waiting> waiting;
  std::vector<mqs::MessageId> ids;
  int order = 0;
  const auto putOutside = [&](const std::string& data, int32_t priority) {
    MessageRecord m = message(data, false, priority);
    ASSERT_EQ(qm_->put("Q", m, 0), Outcome::Done);
    ids.push_back(m.msgId);
    waiting.push_back({priority, order++, data});
  };
  for (int i = 0; i < 42; ++i) putOutside("first-" + std::to_string(i), priorities[i % 7]);
  // Each put to R comes before all that wait there.
  for (const int32_t priority : {1, 3, 6, 9})
    put(*qm_, "R", "r-" + std::to_string(priority), false, 0, priority);

  // Every third one taken by its identifier.
  for (size_t i = 0; i < ids.size(); i += 3) {
    const Got got = get(*qm_, "Q", byMsgId(ids[i]));
    ASSERT_EQ(got.outcome, Outcome::Done);
    std::erase_if(waiting, [&](const Waiting& w) { return w.data == got.data; });
  }
  // Unit 1 holds the next four and backs out: they return to their places.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(get(*qm_, "Q", inUnit(1)).outcome, Outcome::Done);
  qm_->backout(1);
  // Unit 2 takes the next five and commits.
  for (int i = 0; i < 5; ++i) {
    const Got got = get(*qm_, "Q", inUnit(2));
    ASSERT_EQ(got.data, inOrder(waiting).front());
    std::erase_if(waiting, [&](const Waiting& w) { return w.data == got.data; });
  }
  qm_->commit(2);
  // Unit 3's puts are never seen; unit 4's are, once it commits.
  for (int i = 0; i < 6; ++i) put(*qm_, "Q", "rolled back-" + std::to_string(i), false, 3, 9);
  qm_->backout(3);
  for (int i = 0; i < 6; ++i) put(*qm_, "Q", "unit-" + std::to_string(i), false, 4, i % 3 * 4);
  EXPECT_EQ(get(*qm_, "Q", byMsgId(ids[2])).data, "first-2");  // not shadowed by the pending
  std::erase_if(waiting, [](const Waiting& w) { return w.data == "first-2"; });
  qm_->commit(4);
  for (int i = 0; i < 6; ++i) waiting.push_back({i % 3 * 4, order++, "unit-" + std::to_string(i)});
  // Into the entries freed above.
  for (int i = 0; i < 20; ++i) putOutside("again-" + std::to_string(i), priorities[i % 7]);

  EXPECT_EQ(drain("Q"), inOrder(waiting));
  EXPECT_EQ(drain("R"), (std::vector<std::string>{"r-9", "r-6", "r-3", "r-1"}));
}

// Two processes put in units, backing every fourth out, while this one
// gets in units and backs every fifth out: each committed message comes
// exactly once, none backed out, and each putter's messages of a priority
// in the order it put them.
TEST_F(MemoryStoreTest, ProcessesPuttingAndGettingAtOnce) {
  constexpr int kPutters = 2;
  constexpr int kUnits = 60;
  constexpr int kPerUnit = 3;
  std::vector<pid_t> putters;
  for (int p = 0; p < kPutters; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      QueueManager own(folder_, "QM");
      for (int u = 0; u < kUnits; ++u) {
        for (int i = 0; i < kPerUnit; ++i) {
          const int n = u * kPerUnit + i;
          MessageRecord m = message(std::to_string(p) + " " + std::to_string(n), false, n % 3);
          if (own.put("Q", m, u + 1) != Outcome::Done) _exit(2);
        }
        if (u % 4 == 3)
          own.backout(u + 1);
        else
          own.commit(u + 1);
      }
      _exit(0);
    }
    putters.push_back(child);
  }

  constexpr int kCommitted = kPutters * kUnits / 4 * 3 * kPerUnit;
  std::map<std::string, int> received;
  std::map<std::pair<int, int>, int> lastOf;  // putter and priority: last number
  int unit = 100;
  int gets = 0;
  while (static_cast<int>(received.size()) < kCommitted) {
    GetRequest request = inUnit(++unit);
    request.deadlineMillis = osl::wallClockMillis() + 10000;
    const Got got = get(*qm_, "Q", request);
    ASSERT_EQ(got.outcome, Outcome::Done) << received.size() << " of " << kCommitted;
    if (++gets % 5 == 0) {
      qm_->backout(unit);
      continue;
    }
    qm_->commit(unit);
    int putter = 0;
    int n = 0;
    ASSERT_EQ(std::sscanf(got.data.c_str(), "%d %d", &putter, &n), 2) << got.data;
    EXPECT_NE(n / kPerUnit % 4, 3) << "backed out: " << got.data;
    EXPECT_EQ(++received[got.data], 1) << "twice: " << got.data;
    const auto key = std::make_pair(putter, n % 3);
    if (lastOf.count(key)) {
      EXPECT_LT(lastOf[key], n) << "out of order: " << got.data;
    }
    lastOf[key] = n;
  }
  for (const pid_t child : putters) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  EXPECT_EQ(messagesInFile(), 0);
}

// A get killed while it moved its message out of the queue's order,
// holding the memory's lock: the next one finds the message, and the
// store goes on.
TEST_F(MemoryStoreTest, AGetKilledMovingItsMessageLeavesItToTheNext) {
  put(*qm_, "Q", "low", false, 0, 1);
  put(*qm_, "Q", "wanted", false, 0, 7);
  ASSERT_NO_FATAL_FAILURE(killedAtStep("memory-holding", [&] {
    QueueManager own(folder_, "QM");
    get(own, "Q", inUnit(1));
  }));
  EXPECT_EQ(get(*qm_, "Q").data, "wanted");
  put(*qm_, "Q", "after", false, 0, 1);
  EXPECT_EQ(drain("Q"), (std::vector<std::string>{"low", "after"}));
}

// The memory's links spoilt by stray writes of another process: the next
// look finds them wrong, sets them again from the entries, and every
// message comes in order; puts and gets go on.
TEST_F(MemoryStoreTest, SpoiltLinksAreSetAgainFromTheEntries) {
  qm_.reset();
  const auto contents = [this] {
    std::ifstream in(file("QM.mem"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  // Set up afresh, the chains are the only run of empty links (0xFF bytes);
  // the free list's first and the count of entries used lie before them.
  constexpr size_t kChainBytes = (1024 + 256) * 8;
  const size_t chains = contents().find(std::string(kChainBytes, '\xFF'));
  ASSERT_NE(chains, std::string::npos);
  // Links to nowhere, to the first entry (Q's first message) and to the
  // second; the chains alone, met first by a get of R, or with the free
  // list, met first by a put.
  for (const bool chainsOnly : {true, false})
    for (const uint32_t spoilt : {0x7F7F7F7Fu, 0u, 1u}) {
      SCOPED_TRACE(std::to_string(spoilt) + (chainsOnly ? " in the chains" : " in every link"));
      open();
      put(*qm_, "Q", "q-low", false, 0, 1);
      put(*qm_, "Q", "q-high", false, 0, 7);
      put(*qm_, "R", "r", false);
      qm_.reset();
      {
        std::fstream mem(file("QM.mem"), std::ios::in | std::ios::out | std::ios::binary);
        const size_t from = chainsOnly ? chains : chains - 8;
        mem.seekp(static_cast<std::streamoff>(from));
        const std::vector<uint32_t> garbage((chains + kChainBytes - from) / 4, spoilt);
        mem.write(reinterpret_cast<const char*>(garbage.data()),
                  static_cast<std::streamsize>(garbage.size() * 4));
      }
      open();
      if (chainsOnly) {
        EXPECT_EQ(drain("R"), std::vector<std::string>{"r"});
      }
      put(*qm_, "Q", "q-later", false, 0, 1);
      EXPECT_EQ(drain("Q"), (std::vector<std::string>{"q-high", "q-low", "q-later"}));
      EXPECT_EQ(drain("R"),
                chainsOnly ? std::vector<std::string>{} : std::vector<std::string>{"r"});
    }
}

// A memory file another build set up in this boot: one of an older
// layout that holds nothing is set up afresh; one that holds messages, or
// of a newer layout, is refused naming both layouts and left as it was.
struct LayoutCase {
  const char* name;
  char version;  // the digit of the file's layout
  bool holdsMessage;
  bool refused;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class MemoryLayoutTest : public MemoryStoreTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void setLayoutDigit(char digit) const {
    std::fstream mem(file("QM.mem"), std::ios::in | std::ios::out | std::ios::binary);
    mem.seekp(0);
    mem.put(digit);  // the low byte of the magic word
  }
};

TEST_P(MemoryLayoutTest, AnotherBuildsMemoryIsKeptOrSetUpAfresh) {
  const LayoutCase& c = GetParam();
  if (c.holdsMessage) put(*qm_, "Q", "kept", false);
  qm_.reset();
  setLayoutDigit(c.version);
  if (!c.refused) {
    open();
    EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
    put(*qm_, "Q", "new", false);
    EXPECT_EQ(drain("Q"), std::vector<std::string>{"new"});
    return;
  }
  try {
    QueueManager refused(folder_, "QM");
    ADD_FAILURE() << "opened a memory of layout " << c.version;
  } catch (const QmgrError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(file("QM.mem")), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("layout version ") + c.version), std::string::npos) << text;
    EXPECT_NE(text.find("layout version 2"), std::string::npos) << text;
  }
  // Nothing of it was changed: under its own layout it still holds its message.
  setLayoutDigit('2');
  open();
  EXPECT_EQ(drain("Q"), std::vector<std::string>{"kept"});
}

INSTANTIATE_TEST_SUITE_P(Layouts, MemoryLayoutTest,
                         ::testing::Values(LayoutCase{"OlderAndEmpty", '1', false, false},
                                           LayoutCase{"OlderHoldingAMessage", '1', true, true},
                                           LayoutCase{"NewerHoldingAMessage", '3', true, true}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
