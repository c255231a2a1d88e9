#include "core/handle_table.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/block_slots.h"

namespace pyl {
namespace {

constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kMaxSlots = (1u << kSlotBits) - 1;  // slot numbers 1 .. kMaxSlots
constexpr uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSlots = 1u << kChunkBits;
constexpr uint32_t kChunks = (kMaxSlots >> kChunkBits) + 1;

// Look-ups take no lock: they read a slot's fields and count themselves in
// `readers` while they read the block's first word, and a retire waits for
// that count to drop, so a block is never read after its handle is retired.
// Slots live in chunks that never move, so a slot read races no growth.
struct Slot {
  std::atomic<void*> block{nullptr};
  std::atomic<uint32_t> signature{0};
  std::atomic<uint32_t> generation{1};
  std::atomic<uint32_t> readers{0};
};

struct Decoded {
  uint32_t slot;
  uint32_t generation;
};

constexpr Decoded decode(uint32_t handle) {
  const uint32_t raw = handle ^ PYL_HANDLE_MASK;
  return {raw & kMaxSlots, raw >> kSlotBits};
}

// Counts a reader on a slot for as long as it lives.
class ReaderMark {
 public:
  explicit ReaderMark(Slot& slot) : slot_(slot) { slot_.readers.fetch_add(1); }
  ~ReaderMark() { slot_.readers.fetch_sub(1, std::memory_order_release); }
  ReaderMark(const ReaderMark&) = delete;
  ReaderMark& operator=(const ReaderMark&) = delete;

 private:
  Slot& slot_;
};

class HandleTable {
 public:
  uint32_t create(void* block, uint32_t signature) {
    std::lock_guard lock(writers_);
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (used_ >= kMaxSlots) return 0;
      slot = used_ + 1;
      if (!chunks_[slot >> kChunkBits].load(std::memory_order_relaxed))
        chunks_[slot >> kChunkBits].store(new Slot[kChunkSlots], std::memory_order_release);
      used_ = slot;
      published_.store(slot, std::memory_order_release);
    }
    Slot& s = at(slot);
    uint32_t generation = s.generation.load(std::memory_order_relaxed);
    // The encoded value 0 means "no handle" and is never handed out.
    if (encode(slot, generation) == 0) {
      generation = nextGeneration(generation);
      s.generation.store(generation);
    }
    s.signature.store(signature);
    s.block.store(block);
    byBlock_.set(block, slot);
    return encode(slot, generation);
  }

  void* lookup(uint32_t handle, uint32_t signature) {
    uint32_t kind = 0;
    void* block = lookupKind(handle, kind);
    return kind == signature ? block : nullptr;
  }

  // The block of a live handle whose first word still holds the handle's
  // kind, and that kind; null (kind 0) otherwise.
  void* lookupKind(uint32_t handle, uint32_t& kind) {
    kind = 0;
    Slot* s = find(handle);
    if (!s) return nullptr;
    ReaderMark mark(*s);
    // Read after the mark: a retire that has not yet seen the mark has not
    // yet changed the generation either, and then waits for the mark.
    if (s->generation.load() != decode(handle).generation) return nullptr;
    void* block = s->block.load();
    const uint32_t signature = s->signature.load();
    if (!block) return nullptr;
    uint32_t first;
    std::memcpy(&first, block, sizeof first);
    if (first != signature) return nullptr;
    kind = signature;
    return block;
  }

  // The generation word of the slot a handle names, when the handle is live.
  const std::atomic<uint32_t>* generationOf(uint32_t handle) {
    Slot* s = find(handle);
    if (!s || s->generation.load() != decode(handle).generation) return nullptr;
    return &s->generation;
  }

  uint32_t kind(uint32_t handle) {
    Slot* s = find(handle);
    if (!s) return 0;
    const uint32_t generation = decode(handle).generation;
    if (s->generation.load() != generation) return 0;
    const uint32_t signature = s->signature.load();
    const bool live = s->block.load() != nullptr;
    // The slot was not retired (and perhaps reused) meanwhile.
    return live && s->generation.load() == generation ? signature : 0;
  }

  uint32_t handleOf(const void* block) {
    std::lock_guard lock(writers_);
    const uint32_t slot = byBlock_.find(block);
    return slot == 0 ? 0 : encode(slot, at(slot).generation.load());
  }

  void retire(const void* block) {
    std::lock_guard lock(writers_);
    const uint32_t slot = byBlock_.find(block);
    if (slot == 0) return;
    Slot& s = at(slot);
    s.generation.store(nextGeneration(s.generation.load()));
    s.block.store(nullptr);
    s.signature.store(0);
    // A look-up that counted itself before the new generation may still be
    // reading the block's first word.
    while (s.readers.load() != 0) std::this_thread::yield();
    free_.push_back(slot);
    byBlock_.erase(block);
  }

 private:
  static uint32_t encode(uint32_t slot, uint32_t generation) {
    return ((generation << kSlotBits) | slot) ^ PYL_HANDLE_MASK;
  }
  static uint32_t nextGeneration(uint32_t generation) {
    uint32_t next = (generation + 1) & kGenerationMask;
    return next == 0 ? 1 : next;
  }

  Slot& at(uint32_t slot) {
    return chunks_[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSlots - 1)];
  }

  // The slot a handle names, when that slot was ever handed out.
  Slot* find(uint32_t handle) {
    if (handle == 0) return nullptr;
    const uint32_t slot = decode(handle).slot;
    if (slot == 0 || slot > published_.load(std::memory_order_acquire)) return nullptr;
    return &at(slot);
  }

  std::array<std::atomic<Slot*>, kChunks> chunks_{};
  std::atomic<uint32_t> published_{0};  // highest slot handed out
  // The rest is the writers' and guarded by their mutex.
  std::mutex writers_;
  uint32_t used_ = 0;
  std::vector<uint32_t> free_;
  BlockSlots byBlock_;
};

// Lives as long as the process: handles may be checked while it ends.
HandleTable& table() {
  static HandleTable* created = new HandleTable;
  return *created;
}

}  // namespace

namespace handle_detail {
PYL_STATIC_TLS __thread Pin pins[kPins];

void* tableLookup(uint32_t handle, uint32_t signature) { return table().lookup(handle, signature); }
void* tableLookupKind(uint32_t handle, uint32_t& kind) { return table().lookupKind(handle, kind); }
}  // namespace handle_detail

namespace handle_detail {
bool makePin(uint32_t handle, void* block, uint32_t signature, Pin& pin) {
  const std::atomic<uint32_t>* generation = table().generationOf(handle);
  if (!generation || !block) return false;
  const uint32_t expected = generation->load(std::memory_order_acquire);
  // The block is what a look-up of the handle under that signature has just
  // given: its first word is all that is checked again.
  uint32_t first;
  std::memcpy(&first, block, sizeof first);
  if (first != signature) return false;
  pin = {handle, signature, block, generation, expected};
  return true;
}
}  // namespace handle_detail

HandlePin::HandlePin(uint32_t handle, void* block, uint32_t signature) {
  using handle_detail::pins;
  const int index = pins[0].handle == 0 ? 0 : 1;
  const handle_detail::Pin saved = pins[index];
  if (!handle_detail::makePin(handle, block, signature, pins[index])) return;
  index_ = index;
  saved_ = saved;
}

HandlePin::~HandlePin() {
  if (index_ < 0) return;
  handle_detail::pins[index_] = saved_;
}

uint32_t handleCreate(void* block, uint32_t signature) { return table().create(block, signature); }
uint32_t handleKind(uint32_t handle) { return table().kind(handle); }
uint32_t handleOf(const void* block) { return table().handleOf(block); }
void handleRetireBlock(const void* block) { table().retire(block); }

}  // namespace pyl
