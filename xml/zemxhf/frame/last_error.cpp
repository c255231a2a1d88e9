/*
 * Turns a VobError into the HRESULT a member returns, and on the way keeps a clone of the error in
 * the holder and raises a COM error object whose description is the message converted to UTF-16.
 * The two side results are separate attempts, and an exception in either is swallowed here.
 */
#include "frame/last_error.h"

#include <cstring>
#include <string>

#include "com/client.h"
#include "frame/error_codes.h"
#include "zemphf/zem_str.h"

namespace zemxhf {

namespace {

std::u16string utf16Of(const char* text) {
  const ZemStr copy(text, static_cast<unsigned int>(std::strlen(text)), ZemStr::UTF8);
  return std::u16string(copy.getUtf16(), copy.getUtf16Len());
}

std::u16string registeredProgId(REFCLSID clsid) {
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return {};
  std::u16string text(progId);
  CoTaskMemFree(progId);
  return text;
}

}  // namespace

HRESULT ZemAxLastError::report(const VobError& error, REFCLSID clsid, REFIID iid) {
  const uint32_t rc = error.getReturnCode();
  const HRESULT hr = hresultOfCode(rc);
  try {
    // When clone() throws, the handler drops what the holder had, so error() gives null rather
    // than an error from another call.
    error_.reset(error.clone());
  } catch (...) {
    error_.reset();
  }
  try {
    const char* text = error.getErrorMessage();
    const std::u16string description = text ? utf16Of(text) : u"Unknown Error";
    if (rc != 0)
      com::raiseError(hr, iid, registeredProgId(clsid), description, u"zemxhf.hlp", rc);
    else
      com::raiseError(hr, iid, registeredProgId(clsid), description);
  } catch (...) {
    // The HRESULT stands without its error object.
  }
  return hr;
}

}  // namespace zemxhf
