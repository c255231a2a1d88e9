// Byte data across the COM boundary: what a client may hand in as bytes
// (text, arrays of numbers, an object's value) and the VARIANT byte arrays
// handed out (VT_ARRAY|VT_VARIANT of VT_I2 values 0 to 255).
#pragma once

#include <cstdint>
#include <vector>

#include "com/variant.h"

namespace pylx {

// The bytes of value. S_OK with no bytes for a null BSTR and an empty
// array; E_FAIL for a text that cannot be converted, the empty BSTR
// included; E_INVALIDARG for other types, arrays of more than one
// dimension and elements that are not a byte's value.
HRESULT bytesFromVariant(const VARIANT& value, std::vector<uint8_t>& bytes);

// A vector of VT_I2 VARIANTs, one per byte, lower bound 0, into *out.
HRESULT bytesToVariant(const void* data, unsigned long length, VARIANT* out);

// A byte vector (VT_ARRAY|VT_UI1, lower bound 0) of the length bytes into
// *out, which need not be initialised; an empty one for no data.
HRESULT bytesToByteVector(const void* data, unsigned long length, VARIANT* out);

}  // namespace pylx

// The forms the other classes call: *data is new[]'d (the caller delete[]s
// it), null when there are no bytes.
HRESULT getBinDataFromVariant(VARIANT value, void** data, unsigned long* length);
HRESULT setBinDataToVariant(const void* data, unsigned long length, VARIANT* out);
HRESULT makeBstrFromBinData(const char* data, unsigned long length, BSTR* out);
