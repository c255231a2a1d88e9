// The function model through which every call, operator and member is
// bound and run: signatures, functions, callables and the description of
// one bind.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "vobcore/id.h"
#include "zemdata/definition.h"
#include "zemdata/object.h"
#include "zemutil/ref_count.h"

class VobRc;
class ZemMpVm;
class ZemMpCallable;

// Parameter flag bits.
inline constexpr uint32_t ZEMMP_PARAM_ACCEPTS_NOTHING = 0x1;
inline constexpr uint32_t ZEMMP_PARAM_LITERAL_TO_BIND = 0x2;
// Function flag bit: a method, whose parameter 0 is the receiver.
inline constexpr uint32_t ZEMMP_FUNC_METHOD = 0x1;
inline constexpr int kZemMpMaxParams = 8;

struct ZemMpFuncParam {
  ZemDcTypeId type;  // ZEMDC_NONE ends the list, ZEMDC_ANY takes anything
  uint32_t flags;
};

struct ZemMpFuncSignature {
  int32_t minArgs;
  int32_t maxArgs;
  ZemDcTypeId result;  // ZEMDC_NOTHING for no value, ZEMDC_ANY when it depends
  ZemMpFuncParam params[kZemMpMaxParams];
  uint32_t flags;
};

// Callables are held by compiled programs that threads share, so their
// count is atomic.
struct ZemMpCallableCounting {
  static void addRef(ZemMpCallable& callable);
  static void delRef(ZemMpCallable& callable);
};
using ZemMpCallableRef = ZemCountedPtr<ZemMpCallable, ZemMpCallableCounting>;

class ZemMapCacheIntf;
class ZemMpCompiler;

// One bind: made by the compiler (context set, definitions and literal
// values) or by a call operation at run time (machine and actual values).
struct ZemMpCallInfo {
  // Where functions that look something up while they are bound look: the
  // compiler's cache and scope at compile time, the process-wide cache and
  // the running map's scope at run time.
  ZemMapCacheIntf& getMapCache() const;
  VobId getScope() const;

  ZemMpCompiler* compiler = nullptr;
  int32_t count = 0;
  std::vector<ZemRef<ZemDcDefinition>> defs;
  ZemDcObjectRef* values = nullptr;  // `count` entries, converted in place
  ZemRef<ZemDcDefinition> resultDef;
  ZemMpVm* vm = nullptr;
};

class ZemMpFunction {
 public:
  ZemMpFunction() = default;
  ZemMpFunction(const ZemMpFunction&) = delete;
  ZemMpFunction& operator=(const ZemMpFunction&) = delete;
  virtual ~ZemMpFunction() = default;
  virtual const char* getName() const = 0;
  virtual bool isMethod() const = 0;
  // A callable for the call, or null: with a clear rc the call is not
  // bound yet (compile time) or gives NOTHING (run time).
  virtual ZemMpCallableRef bind(VobRc& rc, ZemMpCallInfo& info) = 0;
  virtual bool isOperator() const { return operator_; }
  virtual void setOperator(bool isOperator) { operator_ = isOperator; }

 private:
  bool operator_ = false;
};

class ZemMpCallable {
 public:
  ZemMpCallable() = default;
  ZemMpCallable(const ZemMpCallable&) = delete;
  ZemMpCallable& operator=(const ZemMpCallable&) = delete;
  virtual ~ZemMpCallable() = default;

  void addRef() {
    if (count_.fetch_add(1, std::memory_order_relaxed) + 1 == 1) referenced();
  }
  void delRef() {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0) unreferenced();
  }
  int32_t getRefCount() const { return count_.load(std::memory_order_relaxed); }

  virtual void referenced() {}
  virtual void unreferenced() { delete this; }
  // Runs the call: a counted result or null (NOTHING). `boundNow` tells
  // that the call operation bound this callable just before the call.
  virtual ZemDcObjectRef call(VobRc& rc, ZemMpFunction& function, ZemMpVm& vm, int32_t count,
                              ZemDcObjectRef* args, bool boundNow) = 0;

 private:
  std::atomic<int32_t> count_{0};
};

inline void ZemMpCallableCounting::addRef(ZemMpCallable& callable) { callable.addRef(); }
inline void ZemMpCallableCounting::delRef(ZemMpCallable& callable) { callable.delRef(); }
