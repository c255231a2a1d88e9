// The byte context of one parse, format or validate call: the code-page
// converter and byte order that raw items read and write with. Each actor
// builds its own kind of context on first use and owns it.
#pragma once
#include <memory>

#include "vobmf/raw_def.h"
#include "vobutil/fast_heap.h"
#include "zemfmt/nls.h"
#include "zemmdr_export.h"

class ZemRawStopperMgr;

class ZEMMDR_EXPORT ZemRawContext : public VobFastHeapBase {
 public:
  // The native converter and the machine's byte order.
  ZemRawContext();
  ZemRawContext(const ZemRawContext&) = delete;
  ZemRawContext& operator=(const ZemRawContext&) = delete;
  // Deletes the converter.
  virtual ~ZemRawContext();

  // The stoppers of a parse; none for the other actors.
  virtual ZemRawStopperMgr* getStopperMgr() { return nullptr; }

  ZemNls& getNls() const { return *nls_; }
  // Installs a converter (never null) and hands back the one it replaces,
  // so that a scope can put it back.
  std::unique_ptr<ZemNls> swapNls(std::unique_ptr<ZemNls> nls);
  VobByteOrder::Type getByteOrder() const { return byteOrder_; }
  void setByteOrder(VobByteOrder::Type order) { byteOrder_ = order; }

 private:
  std::unique_ptr<ZemNls> nls_;
  VobByteOrder::Type byteOrder_;
};
