// The last-error holder that the field and message objects of one message
// tree share, the error report that turns a repository error into a COM
// error object and an HRESULT, and the frame every such member runs in.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "com/server.h"
#include "vobutil/error.h"

namespace zemxhf {

class ZemAxLastError {
 public:
  ZemAxLastError() = default;
  ZemAxLastError(const ZemAxLastError&) = delete;
  ZemAxLastError& operator=(const ZemAxLastError&) = delete;

  // Shared by plain counts: the objects of one tree live on one thread.
  void addRef() { ++count_; }
  // The last count deletes the holder and its stored error.
  void release() {
    if (--count_ == 0) delete this;
  }
  const VobError* error() const { return error_.get(); }
  void clear() { error_.reset(); }

  // Stores a copy of the error and sets the thread's error object: GUID
  // the called interface, source the ProgID registered for clsid (none when
  // the class is not registered), help file and context only for a code
  // other than 0, "Unknown Error" for a null text. Gives 0x80040000 | rc,
  // whatever step fails.
  HRESULT report(const VobError& error, REFCLSID clsid, REFIID iid);

 private:
  std::unique_ptr<VobError> error_;
  uint32_t count_ = 0;
};

// A member's frame: the stored error is cleared, then body runs; a
// repository error leaving it is reported, running out of memory is
// reported as the shared out-of-memory error (0x80045213).
template <class Body>
HRESULT framed(ZemAxLastError& holder, REFCLSID clsid, REFIID iid, Body&& body) {
  holder.clear();
  try {
    return body();
  } catch (const VobError& error) {
    return holder.report(error, clsid, iid);
  } catch (const std::bad_alloc&) {
    return holder.report(VobErrorFull::getOutOfMem(), clsid, iid);
  }
}

}  // namespace zemxhf
