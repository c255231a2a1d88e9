// Headers a receive walk has already read, keyed by their text.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"

namespace pyl {

// One receive reads each service trailer header several times (the
// persistent pass, each exit's search, the closing pass). Keyed by the
// header's 24 characters alone, an entry cannot go stale: a header
// rewritten or localised in place no longer matches and is read afresh.
// Only headers that read well are kept; a bad one always takes the path
// that reports it. A header is looked for in one slot only, chosen by
// where it lies, so that a walk over the same block finds each of its
// headers with one comparison; two headers that share a slot take turns.
// A header localised from the wire code keeps the text it came in, so the
// same text arriving there again is localised with three stores.
class ServiceHeaderMemo {
 public:
  static constexpr size_t kEntries = 16;

  // The 24 characters as three words, compared without a call.
  struct Text {
    uint64_t words[3];
    static Text of(const char* tail) {
      Text text;
      std::memcpy(text.words, tail, sizeof text.words);
      return text;
    }
    bool matches(const char* tail) const {
      const Text other = of(tail);
      return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) |
              (words[2] ^ other.words[2])) == 0;
    }
  };

  // The header the 24 characters at tail were read as, when known.
  bool recall(const char* tail, ServiceTrailerHeader& header) const {
    const Entry& entry = entries_[slotOf(tail)];
    if (!entry.used || !entry.text.matches(tail)) return false;
    header = entry.header;
    return true;
  }

  // Keeps a header that read well, in place of the one in its slot.
  void remember(const char* tail, const ServiceTrailerHeader& header) {
    Entry& entry = entries_[slotOf(tail)];
    entry.text = Text::of(tail);
    entry.header = header;
    entry.used = true;
    entry.wireMode = kNoWire;
  }

  // Localises the 24 characters at tail from the wire code of mode when
  // the header in their slot was localised from the same characters: they
  // become its local text and header its reading. False otherwise, and
  // nothing is changed.
  bool localise(char* tail, uint32_t mode, ServiceTrailerHeader& header) const {
    const Entry& entry = entries_[slotOf(tail)];
    if (!entry.used || entry.wireMode != mode || !entry.wire.matches(tail)) return false;
    std::memcpy(tail, entry.text.words, sizeof entry.text.words);
    header = entry.header;
    return true;
  }

  // Adds to the header just remembered at tail the wire characters of mode
  // it was localised from.
  void rememberWire(const char* tail, const Text& wire, uint32_t mode) {
    Entry& entry = entries_[slotOf(tail)];
    entry.wire = wire;
    entry.wireMode = mode;
  }

 private:
  static_assert(PYLST_V1_HEADER == 24, "a header's text is three words");
  static_assert(std::has_single_bit(kEntries), "a slot is the top bits of a hash");
  static constexpr int kSlotBits = std::countr_zero(kEntries);

  static constexpr uint32_t kNoWire = ~0u;

  struct Entry {
    Text text;
    ServiceTrailerHeader header;
    bool used;
    uint32_t wireMode;  // the code the wire text is in, kNoWire without one
    Text wire;          // the text before it was localised
  };

  // Fibonacci hashing of the address: neighbouring headers of any length
  // spread over the slots.
  static size_t slotOf(const char* tail) {
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(tail));
    return static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  }

  std::array<Entry, kEntries> entries_{};
};

}  // namespace pyl
