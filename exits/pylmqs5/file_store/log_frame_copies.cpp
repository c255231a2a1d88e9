/*
 * Keeps pages of a database's write-ahead log in process memory, so that a committed frame can be
 * read again without a call to the file. The handles of one database file share a counted set,
 * found by device and inode; a registry mutex guards the map and the counts, and each set's own
 * mutex guards its slots. Pages from reads are usable at once, those from a commit's writes only
 * after that commit is settled. A lookup uses a copy only when the shared WAL-index header shows
 * its frame as committed under the same salts, so nothing is served while no handle has the region
 * mapped.
 */
#include "file_store/log_frame_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace mqs {

namespace {

constexpr sqlite3_int64 kLogHeader = 32;
constexpr sqlite3_int64 kFrameHeader = 24;
// The room for copies of one file in one process.
constexpr size_t kCopyBytes = size_t{2} << 20;
constexpr size_t kFewestSlots = 16;
// The WAL-index header's version, and where its first copy keeps what is
// read here (native byte order; the salts as the log's header has them).
constexpr uint32_t kIndexVersion = 3007000;
constexpr size_t kIsInitAt = 12;
constexpr size_t kPageSizeAt = 14;
constexpr size_t kLastFrameAt = 16;
constexpr size_t kSaltsAt = 32;

std::atomic<uint64_t> served{0};

// Never destroyed: connections closed by other statics at exit still
// let their sets go here.
std::mutex& registryMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// By the database file's device and inode: a file put in the place of
// another under the same name has a set of its own.
using FileKey = std::pair<dev_t, ino_t>;

std::map<FileKey, LogFrameCopies*>& registry() {
  static auto* sets = new std::map<FileKey, LogFrameCopies*>;
  return *sets;
}

// Other processes write this region without taking mutex_, hence an atomic load for each field.
template <typename T>
T loadAt(const volatile unsigned char* base, size_t at) {
  return __atomic_load_n(reinterpret_cast<const volatile T*>(base + at), __ATOMIC_ACQUIRE);
}

// The number (from 1) of the frame whose page `amount` bytes at `offset`
// are, for pages of `pageBytes`; 0 for any other part of the log.
uint32_t frameOfPage(sqlite3_int64 offset, int amount, int pageBytes) {
  // With 4096-byte pages a frame takes 4120 bytes: offset 56 gives frame 1, offset 4176 gives
  // frame 2, and offset 32, where a frame header starts, gives 0.
  const sqlite3_int64 frameBytes = kFrameHeader + pageBytes;
  const sqlite3_int64 from = offset - kLogHeader - kFrameHeader;
  if (amount != pageBytes || from < 0 || from % frameBytes != 0) return 0;
  const sqlite3_int64 frame = from / frameBytes + 1;
  return frame <= UINT32_MAX ? static_cast<uint32_t>(frame) : 0;
}

}  // namespace

struct LogFrameCopies::Header {
  uint32_t lastFrame = 0;
  int pageBytes = 0;
  unsigned char salts[8] = {};
};

// A log's name loses its "-wal", so that both handles stat the database file and meet in one set.
// Null when the suffix or the file is missing; the handle then works without copies. The count
// rises under the registry mutex, so release cannot delete the set between its lookup and its use.
LogFrameCopies* LogFrameCopies::of(const std::string& name, bool isLog) {
  std::string path = name;
  constexpr std::string_view kLog = "-wal";
  if (isLog) {
    if (path.size() <= kLog.size() || path.compare(path.size() - kLog.size(), kLog.size(), kLog))
      return nullptr;
    path.resize(path.size() - kLog.size());
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return nullptr;
  const FileKey key{info.st_dev, info.st_ino};
  std::lock_guard lock(registryMutex());
  LogFrameCopies*& copies = registry()[key];
  if (copies == nullptr) copies = new LogFrameCopies(key.first, key.second);
  ++copies->users_;
  return copies;
}

void LogFrameCopies::release(LogFrameCopies* copies) {
  if (copies == nullptr) return;
  std::lock_guard lock(registryMutex());
  if (--copies->users_ > 0) return;
  // The entry goes under the same lock as the count, so a later call of of() cannot find a deleted
  // set.
  registry().erase(FileKey{copies->device_, copies->inode_});
  delete copies;
}

uint64_t LogFrameCopies::copiesServed() { return served.load(std::memory_order_relaxed); }

void LogFrameCopies::shmMapped(const volatile void* firstRegion) {
  std::lock_guard lock(mutex_);
  // Every connection of the process shares the one mapping of the region.
  shm_ = static_cast<const volatile unsigned char*>(firstRegion);
  ++mappings_;
}

void LogFrameCopies::shmUnmapped() {
  std::lock_guard lock(mutex_);
  // Callers report this before they unmap. Lookups read through shm_ under mutex_, so once the
  // last mapping is counted off none can touch the region.
  if (mappings_ > 0 && --mappings_ == 0) shm_ = nullptr;
}

bool LogFrameCopies::header(Header& into) const {
  if (shm_ == nullptr || loadAt<uint32_t>(shm_, 0) != kIndexVersion ||
      loadAt<uint8_t>(shm_, kIsInitAt) != 1)
    return false;
  const uint16_t pageSize = loadAt<uint16_t>(shm_, kPageSizeAt);
  // The 16-bit field cannot hold 65536, which is stored as 1.
  into.pageBytes = pageSize == 1 ? 65536 : pageSize;
  into.lastFrame = loadAt<uint32_t>(shm_, kLastFrameAt);
  const uint32_t salts[2] = {loadAt<uint32_t>(shm_, kSaltsAt),
                             loadAt<uint32_t>(shm_, kSaltsAt + 4)};
  std::memcpy(into.salts, salts, sizeof into.salts);
  return into.pageBytes >= 512;
}

LogFrameCopies::Slot* LogFrameCopies::slotFor(uint32_t frame, int pageBytes) {
  // A new page size drops every copy, and the pending list with them, since its frames are no
  // longer in the slots. Pages of 4096 bytes give 512 slots, so frames 1 and 513 share slot 1 and
  // the later one stored replaces the other.
  if (pageBytes != pageBytes_) {
    pageBytes_ = pageBytes;
    slots_.clear();
    slots_.resize(std::max(kFewestSlots, kCopyBytes / static_cast<size_t>(pageBytes)));
    pending_.clear();
  }
  return &slots_[frame % slots_.size()];
}

void LogFrameCopies::store(Slot& slot, uint32_t frame, const unsigned char* salts,
                           const void* page) {
  if (!slot.page) slot.page = std::make_unique<unsigned char[]>(static_cast<size_t>(pageBytes_));
  std::memcpy(slot.page.get(), page, static_cast<size_t>(pageBytes_));
  std::memcpy(slot.salts, salts, sizeof slot.salts);
  slot.frame = frame;
  slot.used = true;
  slot.pending = false;
  slot.owner = nullptr;
}

bool LogFrameCopies::copyOf(sqlite3_int64 offset, int amount, void* into) {
  std::lock_guard lock(mutex_);
  Header now;
  if (slots_.empty() || amount != pageBytes_ || !header(now)) return false;
  const uint32_t frame = frameOfPage(offset, amount, now.pageBytes);
  if (frame == 0 || frame > now.lastFrame) return false;  // not committed: the writer's own
  const Slot& slot = slots_[frame % slots_.size()];
  // The salts change when the log starts over, so a copy of frame 5 from the round before fails
  // here although its number fits.
  if (!slot.used || slot.pending || slot.frame != frame ||
      std::memcmp(slot.salts, now.salts, sizeof now.salts) != 0)
    return false;
  std::memcpy(into, slot.page.get(), static_cast<size_t>(amount));
  served.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void LogFrameCopies::keepRead(sqlite3_int64 offset, int amount, const void* page) {
  std::lock_guard lock(mutex_);
  Header now;
  if (!header(now)) return;
  const uint32_t frame = frameOfPage(offset, amount, now.pageBytes);
  // Frames past the last committed one may still be rewritten or rolled back, so their pages are
  // not kept.
  if (frame == 0 || frame > now.lastFrame) return;
  store(*slotFor(frame, amount), frame, now.salts, page);
}

void LogFrameCopies::holdWritten(const void* owner, const unsigned char* frames, int bytes,
                                 sqlite3_int64 offset, int pageBytes) {
  const sqlite3_int64 frameBytes = kFrameHeader + pageBytes;
  std::lock_guard lock(mutex_);
  // Bytes that are not whole frames on a frame boundary cannot be matched to slots, so all copies
  // go.
  if (pageBytes < 512 || offset < kLogHeader || (offset - kLogHeader) % frameBytes != 0 ||
      bytes % frameBytes != 0) {
    pending_.clear();
    for (Slot& slot : slots_) slot.used = false;
    return;
  }
  for (sqlite3_int64 at = 0; at < bytes; at += frameBytes) {
    const sqlite3_int64 number = (offset + at - kLogHeader) / frameBytes + 1;
    if (number > UINT32_MAX) break;
    const auto frame = static_cast<uint32_t>(number);
    Slot& slot = *slotFor(frame, pageBytes);
    // The salts are bytes 8 to 15 of the frame's header. store() clears the pending mark, so it is
    // set afterwards.
    store(slot, frame, frames + at + 8, frames + at + kFrameHeader);
    slot.pending = true;
    slot.owner = owner;
    pending_.push_back(frame);
  }
}

void LogFrameCopies::settle(const void* owner, bool committed) {
  std::lock_guard lock(mutex_);
  for (uint32_t frame : pending_) {
    Slot& slot = slots_[frame % slots_.size()];
    // A commit with more frames than slots replaces its own earlier copies; their numbers are
    // still listed but no longer match the slot.
    if (!slot.used || !slot.pending || slot.owner != owner || slot.frame != frame) continue;
    slot.pending = false;
    slot.owner = nullptr;
    slot.used = committed;
  }
  // One writer at a time holds frames: what is left is no one's.
  pending_.clear();
}

void LogFrameCopies::forget(sqlite3_int64 offset, sqlite3_int64 bytes) {
  std::lock_guard lock(mutex_);
  if (slots_.empty() || bytes <= 0 || offset + bytes <= kLogHeader) return;
  const sqlite3_int64 frameBytes = kFrameHeader + pageBytes_;
  // A write that touches any part of a frame drops its copy: with 4096-byte pages, 24 bytes at
  // offset 4152 give first and last 2.
  const sqlite3_int64 first = std::max<sqlite3_int64>(offset - kLogHeader, 0) / frameBytes + 1;
  const sqlite3_int64 last = (offset + bytes - 1 - kLogHeader) / frameBytes + 1;
  if (last - first >= static_cast<sqlite3_int64>(slots_.size())) {
    for (Slot& slot : slots_) slot.used = false;
    return;
  }
  for (sqlite3_int64 frame = first; frame <= last; ++frame) {
    Slot& slot = slots_[static_cast<size_t>(frame) % slots_.size()];
    // The slot may hold another frame with the same remainder, which this write did not touch.
    if (slot.frame == static_cast<uint32_t>(frame)) slot.used = false;
  }
}

void LogFrameCopies::forgetAll() {
  std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) slot.used = false;
  pending_.clear();
}

}  // namespace mqs
