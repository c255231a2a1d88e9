// The side data a framework message keeps through its stay in the work
// queue: end-to-end items (opaque byte strings) and inline-service data
// (typed byte strings), and the list of inline-service methods configured
// by the value "Inline".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "yixfw320_export.h"

namespace yixfwk {
class ByteReader;
}

class YIXFW320_EXPORT yixETEArray {
 public:
  int addETEInfo(const uint8_t* bytes, uint32_t length);
  // The item's bytes stay the array's; -1 for an index out of range.
  int getETEInfo(int index, const uint8_t** bytes, uint32_t* length) const;
  int count() const { return static_cast<int>(items_.size()); }
  int getETESize() const;
  void empty() { items_.clear(); }
  void encode(std::vector<uint8_t>& out) const;
  // Reads the array's encoding; -1 when a count or length points past the
  // bytes that remain (the array is then empty).
  int decode(yixfwk::ByteReader& in);

 private:
  std::vector<std::vector<uint8_t>> items_;
};

struct YIXFW320_EXPORT yixILSItem {
  uint32_t type = 0;
  std::vector<uint8_t> bytes;
};

class YIXFW320_EXPORT yixILSData {
 public:
  // -1 and nothing added for null bytes or length 0.
  int addILSData(uint32_t type, const uint8_t* bytes, uint32_t length);
  // The first item of the type; -1 (outputs untouched) when there is none.
  int getILSData(uint32_t type, const uint8_t** bytes, uint32_t* length) const;
  int count() const { return static_cast<int>(items_.size()); }
  int getDataSize() const;
  void empty() { items_.clear(); }
  void encode(std::vector<uint8_t>& out) const;
  int decode(yixfwk::ByteReader& in);

 private:
  std::vector<yixILSItem> items_;
};

class YIXFW320_EXPORT yixILSArray {
 public:
  // Replaces the list with the numbers of a comma-separated text, each
  // kept once in order of first appearance.
  int parse(const char* text);
  int getSize() const { return static_cast<int>(methods_.size()); }
  uint32_t getMethod(int index) const { return methods_.at(static_cast<size_t>(index)); }

 private:
  std::vector<uint32_t> methods_;
};
