// Numbers to and from COBOL zoned and packed decimal bytes described by a
// PICTURE pattern: "packedToNumber", "numberToPacked", "zonedToNumber",
// "numberToZoned". The pattern and sign position are read when a call is
// bound, into a descriptor that the call's callable keeps.
#pragma once
#include "functions/signed_func.h"
#include "zemutil/cbl_decimal.h"

class ZemMpCblNumFunc : public ZemMpSignedFunc {
 public:
  enum Kind {
    NUMBER_TO_ZONED = 0,
    NUMBER_TO_PACKED = 1,
    ZONED_TO_NUMBER = 2,
    PACKED_TO_NUMBER = 3
  };

  ZemMpCblNumFunc(const char* name, const ZemMpFuncSignature& signature, Kind kind)
      : ZemMpSignedFunc(name, signature), kind_(kind) {}
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;

 private:
  Kind kind_;
};

// One bound call: its descriptor and direction.
class ZemMpCblNumCall : public ZemMpSignedCallable {
 public:
  ZemMpCblNumCall(const ZemCblDecimal& descriptor, bool toCobol)
      : descriptor_(descriptor), toCobol_(toCobol) {}
  const ZemCblDecimal& getDescriptor() const { return descriptor_; }
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  ZemDcObjectRef toCobol(VobRc& rc, ZemMpVm& vm, ZemDcObjectRef* args) const;
  ZemDcObjectRef fromCobol(VobRc& rc, ZemMpVm& vm, ZemDcObjectRef* args) const;

  ZemCblDecimal descriptor_;
  bool toCobol_;
};

class ZemMpFuncRegistry;
void zemMpRegisterCobolNumberFuncs(ZemMpFuncRegistry& registry);
