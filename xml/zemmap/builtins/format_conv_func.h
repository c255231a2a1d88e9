// "convert"(format, value): a new message of a stored format set from the
// value, or an array of new messages, one per element of an array value.
#pragma once
#include "functions/signed_func.h"
#include "zemdata/field_path.h"
#include "zemfmt/cached_fmt.h"

class ZemMpFormatConvFunc : public ZemMpSignedFunc {
 public:
  ZemMpFormatConvFunc();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
};

class ZemMpFormatConvCall : public ZemMpSignedCallable {
 public:
  ZemMpFormatConvCall(const ZemCachedFmtPtr& format, const ZemRef<ZemDcAssignment>& assignment)
      : format_(format), assignment_(assignment) {}
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  // A new empty message of the format set from the value, through the
  // assignment when there is one.
  ZemDcObjectRef newMessage(VobRc& rc, ZemMpVm& vm, const ZemDcObjectRef& value,
                            const ZemDcAssignment* assignment, uint32_t options) const;

  ZemCachedFmtPtr format_;
  // Prepared at compile time from the value's known definition, or null;
  // used for a single value only.
  ZemRef<ZemDcAssignment> assignment_;
};

class ZemMpFuncRegistry;
void zemMpRegisterFormatConversion(ZemMpFuncRegistry& registry);
