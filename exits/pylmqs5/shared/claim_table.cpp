#include "shared/claim_table.h"

#include <algorithm>

namespace mqs {
namespace {

constexpr uint32_t kMask = ClaimTable::kEntries - 1;
static_assert((ClaimTable::kEntries & kMask) == 0);

int64_t loadSequence(const ClaimEntry& entry) {
  return __atomic_load_n(&entry.sequence, __ATOMIC_ACQUIRE);
}

void storeSequence(ClaimEntry& entry, int64_t sequence) {
  __atomic_store_n(&entry.sequence, sequence, __ATOMIC_RELEASE);
}

// Copies an entry so that a lock-free reader sees its number only once the
// rest is there.
void copyEntry(ClaimEntry& to, const ClaimEntry& from) {
  to.owner = from.owner;
  to.ownerStart = from.ownerStart;
  storeSequence(to, from.sequence);
}

}  // namespace

uint32_t ClaimTable::home(int64_t sequence) {
  uint64_t mixed = static_cast<uint64_t>(sequence) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(mixed >> 40) & kMask;
}

int ClaimTable::find(int64_t sequence) const {
  for (uint32_t i = home(sequence), probes = 0; probes < kEntries; i = (i + 1) & kMask, ++probes) {
    const int64_t here = loadSequence(entries_[i]);
    if (here == sequence) return static_cast<int>(i);
    if (here == 0) return -1;
  }
  return -1;
}

bool ClaimTable::holds(int64_t sequence) const { return find(sequence) >= 0; }

void ClaimTable::insert(const ClaimEntry& entry) {
  uint32_t i = home(entry.sequence);
  while (loadSequence(entries_[i]) != 0) i = (i + 1) & kMask;
  copyEntry(entries_[i], entry);
  ++count_;
}

ClaimTable::Take ClaimTable::take(int64_t sequence, const ProcessIdentity& owner) {
  if (held(sequence)) return Take::Held;
  // One entry always stays free, so every probe ends.
  if (count_ + 1 >= kEntries) return Take::Full;
  insert(ClaimEntry{sequence, owner.pid, owner.start});
  return Take::Taken;
}

bool ClaimTable::markCommitted(int64_t sequence) {
  const int at = find(sequence);
  if (at < 0) return false;
  ClaimEntry& entry = entries_[at];
  if (entry.owner == kCommitted) return true;
  // The owner word alone decides: a holder that dies here has either
  // committed or not.
  __atomic_store_n(&entry.owner, kCommitted, __ATOMIC_RELEASE);
  entry.ownerStart = 0;
  __atomic_store_n(&committed_, committed_ + 1, __ATOMIC_RELEASE);
  return true;
}

std::vector<int64_t> ClaimTable::committed() const {
  std::vector<int64_t> found;
  if (committed_ == 0) return found;
  for (const ClaimEntry& entry : entries_) {
    const int64_t sequence = loadSequence(entry);
    if (sequence != 0 && entry.owner == kCommitted) found.push_back(sequence);
  }
  return found;
}

uint32_t ClaimTable::committedCount() const {
  return __atomic_load_n(&committed_, __ATOMIC_ACQUIRE);
}

void ClaimTable::release(int64_t sequence) {
  int at = find(sequence);
  if (at < 0) return;
  if (entries_[at].owner == kCommitted)
    __atomic_store_n(&committed_, committed_ - 1, __ATOMIC_RELEASE);
  // Later entries of the run move back into the gap when their home allows.
  uint32_t gap = static_cast<uint32_t>(at);
  for (uint32_t next = (gap + 1) & kMask;; next = (next + 1) & kMask) {
    const int64_t moving = loadSequence(entries_[next]);
    if (moving == 0) break;
    const uint32_t want = home(moving);
    const bool stays = gap <= next ? (want > gap && want <= next) : (want > gap || want <= next);
    if (stays) continue;
    copyEntry(entries_[gap], entries_[next]);
    gap = next;
  }
  storeSequence(entries_[gap], 0);
  --count_;
}

std::vector<ProcessIdentity> ClaimTable::owners() const {
  std::vector<ProcessIdentity> found;
  if (count_ == 0) return found;
  for (const ClaimEntry& entry : entries_) {
    if (loadSequence(entry) == 0 || entry.owner == kCommitted) continue;
    const bool known = std::any_of(found.begin(), found.end(), [&](const ProcessIdentity& o) {
      return o.pid == entry.owner && o.start == entry.ownerStart;
    });
    if (!known) found.push_back({entry.owner, entry.ownerStart});
  }
  return found;
}

std::vector<int64_t> ClaimTable::heldBy(const ProcessIdentity& owner) const {
  std::vector<int64_t> found;
  for (const ClaimEntry& entry : entries_) {
    const int64_t sequence = loadSequence(entry);
    if (sequence != 0 && entry.owner == owner.pid && entry.ownerStart == owner.start)
      found.push_back(sequence);
  }
  return found;
}

void ClaimTable::rebuild() {
  std::vector<ClaimEntry> kept;
  for (const ClaimEntry& entry : entries_) {
    const int64_t sequence = loadSequence(entry);
    if (sequence != 0) kept.push_back({sequence, entry.owner, entry.ownerStart});
  }
  // A move cut short leaves an entry in two places.
  const auto bySequence = [](const ClaimEntry& a, const ClaimEntry& b) {
    return a.sequence < b.sequence;
  };
  std::sort(kept.begin(), kept.end(), bySequence);
  kept.erase(std::unique(
                 kept.begin(), kept.end(),
                 [](const ClaimEntry& a, const ClaimEntry& b) { return a.sequence == b.sequence; }),
             kept.end());
  for (ClaimEntry& entry : entries_) storeSequence(entry, 0);
  count_ = 0;
  uint32_t committed = 0;
  for (const ClaimEntry& entry : kept) {
    insert(entry);
    if (entry.owner == kCommitted) ++committed;
  }
  __atomic_store_n(&committed_, committed, __ATOMIC_RELEASE);
}

}  // namespace mqs
