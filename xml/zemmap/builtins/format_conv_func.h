// "convert"(format, value): a new message of a stored format set from the
// value, or an array of new messages, one per element of an array value.
#pragma once
#include "functions/signed_func.h"
#include "zemfmt/cached_fmt.h"

class ZemMpFormatConvFunc : public ZemMpSignedFunc {
 public:
  ZemMpFormatConvFunc();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
};

class ZemMpFormatConvCall : public ZemMpSignedCallable {
 public:
  explicit ZemMpFormatConvCall(const ZemCachedFmtPtr& format) : format_(format) {}
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  // A new empty message of the format set from the value.
  ZemDcObjectRef newMessage(VobRc& rc, ZemMpVm& vm, const ZemDcObjectRef& value,
                            uint32_t options) const;

  ZemCachedFmtPtr format_;
};

class ZemMpFuncRegistry;
void zemMpRegisterFormatConversion(ZemMpFuncRegistry& registry);
