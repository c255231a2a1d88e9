// The shared table of held messages: every message held is found, whatever
// the order of takes and releases and however their homes collide.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "shared/claim_table.h"

namespace {

using mqs::ClaimTable;
using mqs::ProcessIdentity;

constexpr ProcessIdentity kOwner{42, 7};
constexpr ProcessIdentity kOther{43, 8};

// Zeroed, as a new shared file maps it.
std::unique_ptr<ClaimTable> emptyTable() { return std::make_unique<ClaimTable>(); }

void expectExactly(const ClaimTable& table, const std::set<int64_t>& held, int64_t upTo) {
  for (int64_t sequence = 1; sequence <= upTo; ++sequence) {
    ASSERT_EQ(table.held(sequence), held.count(sequence) == 1) << sequence;
    ASSERT_EQ(table.holds(sequence), held.count(sequence) == 1) << sequence;
  }
  EXPECT_EQ(table.count(), held.size());
}

TEST(ClaimTableTest, AMessageIsHeldOnceUntilReleased) {
  auto table = emptyTable();
  EXPECT_EQ(table->take(5, kOwner), ClaimTable::Take::Taken);
  EXPECT_EQ(table->take(5, kOther), ClaimTable::Take::Held);
  EXPECT_TRUE(table->held(5));
  table->release(5);
  EXPECT_FALSE(table->held(5));
  EXPECT_EQ(table->take(5, kOther), ClaimTable::Take::Taken);
  EXPECT_EQ(table->count(), 1u);
}

// A committed take keeps its message held, without a holder, until the
// writer that deleted it releases it; a rebuild keeps it so.
TEST(ClaimTableTest, ACommittedTakeStaysHeldWithoutAHolder) {
  auto table = emptyTable();
  ASSERT_EQ(table->take(5, kOwner), ClaimTable::Take::Taken);
  ASSERT_EQ(table->take(6, kOther), ClaimTable::Take::Taken);
  EXPECT_FALSE(table->markCommitted(9));
  EXPECT_TRUE(table->markCommitted(5));
  EXPECT_TRUE(table->markCommitted(5));  // once only
  EXPECT_EQ(table->take(5, kOther), ClaimTable::Take::Held);
  EXPECT_TRUE(table->heldBy(kOwner).empty());
  ASSERT_EQ(table->owners().size(), 1u);
  EXPECT_EQ(table->owners()[0].pid, kOther.pid);
  EXPECT_EQ(table->committed(), std::vector<int64_t>{5});
  EXPECT_EQ(table->committedCount(), 1u);
  table->rebuild();
  EXPECT_EQ(table->committed(), std::vector<int64_t>{5});
  EXPECT_EQ(table->committedCount(), 1u);
  table->release(5);
  EXPECT_EQ(table->committedCount(), 0u);
  EXPECT_TRUE(table->committed().empty());
  expectExactly(*table, {6}, 10);
}

// Random takes and releases over a crowded table: entries moved back on
// release stay findable.
TEST(ClaimTableTest, EntriesStayFindableThroughManyReleases) {
  auto table = emptyTable();
  std::mt19937 random(1234);
  std::set<int64_t> held;
  constexpr int64_t kRange = ClaimTable::kEntries * 2;
  for (int step = 0; step < 60000; ++step) {
    const int64_t sequence = 1 + static_cast<int64_t>(random() % kRange);
    const bool crowded = held.size() > ClaimTable::kEntries * 3 / 4;
    if (held.count(sequence) || crowded) {
      table->release(sequence);
      held.erase(sequence);
    } else {
      ASSERT_EQ(table->take(sequence, kOwner), ClaimTable::Take::Taken);
      held.insert(sequence);
    }
  }
  expectExactly(*table, held, kRange);
}

TEST(ClaimTableTest, AFullTableRefusesAndKeepsWhatItHolds) {
  auto table = emptyTable();
  int64_t sequence = 1;
  while (table->take(sequence, kOwner) == ClaimTable::Take::Taken) ++sequence;
  EXPECT_EQ(table->count(), ClaimTable::kEntries - 1);  // one stays free
  EXPECT_EQ(table->take(sequence, kOwner), ClaimTable::Take::Full);
  EXPECT_EQ(table->take(1, kOther), ClaimTable::Take::Held);
  EXPECT_FALSE(table->held(sequence));
  table->release(3);
  EXPECT_EQ(table->take(sequence, kOwner), ClaimTable::Take::Taken);
}

TEST(ClaimTableTest, OwnersAndTheirMessages) {
  auto table = emptyTable();
  for (int64_t sequence : {1, 2, 3}) table->take(sequence, kOwner);
  table->take(4, kOther);
  const std::vector<ProcessIdentity> owners = table->owners();
  ASSERT_EQ(owners.size(), 2u);
  std::vector<int64_t> its = table->heldBy(kOwner);
  std::sort(its.begin(), its.end());
  EXPECT_EQ(its, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(table->heldBy(kOther), std::vector<int64_t>{4});
  EXPECT_TRUE(table->heldBy({kOwner.pid, kOwner.start + 1}).empty());  // a reused process id
}

// A holder that died in the middle of a move leaves an entry twice: the
// rebuild keeps it once, and every other entry stays findable.
TEST(ClaimTableTest, ARebuildAfterADeathMidMoveKeepsEachMessageOnce) {
  auto table = emptyTable();
  std::set<int64_t> held;
  for (int64_t sequence = 1; sequence <= ClaimTable::kEntries / 2; ++sequence) {
    table->take(sequence, kOwner);
    held.insert(sequence);
  }
  const std::vector<int64_t> before = table->heldBy(kOwner);
  // Copy an entry into a free place, as a move cut short would.
  ClaimTable* raw = table.get();
  auto* words = reinterpret_cast<int64_t*>(reinterpret_cast<char*>(raw) + sizeof(int64_t));
  int free = 0;
  while (words[free * 3] != 0) ++free;
  int used = 0;
  while (words[used * 3] == 0) ++used;
  for (int field = 0; field < 3; ++field) words[free * 3 + field] = words[used * 3 + field];
  table->rebuild();
  expectExactly(*table, held, ClaimTable::kEntries);
}

}  // namespace
