// The map compiler on arbitrary expression text: it compiles or reports a
// validation error (20009, or 20001 for the two shape errors); a compiled
// program runs on a fresh machine without a source and ends with a value
// or an evaluation error. Nothing may crash, leak or read past the text;
// chains of any length compile or are refused within the stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "compiler/compiler.h"
#include "machine/vm.h"
#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemconv/map_cache.h"

namespace {

// An expression without maps: a map call fails at its load.
class NoMaps : public ZemMapCacheIntf {
 public:
  ZemCachedMapPtr getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) override {
    throw std::runtime_error("no maps");
  }
  ZemCachedFmtPtr getFormat(const VobId&, const VobDataDef*) override {
    throw std::runtime_error("no formats");
  }
  VobRepInterface& getRep() override { throw std::runtime_error("no repository"); }
  bool isRuntimeCache() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No bound on the text: the parser bounds the tree's depth, which is what
  // the compiler's recursion spends stack on.
  const VobUniString text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  NoMaps cache;
  ZemMpCode program;
  VobRc rc;
  try {
    ZemMpCompiler::compileExpression(rc, cache, text, ZemRef<ZemDcDefinition>(), program);
  } catch (const VobError&) {
    return 0;  // a repository error of a map call
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (rc.isError()) {
    if ((rc.getRc() != 20009 && rc.getRc() != 20001) || rc.getMsg() == nullptr) abort();
    return 0;
  }
  VobRc runRc;
  ZemMpVm vm(VobFastHeapRef(), runRc);
  try {
    vm.eval(runRc, program, ZemDcObjectRef(), nullptr, nullptr, text.c_str());
  } catch (const VobError&) {
    return 0;
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (runRc.isError() && runRc.getMsg() == nullptr) abort();
  return 0;
}
