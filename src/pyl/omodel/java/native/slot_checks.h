// The checks of the slots Java passes, on plain spans the JNI layer fills:
// a length slot against the array it describes, a security block's own
// length word against its array, and the security block op 39 packs from
// its entries. Nothing here reads past a span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pyljni::slots {

using Bytes = std::span<const uint8_t>;

// The length a slot gives for an array of arraySize bytes: -1 reads as 0
// when minusOneIsNone; nullopt when negative or beyond the array.
std::optional<uint32_t> lengthWithin(int32_t length, size_t arraySize, bool minusOneIsNone);

// Whether a security block's Length word covers its head and fits the
// bytes it arrived in (the core walks the block up to that word).
bool securityBlockFits(Bytes block);

// The security block of op 39: entry j has lengths[j] bytes of entries[j]
// and type types[j], its data padded to 4 bytes as the core walks a
// definition. nullopt when the spans differ in size or a length is
// negative or beyond its entry.
std::optional<std::vector<uint8_t>> packSecurityEntries(std::span<const int32_t> lengths,
                                                        std::span<const int32_t> types,
                                                        std::span<const Bytes> entries);

// Whether the message data and tag lengths a get reports fit arrays of
// dataSize and tagSize bytes (always, when the library allocated them and
// new arrays are made).
bool fitsArrays(int32_t dataLength, int32_t tagLength, bool libraryAllocated, size_t dataSize,
                size_t tagSize);

}  // namespace pyljni::slots
