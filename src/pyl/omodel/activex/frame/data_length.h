// The data-length rules of the setters that take bytes and a length
// (message, tag, user, inline-service and log buffers): below -1 refused,
// 0 empties without looking at the value, -1 takes every byte, n the first
// n of them. A refused length raises an error object for the class.
#pragma once

#include <cstdint>
#include <functional>

#include "com/types.h"
#include "com/variant.h"

namespace pylx {

// set(data, length) stores the bytes; false (its refusal) gives
// E_OUTOFMEMORY, except for a length of 0, whose outcome is not looked at.
HRESULT setBytesWithLength(const VARIANT& value, int32_t length, const CLSID& clsid, const IID& iid,
                           const std::function<bool(const void*, int)>& set);

}  // namespace pylx
