#include "shared/memory_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "file_store/sql.h"
#include "oslayer/robust_mutex.h"
#include "pylxtra/pyl_error_codes.h"
#include "shared/crash_point.h"
#include "shared/message_blob.h"
#include "shared/shared_memory.h"

namespace mqs {
namespace {

// "MEM" and the layout's version as a digit, written last when set up.
constexpr uint32_t kMagicStem = 0x4D454D30;
constexpr uint32_t kLayoutVersion = 2;
constexpr uint32_t kMagic = kMagicStem + kLayoutVersion;
constexpr uint32_t kBlockBytes = 512;
constexpr uint32_t kDecisions = 256;
// Visible entries hang in chains by queue, held and pending ones in chains
// by unit, free ones in one list: a get, a put and a unit's end touch only
// the entries they are about.
constexpr uint32_t kQueueChains = 1024;
constexpr uint32_t kUnitChains = 256;
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr size_t kBootBytes = 48;
// A get's look and a commit hold the lock for some microseconds.
constexpr int64_t kSpinMicros = 20;

enum State : uint32_t { kFree = 0, kVisible = 1, kHeld = 2, kPending = 3 };
enum Phase : uint32_t { kUnused = 0, kPrepared = 1, kCommitted = 2 };

struct Entry {
  uint32_t state;  // written last when an entry is filled
  int32_t priority;
  int32_t backoutCount;
  uint32_t bytes;  // of the packed message
  uint32_t firstBlock;
  uint32_t blocks;
  int64_t queueId;
  int64_t sequence;
  int64_t expiresMillis;  // 0 never
  int64_t ownerPid;
  int64_t ownerStart;
  int64_t ownerUnit;
  MessageId msgId;
  MessageId correlId;
  uint32_t prev;  // in its chain; kNone at either end
  uint32_t next;  // in its chain, or in the free list
};

struct Chain {
  uint32_t head;
  uint32_t tail;
};

struct Decision {
  uint32_t phase;  // written last
  uint32_t unused;
  int64_t pid;
  int64_t start;
  int64_t unit;
  uint64_t token;
};

// The boot this machine is in; memory of another boot holds nothing.
std::string bootStamp() { return osl::bootStamp().substr(0, kBootBytes - 1); }

bool owns(const Entry& e, const UnitOwner& owner) {
  return e.ownerPid == owner.pid && e.ownerStart == owner.start && e.ownerUnit == owner.unit;
}

bool ownedBy(int64_t pid, int64_t start, const ProcessIdentity& process) {
  return pid == process.pid && start == process.start;
}

OrderKey keyOf(const Entry& e) { return {e.priority, e.sequence}; }

uint32_t unitChainOf(int64_t pid, int64_t start, int64_t unit) {
  const uint64_t mixed = static_cast<uint64_t>(pid) * 0x9E3779B97F4A7C15ull ^
                         static_cast<uint64_t>(start) * 0xC2B2AE3D27D4EB4Full ^
                         static_cast<uint64_t>(unit);
  return static_cast<uint32_t>((mixed ^ (mixed >> 29)) % kUnitChains);
}

}  // namespace

// The file: this header, the entries, the map of used blocks, the blocks.
// Every layout keeps the fields up to `decisions` where they are, so a
// build can tell whether a file of another layout holds anything.
struct MemoryStore::Layout {
  uint32_t magic;
  uint32_t entries;
  uint32_t blocks;
  uint32_t highWater;  // every entry in use lies below
  uint64_t fileBytes;
  char boot[kBootBytes];
  pthread_mutex_t lock;
  int64_t nextSequence;
  uint64_t unused;
  uint64_t fileChanges[MemoryStore::kFileSlots];
  Decision decisions[kDecisions];
  uint32_t freeHead;
  uint32_t freshFrom;  // entries from here on were never used
  Chain queueChains[kQueueChains];
  Chain unitChains[kUnitChains];

  Entry* entry(uint32_t at) { return reinterpret_cast<Entry*>(this + 1) + at; }
  uint64_t* usedMap() { return reinterpret_cast<uint64_t*>(entry(entries)); }
  uint32_t mapWords() const { return (blocks + 63) / 64; }
  uint8_t* block(uint32_t at) {
    return reinterpret_cast<uint8_t*>(usedMap() + mapWords()) + size_t{at} * kBlockBytes;
  }
  bool used(uint32_t b) { return (usedMap()[b / 64] >> (b % 64)) & 1; }
  void mark(uint32_t first, uint32_t count, bool on) {
    for (uint32_t b = first; b < first + count; ++b) {
      if (on)
        usedMap()[b / 64] |= uint64_t{1} << (b % 64);
      else
        usedMap()[b / 64] &= ~(uint64_t{1} << (b % 64));
    }
  }
  bool holdsBlocks(const Entry& e) const {
    return e.firstBlock < blocks && e.blocks <= blocks - e.firstBlock;
  }

  // The chain an entry in use hangs in, chosen by its state and fields.
  Chain& chainOf(const Entry& e) {
    if (e.state == kVisible) return queueChains[static_cast<uint64_t>(e.queueId) % kQueueChains];
    return unitChains[unitChainOf(e.ownerPid, e.ownerStart, e.ownerUnit)];
  }
  // Links read from the file are followed only inside the entries.
  Entry* linked(uint32_t at) { return at < entries ? entry(at) : nullptr; }
  void insertAfter(Chain& chain, uint32_t after, uint32_t at) {
    Entry& e = *entry(at);
    Entry* before = linked(after);
    e.prev = before ? after : kNone;
    e.next = before ? before->next : chain.head;
    if (Entry* next = linked(e.next))
      next->prev = at;
    else
      chain.tail = at;
    if (before)
      before->next = at;
    else
      chain.head = at;
  }
  void unlink(uint32_t at) {
    Entry& e = *entry(at);
    Chain& chain = chainOf(e);
    if (Entry* prev = linked(e.prev))
      prev->next = e.next;
    else
      chain.head = e.next;
    if (Entry* next = linked(e.next))
      next->prev = e.prev;
    else
      chain.tail = e.prev;
    e.prev = e.next = kNone;
  }
  // Whether `at` is an entry in use that hangs in `chain`.
  bool member(const Chain& chain, uint32_t at) {
    const Entry* e = linked(at);
    return e && e->state != kFree && &chainOf(*e) == &chain;
  }
  void append(uint32_t at) { insertAfter(chainOf(*entry(at)), chainOf(*entry(at)).tail, at); }
  // Links the entry, in its final state, into its chain: visible ones by
  // priority and arrival, found from the tail, where a new message
  // belongs, unless it comes first (a higher priority than all that wait);
  // held and pending ones at the end. False, changing nothing, when the
  // links met are spoilt.
  bool link(uint32_t at) {
    Chain& chain = chainOf(*entry(at));
    if (chain.head == kNone || chain.tail == kNone) {
      if (chain.head != chain.tail) return false;
      insertAfter(chain, kNone, at);
      return true;
    }
    if (!member(chain, chain.head) || !member(chain, chain.tail) ||
        entry(chain.head)->prev != kNone || entry(chain.tail)->next != kNone)
      return false;
    if (entry(at)->state != kVisible) {
      insertAfter(chain, chain.tail, at);
      return true;
    }
    const OrderKey key = keyOf(*entry(at));
    uint32_t after = comesBefore(key, keyOf(*entry(chain.head))) ? kNone : chain.tail;
    for (uint32_t steps = 0; after != kNone; ++steps) {
      if (steps == entries || !member(chain, after)) return false;
      if (!comesBefore(key, keyOf(*entry(after)))) break;
      after = entry(after)->prev;
    }
    insertAfter(chain, after, at);
    return true;
  }
  void clearLinks() {
    freeHead = kNone;
    for (Chain& c : queueChains) c = {kNone, kNone};
    for (Chain& c : unitChains) c = {kNone, kNone};
  }
  // A free entry, or kNone: the free list's first, else one never used.
  uint32_t nextFree() {
    if (freeHead != kNone) {
      const Entry* e = linked(freeHead);
      if (e && e->state == kFree) return freeHead;
      rebuild();  // the free list leads astray
      if (freeHead != kNone) return freeHead;
    }
    return freshFrom < entries ? freshFrom : kNone;
  }
  void takeFree(uint32_t at) {
    if (at == freeHead)
      freeHead = entry(at)->next;
    else
      freshFrom = at + 1;
  }
  void pushFree(uint32_t at) {
    Entry& e = *entry(at);
    e.state = kFree;
    e.prev = kNone;
    e.next = freeHead;
    freeHead = at;
  }

  // After a holder died mid-change (or links that lead nowhere): the map
  // of used blocks, the high water mark, the free list and the chains
  // from the entries, which are the truth.
  void rebuild() {
    std::memset(usedMap(), 0, size_t{mapWords()} * 8);
    highWater = 0;
    clearLinks();
    // Every entry is read, as the count of those ever used may be spoilt
    // too; those above the last one in use stay out of the free list.
    freshFrom = 0;
    for (uint32_t at = entries; at-- > 0;)
      if (entry(at)->state != kFree) {
        freshFrom = at + 1;
        break;
      }
    std::vector<uint32_t> visible;
    // From the top down, so the free list hands out the lowest entries
    // first and the pages in use stay few.
    for (uint32_t at = freshFrom; at-- > 0;) {
      Entry& e = *entry(at);
      const bool known = e.state == kVisible || e.state == kHeld || e.state == kPending;
      // One that cannot be read: its blocks are not trusted.
      if (!known || !holdsBlocks(e)) {
        pushFree(at);
        continue;
      }
      mark(e.firstBlock, e.blocks, true);
      highWater = std::max(highWater, at + 1);
      if (e.state == kVisible)
        visible.push_back(at);
      else
        append(at);
    }
    std::sort(visible.begin(), visible.end(), [this](uint32_t a, uint32_t b) {
      return comesBefore(keyOf(*entry(a)), keyOf(*entry(b)));
    });
    for (const uint32_t at : visible) append(at);
  }
};

namespace {

size_t fileBytesFor(uint32_t entries, uint32_t blocks) {
  const size_t bytes = sizeof(MemoryStore::Layout) + size_t{entries} * sizeof(Entry) +
                       size_t{(blocks + 63) / 64} * 8 + size_t{blocks} * kBlockBytes;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

bool sameBoot(const MemoryStore::Layout& layout, const std::string& boot) {
  return std::strncmp(layout.boot, boot.c_str(), kBootBytes) == 0;
}

bool usable(const MemoryStore::Layout& layout, size_t fileBytes, const std::string& boot) {
  return layout.magic == kMagic && layout.fileBytes == fileBytes &&
         fileBytesFor(layout.entries, layout.blocks) == fileBytes && sameBoot(layout, boot);
}

// The layout version of a store another build set up in this boot that
// must not be set up afresh, or 0. An older one that holds no entry below
// its high water mark and no decision of a unit has nothing to lose (an
// entry above the mark is a put that never returned); what a newer one
// holds cannot be told.
uint32_t foreignInUse(const MemoryStore::Layout& layout, const std::string& boot) {
  const uint32_t version = layout.magic - kMagicStem;
  if ((layout.magic & 0xFFFFFF00u) != (kMagicStem & 0xFFFFFF00u) || version == 0 || version > 9 ||
      version == kLayoutVersion || !sameBoot(layout, boot))
    return 0;
  if (version > kLayoutVersion) return version;
  const bool decided = std::any_of(std::begin(layout.decisions), std::end(layout.decisions),
                                   [](const Decision& d) { return d.phase != kUnused; });
  return layout.highWater != 0 || decided ? version : 0;
}

}  // namespace

MemoryStore::MemoryStore(const std::string& path, uint64_t bytes,
                         const std::function<int64_t()>& lastStored) {
  const std::string boot = bootStamp();
  // New, of another layout, or of an earlier boot: set up afresh, zeroed.
  const uint32_t blocks =
      static_cast<uint32_t>(std::clamp<uint64_t>(bytes / kBlockBytes, 16, 1u << 24));
  const uint32_t entries = std::max<uint32_t>(64, blocks / 2);
  osl::MappedFile::SetUp how;
  how.leastBytes = sizeof(Layout);
  uint32_t foreign = 0;
  how.usable = [&boot, &foreign](void* data, size_t mapped) {
    const Layout& layout = *static_cast<const Layout*>(data);
    // Kept as it is for the build it belongs to, and refused below.
    foreign = foreignInUse(layout, boot);
    return foreign != 0 || usable(layout, mapped, boot);
  };
  how.freshBytes = fileBytesFor(entries, blocks);
  how.fill = [&](void* data, size_t mapped) {
    Layout& layout = *static_cast<Layout*>(data);
    layout.entries = entries;
    layout.blocks = blocks;
    layout.fileBytes = mapped;
    std::strncpy(layout.boot, boot.c_str(), kBootBytes - 1);
    osl::initRobustMutex(&layout.lock);
    layout.nextSequence = lastStored() + 1;
    layout.clearLinks();  // every entry never used, every chain empty
    __atomic_store_n(&layout.magic, kMagic, __ATOMIC_RELEASE);
  };
  file_ = mapShared(path, how);
  if (foreign != 0)
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Cannot use " + path + ": it holds non-persistent messages in layout version " +
                        std::to_string(foreign) + ", and this build uses layout version " +
                        std::to_string(kLayoutVersion) +
                        " (end the processes of the other build, or remove the file and "
                        "its messages)");
  layout_ = static_cast<Layout*>(file_.data());
}

MemoryStore::~MemoryStore() = default;

int64_t MemoryStore::nextSequence() {
  return __atomic_fetch_add(&layout_->nextSequence, 1, __ATOMIC_SEQ_CST);
}

uint64_t MemoryStore::fileChanges(uint32_t slot) const {
  return __atomic_load_n(&layout_->fileChanges[slot % kFileSlots], __ATOMIC_SEQ_CST);
}

void MemoryStore::noteFileChange(uint32_t slot) {
  __atomic_add_fetch(&layout_->fileChanges[slot % kFileSlots], 1, __ATOMIC_SEQ_CST);
}

void MemoryStore::noteMoved(uint64_t bytes) {
  if (movedSinceDrop_.fetch_add(bytes) + bytes < kResidentBytes) return;
  movedSinceDrop_ = 0;
  // Once a burst has filled the store, every page it touched would stay
  // mapped for the process's life. The pages stay in the page cache and
  // the file keeps every message; only this mapping's hold on them goes,
  // and the next access maps a page again.
  madvise(file_.data(), file_.size(), MADV_DONTNEED);
}

namespace {

// The chain holds its entries in order, so a look past the cursor (or at
// it) may begin at the cursor's entry: only while that entry still holds
// the cursor's message, visible in this chain. Any process may have taken
// the message and reused the entry since; then the walk begins at the head.
uint32_t walkStart(MemoryStore::Layout& layout, const MemoryLook& look, const Chain& chain) {
  if (look.cursorEntry < 0 || !(look.after || look.exact)) return chain.head;
  const uint32_t at = static_cast<uint32_t>(look.cursorEntry);
  const Entry* e = layout.linked(at);
  if (!e || e->state != kVisible || &layout.chainOf(*e) != &chain || e->queueId != look.queueId ||
      e->sequence != look.cursor.sequence || e->priority != look.cursor.priority)
    return chain.head;
  return look.exact ? at : e->next;
}

}  // namespace

MemoryAccess::MemoryAccess(MemoryStore& store) : store_(store), layout_(*store.layout_) {
  if (lockRobustSoon(&layout_.lock, kSpinMicros)) layout_.rebuild();
}

MemoryAccess::~MemoryAccess() {
  pthread_mutex_unlock(&layout_.lock);
  if (moved_ > 0) store_.noteMoved(moved_);
}

int MemoryAccess::best(const MemoryLook& look) {
  for (int tries = 0; tries < 2; ++tries) {
    const std::optional<int> found = firstInChain(look);
    if (found) return *found;
    layout_.rebuild();  // a link led outside the chain
  }
  return -1;
}

// The queue's chain is in order: the first entry the look selects is the
// best. Nothing when a link leads outside the chain.
std::optional<int> MemoryAccess::firstInChain(const MemoryLook& look) {
  const Chain& chain = layout_.queueChains[static_cast<uint64_t>(look.queueId) % kQueueChains];
  uint32_t at = walkStart(layout_, look, chain);
  for (uint32_t steps = 0; at != kNone; ++steps) {
    Entry* e = layout_.linked(at);
    if (!e || steps == layout_.entries || e->state != kVisible || &layout_.chainOf(*e) != &chain)
      return std::nullopt;
    const uint32_t next = e->next;
    const uint32_t here = std::exchange(at, next);
    if (e->queueId != look.queueId) continue;
    if (e->expiresMillis != 0 && e->expiresMillis <= look.nowMillis) {
      remove(static_cast<int>(here));
      continue;
    }
    if (look.by == MemoryLook::By::MsgId && e->msgId != look.id) continue;
    if (look.by == MemoryLook::By::CorrelId && e->correlId != look.id) continue;
    if (look.by == MemoryLook::By::Both && (e->msgId != look.id || e->correlId != look.correlId))
      continue;
    const OrderKey key = keyOf(*e);
    if (look.exact && key.sequence != look.cursor.sequence) continue;
    if (look.after && !comesBefore(look.cursor, key)) continue;
    return static_cast<int>(here);
  }
  return -1;
}

OrderKey MemoryAccess::order(int at) const {
  const Entry& e = *layout_.entry(static_cast<uint32_t>(at));
  return {e.priority, e.sequence};
}

bool MemoryAccess::read(int at, std::span<uint8_t> into, MessageRecord& out,
                        std::string& why) const {
  const Entry& e = *layout_.entry(static_cast<uint32_t>(at));
  out = MessageRecord{};
  out.sequence = e.sequence;
  out.msgId = e.msgId;
  if (e.firstBlock >= layout_.blocks || e.blocks > layout_.blocks - e.firstBlock ||
      e.bytes > size_t{e.blocks} * kBlockBytes || e.backoutCount < 0) {
    why = "its entry in the memory of non-persistent messages does not hold valid values";
    return false;
  }
  moved_ += e.bytes;
  if (!unpackMessageInto({layout_.block(e.firstBlock), e.bytes}, into, out, why)) return false;
  if (out.msgId != e.msgId || out.correlId != e.correlId || out.priority != e.priority ||
      out.expiresMillis != e.expiresMillis) {
    why = "its entry does not match its stored form";
    return false;
  }
  out.sequence = e.sequence;
  out.backoutCount = e.backoutCount;
  return true;
}

int MemoryAccess::add(int64_t queueId, const MessageRecord& message, const UnitOwner* pending) {
  const std::vector<uint8_t> head = packMessageHead(message);
  const size_t packed = head.size() + message.data.size();
  if (packed > size_t{layout_.blocks} * kBlockBytes) return -1;
  const uint32_t need = static_cast<uint32_t>((packed + kBlockBytes - 1) / kBlockBytes);
  const uint32_t slot = layout_.nextFree();
  if (slot == kNone) return -1;
  // First fit from the start: the pages in use stay few and mapped, where
  // a search that moved on would fault in page after page of the file.
  uint32_t first = 0;
  uint32_t run = 0;
  for (uint32_t b = 0; b < layout_.blocks && run < need; ++b) {
    if (run == 0 && b % 64 == 0 && layout_.usedMap()[b / 64] == ~uint64_t{0}) {
      b += 63;  // a word of used blocks
      continue;
    }
    if (layout_.used(b)) {
      run = 0;
    } else {
      if (run == 0) first = b;
      ++run;
    }
  }
  if (run < need) return -1;
  layout_.takeFree(slot);
  layout_.mark(first, need, true);
  moved_ += packed;
  reached("memory-adding");
  uint8_t* to = layout_.block(first);
  std::memcpy(to, head.data(), head.size());
  // An empty message has no bytes to point at.
  if (!message.data.empty())
    std::memcpy(to + head.size(), message.data.data(), message.data.size());
  Entry& e = *layout_.entry(slot);
  e.priority = message.priority;
  e.backoutCount = message.backoutCount;
  e.bytes = static_cast<uint32_t>(packed);
  e.firstBlock = first;
  e.blocks = need;
  e.queueId = queueId;
  e.sequence = message.sequence;
  e.expiresMillis = message.expiresMillis;
  e.ownerPid = pending ? pending->pid : 0;
  e.ownerStart = pending ? pending->start : 0;
  e.ownerUnit = pending ? pending->unit : 0;
  e.msgId = message.msgId;
  e.correlId = message.correlId;
  __atomic_store_n(&e.state, pending ? kPending : kVisible, __ATOMIC_RELEASE);
  if (!layout_.link(slot)) layout_.rebuild();  // which links it too
  layout_.highWater = std::max(layout_.highWater, slot + 1);
  return static_cast<int>(slot);
}

void MemoryAccess::remove(int at) {
  const uint32_t slot = static_cast<uint32_t>(at);
  Entry& e = *layout_.entry(slot);
  layout_.unlink(slot);
  layout_.pushFree(slot);
  if (layout_.holdsBlocks(e)) layout_.mark(e.firstBlock, e.blocks, false);
  while (layout_.highWater > 0 && layout_.entry(layout_.highWater - 1)->state == kFree)
    --layout_.highWater;
}

void MemoryAccess::hold(int at, const UnitOwner& owner) {
  const uint32_t slot = static_cast<uint32_t>(at);
  Entry& e = *layout_.entry(slot);
  layout_.unlink(slot);
  e.ownerPid = owner.pid;
  e.ownerStart = owner.start;
  e.ownerUnit = owner.unit;
  reached("memory-holding");
  e.state = kHeld;
  if (!layout_.link(slot)) layout_.rebuild();
}

std::vector<int64_t> MemoryAccess::endUnit(const UnitOwner& owner, bool forward, bool keepHeld,
                                           int* changed) {
  std::vector<int64_t> shown;
  for (int tries = 0; tries < 2; ++tries) {
    if (endInChain(owner, forward, keepHeld, changed, shown)) break;
    layout_.rebuild();  // a link led outside the chain; what was ended stays ended
  }
  return shown;
}

// The unit's entries in its chain; false when a link leads outside it.
bool MemoryAccess::endInChain(const UnitOwner& owner, bool forward, bool keepHeld, int* changed,
                              std::vector<int64_t>& shown) {
  const Chain& chain = layout_.unitChains[unitChainOf(owner.pid, owner.start, owner.unit)];
  uint32_t at = chain.head;
  for (uint32_t steps = 0; at != kNone; ++steps) {
    Entry* e = layout_.linked(at);
    if (!e || steps == layout_.entries || (e->state != kHeld && e->state != kPending) ||
        &layout_.chainOf(*e) != &chain)
      return false;
    const uint32_t here = std::exchange(at, e->next);
    if (!owns(*e, owner) || (e->state == kHeld && keepHeld)) continue;
    const bool show = forward == (e->state == kPending);
    if (changed) ++*changed;
    if (!show) {
      remove(static_cast<int>(here));
      continue;
    }
    layout_.unlink(here);
    if (e->state == kHeld) ++e->backoutCount;
    // Visible before the owner goes: a death between leaves a visible
    // message, never a held one that no unit owns.
    e->state = kVisible;
    e->ownerPid = e->ownerStart = e->ownerUnit = 0;
    if (!layout_.link(here)) return false;  // rebuilt by the caller, this one with the rest
    shown.push_back(e->queueId);
  }
  return true;
}

int MemoryAccess::decide(const UnitOwner& owner, uint64_t token, bool committed) {
  for (uint32_t at = 0; at < kDecisions; ++at) {
    Decision& d = layout_.decisions[at];
    if (d.phase != kUnused) continue;
    d.pid = owner.pid;
    d.start = owner.start;
    d.unit = owner.unit;
    d.token = token;
    d.phase = committed ? kCommitted : kPrepared;
    return static_cast<int>(at);
  }
  return -1;
}

void MemoryAccess::forget(int decision) { layout_.decisions[decision].phase = kUnused; }

std::vector<ProcessIdentity> MemoryAccess::owners() const {
  std::vector<ProcessIdentity> found;
  const auto note = [&found](int64_t pid, int64_t start) {
    const bool known = std::any_of(found.begin(), found.end(), [&](const ProcessIdentity& o) {
      return o.pid == pid && o.start == start;
    });
    if (!known) found.push_back({pid, start});
  };
  for (uint32_t at = 0; at < layout_.highWater; ++at) {
    const Entry& e = *layout_.entry(at);
    if (e.state == kHeld || e.state == kPending) note(e.ownerPid, e.ownerStart);
  }
  for (const Decision& d : layout_.decisions)
    if (d.phase != kUnused) note(d.pid, d.start);
  return found;
}

std::vector<MemoryAccess::Prepared> MemoryAccess::prepared(const ProcessIdentity& dead) const {
  std::vector<Prepared> found;
  for (const Decision& d : layout_.decisions)
    if (d.phase == kPrepared && ownedBy(d.pid, d.start, dead))
      found.push_back({{d.pid, d.start, d.unit}, d.token});
  return found;
}

std::vector<int64_t> MemoryAccess::endUnitsOf(
    const ProcessIdentity& dead, const std::function<bool(const Prepared&)>& wentThrough,
    int& ended) {
  std::vector<int64_t> shown;
  const auto add = [&shown](const std::vector<int64_t>& more) {
    shown.insert(shown.end(), more.begin(), more.end());
  };
  for (uint32_t at = 0; at < kDecisions; ++at) {
    const Decision& d = layout_.decisions[at];
    if (d.phase == kUnused || !ownedBy(d.pid, d.start, dead)) continue;
    const Prepared unit{{d.pid, d.start, d.unit}, d.token};
    add(endUnit(unit.owner, d.phase == kCommitted || wentThrough(unit), false, &ended));
    forget(static_cast<int>(at));
  }
  for (uint32_t at = 0; at < layout_.highWater; ++at) {
    const Entry& e = *layout_.entry(at);
    if ((e.state != kHeld && e.state != kPending) || !ownedBy(e.ownerPid, e.ownerStart, dead))
      continue;
    add(endUnit({e.ownerPid, e.ownerStart, e.ownerUnit}, false, false, &ended));
  }
  return shown;
}

void MemoryAccess::removeQueue(int64_t queueId) {
  for (uint32_t at = 0; at < layout_.highWater; ++at)
    if (layout_.entry(at)->state != kFree && layout_.entry(at)->queueId == queueId)
      remove(static_cast<int>(at));
}

}  // namespace mqs
