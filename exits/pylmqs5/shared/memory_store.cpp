#include "shared/memory_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "oslayer/robust_mutex.h"
#include "shared/crash_point.h"
#include "shared/message_blob.h"
#include "shared/shared_memory.h"

namespace mqs {
namespace {

constexpr uint32_t kMagic = 0x4D454D31;  // "MEM1": set up and usable
constexpr uint32_t kBlockBytes = 512;
constexpr uint32_t kDecisions = 256;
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

}  // namespace

// The file: this header, the entries, the map of used blocks, the blocks.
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
  // After a holder died mid-change: the map of used blocks and the high
  // water mark from the entries, which are the truth.
  void rebuild() {
    std::memset(usedMap(), 0, size_t{mapWords()} * 8);
    highWater = 0;
    for (uint32_t at = 0; at < entries; ++at) {
      Entry& e = *entry(at);
      if (e.state == kFree) continue;
      if (e.firstBlock >= blocks || e.blocks > blocks - e.firstBlock) {
        e.state = kFree;  // cannot be read; its blocks are not trusted
        continue;
      }
      mark(e.firstBlock, e.blocks, true);
      highWater = at + 1;
    }
  }
};

namespace {

size_t fileBytesFor(uint32_t entries, uint32_t blocks) {
  const size_t bytes = sizeof(MemoryStore::Layout) + size_t{entries} * sizeof(Entry) +
                       size_t{(blocks + 63) / 64} * 8 + size_t{blocks} * kBlockBytes;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

bool usable(const MemoryStore::Layout& layout, size_t fileBytes, const std::string& boot) {
  return layout.magic == kMagic && layout.fileBytes == fileBytes &&
         fileBytesFor(layout.entries, layout.blocks) == fileBytes &&
         std::strncmp(layout.boot, boot.c_str(), kBootBytes) == 0;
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
  how.usable = [&boot](void* data, size_t mapped) {
    return usable(*static_cast<const Layout*>(data), mapped, boot);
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
    __atomic_store_n(&layout.magic, kMagic, __ATOMIC_RELEASE);
  };
  file_ = mapShared(path, how);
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

MemoryAccess::MemoryAccess(MemoryStore& store) : store_(store), layout_(*store.layout_) {
  if (lockRobustSoon(&layout_.lock, kSpinMicros)) layout_.rebuild();
}

MemoryAccess::~MemoryAccess() {
  pthread_mutex_unlock(&layout_.lock);
  if (moved_ > 0) store_.noteMoved(moved_);
}

int MemoryAccess::best(const MemoryLook& look) {
  int found = -1;
  OrderKey first;
  for (uint32_t at = 0; at < layout_.highWater; ++at) {
    const Entry& e = *layout_.entry(at);
    if (e.state != kVisible || e.queueId != look.queueId) continue;
    if (e.expiresMillis != 0 && e.expiresMillis <= look.nowMillis) {
      remove(static_cast<int>(at));
      continue;
    }
    if (look.by == MemoryLook::By::MsgId && e.msgId != look.id) continue;
    if (look.by == MemoryLook::By::CorrelId && e.correlId != look.id) continue;
    if (look.by == MemoryLook::By::Both && (e.msgId != look.id || e.correlId != look.correlId))
      continue;
    const OrderKey key{e.priority, e.sequence};
    if (look.exact && key.sequence != look.cursor.sequence) continue;
    if (look.after && !comesBefore(look.cursor, key)) continue;
    if (found < 0 || comesBefore(key, first)) {
      found = static_cast<int>(at);
      first = key;
    }
  }
  return found;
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
  uint32_t slot = 0;
  while (slot < layout_.entries && layout_.entry(slot)->state != kFree) ++slot;
  if (slot == layout_.entries) return -1;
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
  layout_.highWater = std::max(layout_.highWater, slot + 1);
  return static_cast<int>(slot);
}

void MemoryAccess::remove(int at) {
  Entry& e = *layout_.entry(static_cast<uint32_t>(at));
  e.state = kFree;
  if (e.firstBlock < layout_.blocks && e.blocks <= layout_.blocks - e.firstBlock)
    layout_.mark(e.firstBlock, e.blocks, false);
  while (layout_.highWater > 0 && layout_.entry(layout_.highWater - 1)->state == kFree)
    --layout_.highWater;
}

void MemoryAccess::hold(int at, const UnitOwner& owner) {
  Entry& e = *layout_.entry(static_cast<uint32_t>(at));
  e.ownerPid = owner.pid;
  e.ownerStart = owner.start;
  e.ownerUnit = owner.unit;
  e.state = kHeld;
}

std::vector<int64_t> MemoryAccess::endUnit(const UnitOwner& owner, bool forward, bool keepHeld,
                                           int* changed) {
  std::vector<int64_t> shown;
  for (uint32_t at = 0; at < layout_.highWater; ++at) {
    Entry& e = *layout_.entry(at);
    if ((e.state != kHeld && e.state != kPending) || !owns(e, owner)) continue;
    if (e.state == kHeld && keepHeld) continue;
    const bool show = forward == (e.state == kPending);
    if (changed) ++*changed;
    if (!show) {
      remove(static_cast<int>(at));
      continue;
    }
    if (e.state == kHeld) ++e.backoutCount;
    e.ownerPid = e.ownerStart = e.ownerUnit = 0;
    e.state = kVisible;
    shown.push_back(e.queueId);
  }
  return shown;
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
