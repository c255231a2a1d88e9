// Arbitrary bytes as the length-carrying slots Java passes to the raw
// operations; the first byte picks the check. 0: a security block as op[1]
// brings it; one found to fit goes through the core's own walk, which must
// stay inside it. 1: op 39's entries (count, lengths, types and entry
// sizes from the input); a packed block must pass the core's check and
// hold each entry's bytes. 2: a length slot against an array size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "checks_profiles/parameter_checks.h"
#include "slot_checks.h"

namespace {

using pyljni::slots::Bytes;

constexpr size_t kMaxEntries = 8;

struct Reader {
  const uint8_t* at;
  size_t left;
  uint8_t byte() {
    if (left == 0) return 0;
    --left;
    return *at++;
  }
  int16_t word() { return static_cast<int16_t>(byte() | (byte() << 8)); }
  int32_t dword() { return static_cast<int32_t>(word() & 0xFFFF) | (int32_t{word()} << 16); }
};

void require(bool condition) {
  if (!condition) std::abort();
}

// The core walks a block from its head: it gets a copy in storage of
// exactly its size (new aligns it for the head's words).
bool coreAccepts(Bytes block) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[block.size()]);
  std::memcpy(exact.get(), block.data(), block.size());
  return pylVerifySecurity(0, reinterpret_cast<const PYLSECDEF*>(exact.get())) == 1;
}

void securityBlock(Reader in) {
  const Bytes block{in.at, in.left};
  if (!pyljni::slots::securityBlockFits(block)) return;
  // Only the Length word's bytes are handed on.
  PYLSECDEF head;
  std::memcpy(&head, block.data(), sizeof head);
  coreAccepts(block.first(head.Length));
}

void securityEntries(Reader in) {
  const size_t count = in.byte() % (kMaxEntries + 1);
  std::vector<int32_t> lengths, types;
  std::vector<size_t> sizes;
  for (size_t j = 0; j < count; ++j) lengths.push_back(in.word());
  for (size_t j = 0; j < count; ++j) types.push_back(in.byte());
  for (size_t j = 0; j < count; ++j) sizes.push_back(in.byte());
  std::vector<Bytes> entries;
  for (size_t j = 0; j < count; ++j) {
    const size_t size = sizes[j] < in.left ? sizes[j] : in.left;
    entries.emplace_back(in.at, size);
    in.at += size;
    in.left -= size;
  }
  const auto block = pyljni::slots::packSecurityEntries(lengths, types, entries);
  if (!block) return;
  PYLSECDEF head;
  std::memcpy(&head, block->data(), sizeof head);
  require(head.Length == block->size() && head.Count == count);
  require(coreAccepts(*block));
  size_t at = sizeof head;
  for (size_t j = 0; j < count; ++j) {
    PYLSECHDR entry;
    std::memcpy(&entry, block->data() + at, sizeof entry);
    require(entry.DataLength == static_cast<uint32_t>(lengths[j]));
    require(std::memcmp(block->data() + at + sizeof entry, entries[j].data(), entry.DataLength) ==
            0);
    at += sizeof entry + ((entry.DataLength + 3u) & ~3u);
  }
}

void lengthSlot(Reader in) {
  const int32_t length = in.dword();
  const size_t size = static_cast<uint32_t>(in.dword());
  const bool minusOneIsNone = (in.byte() & 1) != 0;
  const auto within = pyljni::slots::lengthWithin(length, size, minusOneIsNone);
  if (within)
    require(*within <= size && (*within == static_cast<uint32_t>(length) ||
                                (minusOneIsNone && length == -1 && *within == 0)));
  else
    require(length < 0 || static_cast<size_t>(length) > size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Reader in{data + 1, size - 1};
  switch (data[0] % 3) {
    case 0:
      securityBlock(in);
      break;
    case 1:
      securityEntries(in);
      break;
    default:
      lengthSlot(in);
      break;
  }
  return 0;
}
