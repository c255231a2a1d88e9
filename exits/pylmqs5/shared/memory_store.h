// Non-persistent messages kept off the database file, in memory that every
// process of the queue manager maps ("<qmgr>.mem"): a put or get of one
// writes no transaction and waits for no lock of the file. The memory
// outlives a process that dies, not a machine stop: it carries the boot it
// was set up in, and memory of an earlier boot is set up afresh, never read.
//
// Each message is an entry (its order key, identifiers, queue, state and
// owner) and its packed form (message_blob.h, with its checksum) in blocks
// of an arena; a message that finds no room goes to the file instead. The
// entries and the arena are changed under one robust process-shared lock;
// a holder that dies leaves the arena's map to be rebuilt from the entries.
//
// Units of work: a get of a unit holds its entry for the unit; the unit's
// puts wait in the process until commit, which adds them as pending
// entries and then makes them visible. A unit's decision (committed, or
// prepared: decided by a token the database transaction of the same unit
// writes) lets a survivor end a dead owner's unit the way it went: forward
// when decided, else back (held messages return with their backout count
// raised, pending puts go).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "message_record.h"
#include "oslayer/mapped_file.h"
#include "shared/process_identity.h"

namespace mqs {

// Priority first, then arrival; the arrival numbers are shared with the
// file, so both stores keep one order per queue.
struct OrderKey {
  int32_t priority = 0;
  int64_t sequence = 0;
};
inline bool comesBefore(const OrderKey& a, const OrderKey& b) {
  return a.priority > b.priority || (a.priority == b.priority && a.sequence < b.sequence);
}

struct UnitOwner {
  int64_t pid = 0;
  int64_t start = 0;
  int64_t unit = 0;
};

// What a get looks for in one queue.
struct MemoryLook {
  int64_t queueId = 0;
  int64_t nowMillis = 0;
  enum class By { Any, MsgId, CorrelId, Both } by = By::Any;
  MessageId id{};
  MessageId correlId{};  // By::Both: `id` is the message identifier
  bool after = false;    // only messages after `cursor` (browse next)
  bool exact = false;    // only message `cursor.sequence` (browse same)
  OrderKey cursor;
  // The entry that held the cursor's message, or -1: with `after` or
  // `exact` the walk begins there when it still does, not at the chain's
  // head.
  int32_t cursorEntry = -1;
};

class MemoryStore {
 public:
  // Maps `path`, set up afresh with room for `bytes` of messages when it is
  // new, of another layout or of an earlier boot; then `lastStored` gives
  // the highest arrival number the file holds, which the shared count
  // starts after.
  MemoryStore(const std::string& path, uint64_t bytes, const std::function<int64_t()>& lastStored);
  ~MemoryStore();
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;

  // The next arrival number, for either store.
  int64_t nextSequence();

  // How often messages became visible in the file on the queues of a slot
  // (of kFileSlots), counted after each such commit: a get that found the
  // file's share of a queue empty after reading a count may leave the file
  // out while the count stays.
  static constexpr uint32_t kFileSlots = 256;
  uint64_t fileChanges(uint32_t slot) const;
  void noteFileChange(uint32_t slot);

  // The bytes of messages this process may move through the store before
  // it lets go of the store's pages it has mapped.
  static constexpr uint64_t kResidentBytes = uint64_t{1} << 20;

  struct Layout;

 private:
  friend class MemoryAccess;
  // Counts a message's bytes moved; past kResidentBytes the pages go.
  void noteMoved(uint64_t bytes);
  osl::MappedFile file_;
  Layout* layout_ = nullptr;
  std::atomic<uint64_t> movedSinceDrop_{0};
};

// The store with its lock held while this lives.
class MemoryAccess {
 public:
  explicit MemoryAccess(MemoryStore& store);
  ~MemoryAccess();
  MemoryAccess(const MemoryAccess&) = delete;
  MemoryAccess& operator=(const MemoryAccess&) = delete;

  // The first visible message the look selects, or -1; expired messages
  // met on the way are removed. Looks only at the queue's visible entries.
  int best(const MemoryLook& look);
  OrderKey order(int at) const;
  // The message, unpacked and checked, its data copied into `into` when it
  // fits (as unpackMessageInto); false with `why` when it is damaged.
  bool read(int at, std::span<uint8_t> into, MessageRecord& out, std::string& why) const;

  // Adds the message, visible, or pending for `owner`; -1 when there is no
  // room.
  int add(int64_t queueId, const MessageRecord& message, const UnitOwner* pending);
  void remove(int at);
  void hold(int at, const UnitOwner& owner);

  // Ends the owner's unit: forward (held messages go, pending ones become
  // visible) or back (held ones return with one more backout, pending
  // ones go; with `keepHeld` the held ones stay held). The queues of the
  // messages made visible, once per message; `changed` counts the
  // messages changed.
  std::vector<int64_t> endUnit(const UnitOwner& owner, bool forward, bool keepHeld = false,
                               int* changed = nullptr);
  // Records how the owner's unit ends; -1 when every record is in use.
  int decide(const UnitOwner& owner, uint64_t token, bool committed);
  void forget(int decision);

  // Processes that own entries or decisions, each once.
  std::vector<ProcessIdentity> owners() const;
  struct Prepared {
    UnitOwner owner;
    uint64_t token;
  };
  // The dead process's units that were prepared and not yet ended.
  std::vector<Prepared> prepared(const ProcessIdentity& dead) const;
  // Ends every unit of the dead process: committed ones forward, prepared
  // ones as `wentThrough` says, the rest back. The queues of the messages
  // made visible; `ended` counts the messages changed.
  std::vector<int64_t> endUnitsOf(const ProcessIdentity& dead,
                                  const std::function<bool(const Prepared&)>& wentThrough,
                                  int& ended);
  // Removes every message of the queue.
  void removeQueue(int64_t queueId);

 private:
  std::optional<int> firstInChain(const MemoryLook& look);
  bool endInChain(const UnitOwner& owner, bool forward, bool keepHeld, int* changed,
                  std::vector<int64_t>& shown);
  MemoryStore& store_;
  MemoryStore::Layout& layout_;
  mutable uint64_t moved_ = 0;  // message bytes written or read under the lock
};

}  // namespace mqs
