// "parseString"(text, format) and "parseBinary"(bytes, format [, code page
// [, byte order]]): message data held as a value parsed into a message of
// a stored format. The format is looked up when the call is bound and kept
// by the call's callable.
#pragma once
#include "functions/signed_func.h"
#include "zemfmt/cached_fmt.h"

class ZemMpParseFunc : public ZemMpSignedFunc {
 public:
  using ZemMpSignedFunc::ZemMpSignedFunc;
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
};

class ZemMpParseCall : public ZemMpSignedCallable {
 public:
  explicit ZemMpParseCall(const ZemCachedFmtPtr& format) : format_(format) {}
  const ZemCachedFmtPtr& getFormat() const { return format_; }
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  ZemCachedFmtPtr format_;
};

class ZemMpFuncRegistry;
void zemMpRegisterParseFuncs(ZemMpFuncRegistry& registry);
