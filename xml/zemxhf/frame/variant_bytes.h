// Binary data across the boundary: a client's VARIANT (an array of
// VARIANTs or of numbers, or an object whose properties "0", "1", ... hold
// the bytes) into bytes, and bytes into an array of VT_I2 every client reads.
#pragma once

#include <cstdint>
#include <vector>

#include "com/server.h"

namespace zemxhf {

class ZemxVariantByteIn {
 public:
  // A VT_BYREF|VT_VARIANT source is followed one level.
  explicit ZemxVariantByteIn(const VARIANT& source);
  // S_OK with the bytes (none for a type that carries none); E_INVALIDARG
  // for text, an element type that is no number, or a value outside 0..255.
  HRESULT extractData();
  const std::vector<uint8_t>& data() const { return data_; }

 private:
  HRESULT extractArrayData(const VARIANT& array);
  HRESULT extractIDispData(IDispatch* object);

  const VARIANT* source_;
  std::vector<uint8_t> data_;
  bool extracted_ = false;
};

struct ZemxVariantByteOut {
  // An array of `count` VT_I2 elements 0..255 into *out. A null buffer is
  // accepted only with count 0 (an empty array); otherwise it, and a null
  // out, are a program fault (raised as an internal error).
  static HRESULT extractData(const uint8_t* buffer, uint32_t count, VARIANT* out);
};

}  // namespace zemxhf
