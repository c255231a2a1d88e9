#include "frame/data_length.h"

#include <string>
#include <vector>

#include "com/error_info.h"
#include "frame/expose_error.h"
#include "frame/guarded.h"
#include "frame/trace.h"
#include "frame/variant_data.h"

namespace pylx {
namespace {

HRESULT setBytes(const VARIANT& value, int32_t length, const CLSID& clsid, const IID& iid,
                 const std::function<bool(const void*, int)>& set) {
  if (length < -1) {
    PYLX_WARN("Provided data length has negative value");
    return com::raiseError(E_FAIL, iid, versionedProgId(clsid),
                           u"Data length must have a positive value.");
  }
  if (length == 0) {
    // Empty data, not a null buffer (which the messaging layer reads as
    // "clear" for inline-service data).
    static const uint8_t none = 0;
    set(&none, 0);
    return S_OK;
  }
  std::vector<uint8_t> bytes;
  HRESULT hr = bytesFromVariant(value, bytes);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to extract data");
    return hr;
  }
  size_t taken = bytes.size();
  if (length > 0) {
    if (static_cast<size_t>(length) > bytes.size()) {
      const std::string warning = "Actual buffer length (" + std::to_string(bytes.size()) +
                                  ") is less than specified data length (" +
                                  std::to_string(length) + ").";
      PYLX_WARN(warning.c_str());
      return com::raiseError(E_FAIL, iid, versionedProgId(clsid),
                             u"Specified data length is greater than actual buffer length.");
    }
    taken = static_cast<size_t>(length);
  }
  return set(bytes.data(), static_cast<int>(taken)) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT setBytesWithLength(const VARIANT& value, int32_t length, const CLSID& clsid, const IID& iid,
                           const std::function<bool(const void*, int)>& set) {
  return guarded([&] { return setBytes(value, length, clsid, iid, set); });
}

}  // namespace pylx
