// A fixed number of texts of one object kept in one heap block, each with
// its terminator: a file list holds an element per file, up to 32,767 of
// them, and a string per name would cost each element a string header per
// name and a heap block per long one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

template <size_t N>
class WUB_PackedTexts {
 public:
  // The text in slot, "" when it has none; valid until the next set.
  const char* get(size_t slot) const { return data_ ? data_.get() + start(slot) : ""; }
  size_t size(size_t slot) const { return lengths_[slot]; }
  bool empty(size_t slot) const { return lengths_[slot] == 0; }
  // Bytes of the block (0 while every text is empty).
  size_t heapBytes() const { return data_ ? total(lengths_) : 0; }

  void set(size_t slot, std::string_view text) {
    std::array<uint32_t, N> lengths = lengths_;
    lengths[slot] = static_cast<uint32_t>(text.size());
    std::unique_ptr<char[]> data;
    bool any = false;
    for (uint32_t length : lengths) any = any || length != 0;
    if (any) {
      data = std::make_unique<char[]>(total(lengths));
      char* to = data.get();
      for (size_t i = 0; i < N; ++i) {
        // text may lie in this very block: it is copied before the block goes.
        const char* from = i == slot ? text.data() : get(i);
        if (lengths[i] != 0) std::memcpy(to, from, lengths[i]);
        to[lengths[i]] = '\0';
        to += lengths[i] + 1;
      }
    }
    data_ = std::move(data);
    lengths_ = lengths;
  }
  void clear(size_t slot) { set(slot, {}); }

 private:
  static size_t total(const std::array<uint32_t, N>& lengths) {
    size_t bytes = N;
    for (uint32_t length : lengths) bytes += length;
    return bytes;
  }
  size_t start(size_t slot) const {
    size_t at = 0;
    for (size_t i = 0; i < slot; ++i) at += lengths_[i] + 1;
    return at;
  }

  std::unique_ptr<char[]> data_;
  std::array<uint32_t, N> lengths_{};
};
