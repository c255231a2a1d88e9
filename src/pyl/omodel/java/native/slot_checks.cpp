#include "slot_checks.h"

#include <algorithm>
#include <cstring>

#include "pyl/pyl.h"

namespace pyljni::slots {

namespace {

constexpr size_t padded(size_t length) { return (length + 3) & ~size_t{3}; }

}  // namespace

std::optional<uint32_t> lengthWithin(int32_t length, size_t arraySize, bool minusOneIsNone) {
  if (minusOneIsNone && length == -1) return 0u;
  if (length < 0 || static_cast<size_t>(length) > arraySize) return std::nullopt;
  return static_cast<uint32_t>(length);
}

bool securityBlockFits(Bytes block) {
  if (block.size() < sizeof(PYLSECDEF)) return false;
  PYLSECDEF head;
  std::memcpy(&head, block.data(), sizeof head);
  return head.Length >= sizeof(PYLSECDEF) && head.Length <= block.size();
}

std::optional<std::vector<uint8_t>> packSecurityEntries(std::span<const int32_t> lengths,
                                                        std::span<const int32_t> types,
                                                        std::span<const Bytes> entries) {
  if (lengths.size() != types.size() || lengths.size() != entries.size()) return std::nullopt;
  size_t total = sizeof(PYLSECDEF);
  for (size_t j = 0; j < lengths.size(); ++j) {
    if (!lengthWithin(lengths[j], entries[j].size(), false)) return std::nullopt;
    total += sizeof(PYLSECHDR) + padded(static_cast<size_t>(lengths[j]));
  }
  if (total > UINT32_MAX) return std::nullopt;
  std::vector<uint8_t> block(total, 0);
  const PYLSECDEF head{PYLSECDEF_SIGNATURE, 1, static_cast<uint32_t>(lengths.size()),
                       static_cast<uint32_t>(total)};
  std::memcpy(block.data(), &head, sizeof head);
  size_t at = sizeof head;
  for (size_t j = 0; j < lengths.size(); ++j) {
    const auto length = static_cast<uint32_t>(lengths[j]);
    const PYLSECHDR entry{PYLSECHDR_SIGNATURE, 1, static_cast<uint32_t>(types[j]), length};
    std::memcpy(block.data() + at, &entry, sizeof entry);
    if (length) std::memcpy(block.data() + at + sizeof entry, entries[j].data(), length);
    at += sizeof entry + padded(length);
  }
  return block;
}

bool fitsArrays(int32_t dataLength, int32_t tagLength, bool libraryAllocated, size_t dataSize,
                size_t tagSize) {
  return libraryAllocated || (static_cast<size_t>(std::max(dataLength, 0)) <= dataSize &&
                              static_cast<size_t>(std::max(tagLength, 0)) <= tagSize);
}

}  // namespace pyljni::slots
