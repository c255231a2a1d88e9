// ZemMpUserFunc: one function of a user function library as the map
// language sees it: a function whose bind checks the arguments against the
// library's declaration, and in the same object the callable that runs the
// library's Eval through message handles of the helper-function handle API.
// Made and owned by its ZemUserFuncLib; never freed through counts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "functions/function.h"
#include "userlib/value_types.h"
#include "zemconv/zemfunlib.h"

class VobFunctionDefImpl;
class ZemUserFuncLib;

class ZemMpUserFunc : public ZemMpFunction, public ZemMpCallable {
 public:
  // A function of a loaded library, declared by its record.
  ZemMpUserFunc(const ZEMFUN& record, ZemUserFuncLib& library);
  // A function of a stored definition: it binds, but it is never called.
  explicit ZemMpUserFunc(const VobFunctionDefImpl& def);

  const char* getName() const override { return name_.c_str(); }
  bool isMethod() const override { return false; }
  // Count and types of the arguments against the declaration (20001).
  ZemMpCallableRef bind(VobRc& rc, ZemMpCallInfo& info) override;

  void unreferenced() override {}
  ZemDcObjectRef call(VobRc& rc, ZemMpFunction& function, ZemMpVm& vm, int32_t count,
                      ZemDcObjectRef* args, bool boundNow) override;

  const ZEMFUN* getRecord() const { return record_; }
  ZemDcTypeId getStaticResultType() const { return result_.staticResultType(); }

 private:
  struct Param {
    uint32_t set;  // the declared value-type set
    ZemUfParam accepts;
  };
  bool acceptsCount(int32_t count) const;
  // Converts one argument in place by its declaration; false with rc set.
  static bool convertArg(VobRc& rc, const ZemUfParam& param, ZemDcObjectRef& arg,
                         const VobFastHeapRef& heap);
  // The value a call's result handle gives, checked by the declaration.
  ZemDcObjectRef takeResult(VobRc& rc, ZemDcObjectRef value, const VobFastHeapRef& heap) const;

  const ZEMFUN* record_ = nullptr;
  ZemUserFuncLib* library_ = nullptr;
  std::vector<Param> params_;
  uint32_t minArgs_ = 0;
  uint32_t maxArgs_ = 0;
  ZemUfParam result_;
  std::string name_;
};
