// The cx stream. Bits are written most significant first. The stream is a
// series of blocks, then 7 zero bits that flush the last byte. A block:
//   16 bits   its number of symbols (literals and matches);
//   the literal/length code lengths (510 symbols: bytes 0-255, match
//     lengths 3-256 as 256-509), coded through a code-length code of 19
//     symbols; with one symbol only: 5 bits 0, 5 bits 0, 9 bits 0, 9 bits
//     the symbol;
//   the position code lengths (13 slots: a distance value d of 0-4095 falls
//     in the slot of its number of significant bits); with one slot only:
//     4 bits 0, 4 bits the slot;
//   the symbols: a literal is its code, a match the code of its length, the
//     code of its slot s and, for s > 1, the low s - 1 bits of d. The match
//     starts d + 1 bytes back in the 4,096-byte window.
// Codes are canonical and at most 16 bits long.
#include "wub_cx_coder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <numeric>
#include <queue>

namespace {

constexpr int kWindow = 4096;
constexpr int kMaxMatch = 256;
constexpr int kMinMatch = 3;
constexpr int kLiteralCodes = 510;  // 256 + kMaxMatch - kMinMatch + 1
constexpr int kPositionCodes = 13;
constexpr int kLengthCodes = 19;
constexpr int kMaxCodeLength = 16;
constexpr int kHashSize = 8192;
constexpr int kChainLimit = 256;
// The block's symbol buffer: a flag byte before each group of eight
// symbols, one byte a literal, three a match; a block ends when fewer than
// 24 bytes remain.
constexpr int kBlockBuffer = 16384;
constexpr int kBlockReserve = 24;

class BitWriter {
 public:
  BitWriter(uint8_t* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void put(int bits, uint32_t value) {
    for (int i = bits - 1; i >= 0; --i) {
      pending_ = static_cast<uint8_t>((pending_ << 1) | ((value >> i) & 1));
      if (++pendingBits_ == 8) {
        emit(pending_);
        pending_ = 0;
        pendingBits_ = 0;
      }
    }
  }
  // True once a byte did not fit: the coded form is not shorter.
  bool full() const { return full_; }
  size_t count() const { return count_; }

 private:
  void emit(uint8_t byte) {
    if (count_ >= capacity_) {
      full_ = true;
      return;
    }
    out_[count_++] = byte;
  }
  uint8_t* out_;
  size_t capacity_;
  size_t count_ = 0;
  uint8_t pending_ = 0;
  int pendingBits_ = 0;
  bool full_ = false;
};

class BitReader {
 public:
  BitReader(const uint8_t* in, size_t length) : in_(in), length_(length) {}
  uint32_t bit() {
    const size_t byte = position_ >> 3;
    const uint32_t value = byte < length_ ? (in_[byte] >> (7 - (position_ & 7))) & 1 : 0;
    ++position_;
    return value;
  }
  uint32_t get(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i) value = (value << 1) | bit();
    return value;
  }

 private:
  const uint8_t* in_;
  size_t length_;
  size_t position_ = 0;
};

int slotOf(uint32_t d) {
  int slot = 0;
  while (d) ++slot, d >>= 1;
  return slot;
}

// Code lengths of at most 16 bits for the symbols that occur: Huffman
// depths, the deepest folded into 16 bits, handed out from the longest
// down to the symbols by rising frequency.
std::vector<uint8_t> codeLengths(const std::vector<uint32_t>& frequencies) {
  const int n = static_cast<int>(frequencies.size());
  std::vector<uint8_t> lengths(n, 0);
  std::vector<int> used;
  for (int i = 0; i < n; ++i)
    if (frequencies[i]) used.push_back(i);
  if (used.size() < 2) return lengths;
  using Node = std::pair<uint64_t, int>;
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> heap;
  std::vector<int> parent(2 * used.size(), -1);
  for (size_t i = 0; i < used.size(); ++i) heap.emplace(frequencies[used[i]], static_cast<int>(i));
  int next = static_cast<int>(used.size());
  while (heap.size() > 1) {
    const Node a = heap.top();
    heap.pop();
    const Node b = heap.top();
    heap.pop();
    parent[a.second] = parent[b.second] = next;
    heap.emplace(a.first + b.first, next++);
  }
  std::array<int, kMaxCodeLength + 1> perLength{};
  std::vector<int> depth(used.size());
  for (size_t i = 0; i < used.size(); ++i) {
    int d = 0;
    for (int node = static_cast<int>(i); parent[node] >= 0; node = parent[node]) ++d;
    depth[i] = d;
    ++perLength[std::min(d, kMaxCodeLength)];
  }
  uint64_t kraft = 0;
  for (int l = 1; l <= kMaxCodeLength; ++l) kraft += uint64_t(perLength[l]) << (kMaxCodeLength - l);
  while (kraft > (uint64_t(1) << kMaxCodeLength)) {
    --perLength[kMaxCodeLength];
    for (int l = kMaxCodeLength - 1; l > 0; --l) {
      if (perLength[l]) {
        --perLength[l];
        perLength[l + 1] += 2;
        break;
      }
    }
    --kraft;
  }
  std::vector<int> order(used.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (frequencies[used[a]] != frequencies[used[b]])
      return frequencies[used[a]] < frequencies[used[b]];
    return depth[a] > depth[b];
  });
  size_t k = 0;
  for (int l = kMaxCodeLength; l >= 1; --l)
    for (int c = 0; c < perLength[l]; ++c) lengths[used[order[k++]]] = static_cast<uint8_t>(l);
  return lengths;
}

std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
  std::array<int, kMaxCodeLength + 2> count{};
  for (uint8_t l : lengths) ++count[l];
  count[0] = 0;
  std::array<uint32_t, kMaxCodeLength + 2> nextCode{};
  for (int l = 1; l <= kMaxCodeLength; ++l) nextCode[l] = (nextCode[l - 1] + count[l - 1]) << 1;
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = static_cast<uint16_t>(nextCode[lengths[s]]++);
  return codes;
}

// A code table being written: its lengths and codes, or its one symbol.
struct EncodeTable {
  std::vector<uint8_t> lengths;
  std::vector<uint16_t> codes;
  int single = -1;

  explicit EncodeTable(const std::vector<uint32_t>& frequencies) {
    int used = 0;
    for (size_t i = 0; i < frequencies.size(); ++i)
      if (frequencies[i]) ++used, single = static_cast<int>(i);
    if (used == 0) single = 0;
    if (used >= 2) single = -1;
    lengths = codeLengths(frequencies);
    codes = canonicalCodes(lengths);
  }
  void put(BitWriter& out, int symbol) const {
    if (single < 0) out.put(lengths[symbol], codes[symbol]);
  }
};

// A code table read from the stream.
class DecodeTable {
 public:
  // False for lengths that no prefix code has.
  bool build(const uint8_t* lengths, int n) {
    single_ = -1;
    count_.fill(0);
    for (int i = 0; i < n; ++i) ++count_[lengths[i]];
    count_[0] = 0;
    int left = 1;
    for (int l = 1; l <= kMaxCodeLength; ++l) {
      left = (left << 1) - count_[l];
      if (left < 0) return false;
    }
    if (left == (1 << kMaxCodeLength)) return false;  // no symbol at all
    std::array<int, kMaxCodeLength + 2> offset{};
    for (int l = 1; l <= kMaxCodeLength; ++l) offset[l + 1] = offset[l] + count_[l];
    symbols_.assign(offset[kMaxCodeLength + 1], 0);
    for (int s = 0; s < n; ++s)
      if (lengths[s]) symbols_[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    return true;
  }
  void buildSingle(int symbol) { single_ = symbol; }
  // The next symbol, or -1 for a code the table does not have.
  int decode(BitReader& in) const {
    if (single_ >= 0) return single_;
    int code = 0, first = 0, index = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l) {
      code |= static_cast<int>(in.bit());
      const int count = count_[l];
      if (code - first < count) return symbols_[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  std::array<int, kMaxCodeLength + 1> count_{};
  std::vector<uint16_t> symbols_;
  int single_ = -1;
};

struct Symbol {
  uint16_t code;      // 0-255 literal, 256-509 match length + 253
  uint16_t distance;  // d of a match
};

// Writes the lengths of a small table (the code-length code, nbit 5, with
// the zero-run field after its third length; the position code, nbit 4).
void putSmallLengths(BitWriter& out, const EncodeTable& table, int nbit, int special) {
  if (table.single >= 0) {
    out.put(nbit, 0);
    out.put(nbit, static_cast<uint32_t>(table.single));
    return;
  }
  int k = static_cast<int>(table.lengths.size());
  while (k > 0 && table.lengths[k - 1] == 0) --k;
  out.put(nbit, static_cast<uint32_t>(k));
  for (int i = 0; i < k;) {
    const int length = table.lengths[i++];
    if (length <= 6)
      out.put(3, static_cast<uint32_t>(length));
    else
      out.put(length - 3, (1u << (length - 3)) - 2);
    if (i == special) {
      while (i < 6 && table.lengths[i] == 0) ++i;
      out.put(2, static_cast<uint32_t>((i - 3) & 3));
    }
  }
}

// The code-length symbols of the literal/length lengths, run by run, told
// to visit(symbol, extra bits, extra value).
template <class Visit>
void walkLiteralLengths(const std::vector<uint8_t>& lengths, int n, Visit visit) {
  for (int i = 0; i < n;) {
    const int length = lengths[i++];
    if (length != 0) {
      visit(length + 2, 0, 0);
      continue;
    }
    int run = 1;
    while (i < n && lengths[i] == 0) ++i, ++run;
    if (run <= 2) {
      for (int j = 0; j < run; ++j) visit(0, 0, 0);
    } else if (run <= 18) {
      visit(1, 4, run - 3);
    } else if (run == 19) {
      visit(0, 0, 0);
      visit(1, 4, 15);
    } else {
      visit(2, 9, run - 20);
    }
  }
}

void sendBlock(BitWriter& out, const std::vector<Symbol>& symbols,
               const std::vector<uint32_t>& literalFrequencies,
               const std::vector<uint32_t>& positionFrequencies) {
  out.put(16, static_cast<uint32_t>(symbols.size()));
  const EncodeTable literals(literalFrequencies);
  if (literals.single >= 0) {
    out.put(5, 0);
    out.put(5, 0);
    out.put(9, 0);
    out.put(9, static_cast<uint32_t>(literals.single));
  } else {
    int n = kLiteralCodes;
    while (n > 0 && literals.lengths[n - 1] == 0) --n;
    std::vector<uint32_t> lengthFrequencies(kLengthCodes, 0);
    walkLiteralLengths(literals.lengths, n,
                       [&](int symbol, int, int) { ++lengthFrequencies[symbol]; });
    const EncodeTable lengthCode(lengthFrequencies);
    putSmallLengths(out, lengthCode, 5, 3);
    out.put(9, static_cast<uint32_t>(n));
    walkLiteralLengths(literals.lengths, n, [&](int symbol, int bits, int value) {
      lengthCode.put(out, symbol);
      if (bits) out.put(bits, static_cast<uint32_t>(value));
    });
  }
  const EncodeTable positions(positionFrequencies);
  putSmallLengths(out, positions, 4, -1);
  for (const Symbol& symbol : symbols) {
    literals.put(out, symbol.code);
    if (symbol.code < 256) continue;
    const int slot = slotOf(symbol.distance);
    positions.put(out, slot);
    if (slot > 1) out.put(slot - 1, symbol.distance & ((1u << (slot - 1)) - 1));
  }
}

// Reads the lengths of a small table; false when they make no table.
bool readSmallLengths(BitReader& in, DecodeTable& table, int n, int nbit, int special) {
  const int k = static_cast<int>(in.get(nbit));
  if (k == 0) {
    const int symbol = static_cast<int>(in.get(nbit));
    if (symbol >= n) return false;
    table.buildSingle(symbol);
    return true;
  }
  if (k > n) return false;
  std::array<uint8_t, kLengthCodes> lengths{};
  for (int i = 0; i < k;) {
    int length = static_cast<int>(in.get(3));
    if (length == 7) {
      while (in.bit()) {
        if (++length > kMaxCodeLength) return false;
      }
    }
    lengths[i++] = static_cast<uint8_t>(length);
    if (i == special) {
      int zeros = static_cast<int>(in.get(2));
      while (zeros-- > 0 && i < n) lengths[i++] = 0;
    }
  }
  return table.build(lengths.data(), n);
}

bool readLiteralLengths(BitReader& in, const DecodeTable& lengthCode, DecodeTable& table) {
  const int n = static_cast<int>(in.get(9));
  if (n == 0) {
    const int symbol = static_cast<int>(in.get(9));
    if (symbol >= kLiteralCodes) return false;
    table.buildSingle(symbol);
    return true;
  }
  if (n > kLiteralCodes) return false;
  std::array<uint8_t, kLiteralCodes> lengths{};
  for (int i = 0; i < n;) {
    const int symbol = lengthCode.decode(in);
    if (symbol < 0) return false;
    if (symbol > 2) {
      lengths[i++] = static_cast<uint8_t>(symbol - 2);
      continue;
    }
    const int run = symbol == 0   ? 1
                    : symbol == 1 ? static_cast<int>(in.get(4)) + 3
                                  : static_cast<int>(in.get(9)) + 20;
    if (i + run > n) return false;
    i += run;  // the lengths are zero already
  }
  return table.build(lengths.data(), kLiteralCodes);
}

}  // namespace

int WUB_CxCoder::init() {
  // The work buffers are the coder's own vectors; nothing to forget.
  return WUB_CX_OK;
}

int WUB_CxCoder::cleanup() {
  std::vector<int32_t>().swap(head_);
  std::vector<int32_t>().swap(chain_);
  std::vector<uint8_t>().swap(window_);
  return WUB_CX_OK;
}

int WUB_CxCoder::buf2BufInit() {
  try {
    head_.assign(kHashSize, -1);
    chain_.assign(kWindow, -1);
  } catch (const std::bad_alloc&) {
    cleanup();
    return WUB_CX_NO_MEMORY;
  }
  initialised_ = true;
  bufferMode_ = true;
  return WUB_CX_OK;
}

int WUB_CxCoder::buf2BufClose() {
  if (!initialised_) return WUB_CX_NOT_INITIALISED;
  cleanup();
  initialised_ = false;
  bufferMode_ = false;
  return WUB_CX_OK;
}

int WUB_CxCoder::buf2BufCompress(const uint8_t* source, uint8_t* destination, int32_t length,
                                 int32_t* outLength) {
  if (outLength) *outLength = 0;
  if (!bufferMode_ || !source || !destination || !outLength) return WUB_CX_NOT_INITIALISED;
  if (length <= 0) return WUB_CX_OK;
  const int32_t n = length;
  std::fill(head_.begin(), head_.end(), -1);
  std::fill(chain_.begin(), chain_.end(), -1);
  auto hashAt = [&](int32_t p) {
    return ((source[p] << 5) ^ (source[p + 1] << 2) ^ (source[p + 2] << 9) ^ source[p + 2]) &
           (kHashSize - 1);
  };
  int32_t inserted = 0;
  auto insertBefore = [&](int32_t p) {
    for (; inserted < p; ++inserted) {
      if (inserted + kMinMatch > n) continue;
      const int h = hashAt(inserted);
      chain_[inserted & (kWindow - 1)] = head_[h];
      head_[h] = inserted;
    }
  };
  // The longest match at p among the previous 4,096 positions.
  auto longestMatch = [&](int32_t p, int32_t* distance) {
    insertBefore(p);
    if (p + kMinMatch > n) return 0;
    const int32_t limit = std::min<int32_t>(kMaxMatch, n - p);
    int best = 0;
    int32_t candidate = head_[hashAt(p)];
    for (int steps = 0; candidate >= 0 && candidate >= p - kWindow && steps < kChainLimit;
         ++steps) {
      int len = 0;
      while (len < limit && source[candidate + len] == source[p + len]) ++len;
      if (len > best) {
        best = len;
        *distance = p - candidate;
        if (len == limit) break;
      }
      const int32_t next = chain_[candidate & (kWindow - 1)];
      if (next >= candidate) break;
      candidate = next;
    }
    return best >= kMinMatch ? best : 0;
  };

  BitWriter out(destination, static_cast<size_t>(n));
  std::vector<Symbol> block;
  std::vector<uint32_t> literalFrequencies(kLiteralCodes, 0);
  std::vector<uint32_t> positionFrequencies(kPositionCodes, 0);
  int blockBytes = 0;
  auto add = [&](Symbol symbol) {
    if (block.size() % 8 == 0) ++blockBytes;
    blockBytes += symbol.code < 256 ? 1 : 3;
    block.push_back(symbol);
    ++literalFrequencies[symbol.code];
    if (symbol.code >= 256) ++positionFrequencies[slotOf(symbol.distance)];
    if (kBlockBuffer - blockBytes < kBlockReserve) {
      sendBlock(out, block, literalFrequencies, positionFrequencies);
      block.clear();
      blockBytes = 0;
      std::fill(literalFrequencies.begin(), literalFrequencies.end(), 0);
      std::fill(positionFrequencies.begin(), positionFrequencies.end(), 0);
    }
  };
  int32_t p = 0;
  while (p < n && !out.full()) {
    int32_t distance = 0;
    const int len = longestMatch(p, &distance);
    if (len == 0) {
      add(Symbol{source[p], 0});
      ++p;
      continue;
    }
    // One step of lazy matching: a longer match one byte on wins.
    int32_t laterDistance = 0;
    if (p + 1 < n && longestMatch(p + 1, &laterDistance) > len) {
      add(Symbol{source[p], 0});
      ++p;
      continue;
    }
    add(Symbol{static_cast<uint16_t>(len + 253), static_cast<uint16_t>(distance - 1)});
    p += len;
  }
  if (!block.empty() && !out.full()) sendBlock(out, block, literalFrequencies, positionFrequencies);
  if (!out.full()) out.put(7, 0);
  if (out.full()) {
    std::memcpy(destination, source, static_cast<size_t>(n));
    *outLength = n;
    return WUB_CX_STORED;
  }
  *outLength = static_cast<int32_t>(out.count());
  return WUB_CX_OK;
}

int WUB_CxCoder::buf2BufExpand(const uint8_t* source, uint8_t* destination, int32_t expandedLength,
                               int32_t compressedLength) {
  if (expandedLength < 0 || compressedLength < 0) return WUB_CX_LENGTH_MISMATCH;
  if (expandedLength > 0 && (!source || !destination)) return WUB_CX_LENGTH_MISMATCH;
  try {
    window_.assign(kWindow, 0);
  } catch (const std::bad_alloc&) {
    return WUB_CX_NO_MEMORY;
  }
  BitReader in(source, static_cast<size_t>(compressedLength));
  DecodeTable lengthCode, literals, positions;
  int32_t produced = 0;
  int windowPosition = 0;
  uint32_t blockLeft = 0;
  int matchLeft = 0;
  int matchFrom = 0;
  auto emit = [&](uint8_t byte) {
    destination[produced++] = byte;
    window_[windowPosition] = byte;
    windowPosition = (windowPosition + 1) & (kWindow - 1);
  };
  while (produced < expandedLength) {
    if (matchLeft > 0) {
      emit(window_[matchFrom]);
      matchFrom = (matchFrom + 1) & (kWindow - 1);
      --matchLeft;
      continue;
    }
    if (blockLeft == 0) {
      blockLeft = in.get(16);
      // A block of no symbols would read the stream's end for ever.
      if (blockLeft == 0) break;
      const bool tables = readSmallLengths(in, lengthCode, kLengthCodes, 5, 3) &&
                          readLiteralLengths(in, lengthCode, literals) &&
                          readSmallLengths(in, positions, kPositionCodes, 4, -1);
      if (!tables) break;
    }
    --blockLeft;
    const int code = literals.decode(in);
    if (code < 0) break;
    if (code < 256) {
      emit(static_cast<uint8_t>(code));
      continue;
    }
    const int slot = positions.decode(in);
    if (slot < 0) break;
    const int d = slot > 1 ? (1 << (slot - 1)) + static_cast<int>(in.get(slot - 1)) : slot;
    matchFrom = (windowPosition - d - 1) & (kWindow - 1);
    matchLeft = code - 253;
  }
  return produced == expandedLength ? WUB_CX_OK : WUB_CX_LENGTH_MISMATCH;
}
