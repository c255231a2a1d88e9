// The binding of the record support: on first use the record library is
// loaded by name and asked for its ZemDataCore; without it the standalone
// implementation serves for the rest of the process.
#include "zemdata/data_core.h"

#include <exception>
#include <new>

#include "vobutil/pool_ctrl.h"
#include "vobutil/shared_lib.h"
#include "vobutil/trace_stream.h"
#include "zemutil/allocation.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

// The binding record; it does not own the implementation it points at.
struct ZemDcStatic {
  ZemDataCore* core = nullptr;
};

// The record library's ZemDataCore, or null. The loader searches only the
// project's library folder and the configured plug-in folders, and the
// library stays loaded for the life of the process.
ZemDataCore* loadRecordSupport() {
  VOB_TRACE_ENTRY();
  ZemDataCore* core = nullptr;
  const char* failure = nullptr;
  std::string reason;
  try {
    VobSharedLib library(ZEM_MDR_LIBRARY, true, true);
    if (void* address = library.getFuncAddress(ZEM_MDR_ENTRY)) {
      core = reinterpret_cast<ZemGetDcMdrFunction>(address)();
      if (!core) failure = "zemmdr returned no record support";
    } else {
      failure = "zemmdr does not have zemGetDcMdr function";
    }
  } catch (const VobError& error) {
    reason = error.getErrorMessage();
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
    reason = "unknown exception";
  }
  if (failure && trc.on(VOB_TRACE_ERROR))
    trc.os(__LINE__) << "!!! Error - " << failure << std::flush;
  if (!reason.empty() && trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Could not load zemmdr library:" << reason << std::flush;
  return core;
}

ZemDcStatic& bound() {
  return vobPoolGet<ZemDcStatic>(g_ctrl, g_lock, g_list, [] {
    ZemDataCore* core = loadRecordSupport();
    auto* binding = new (zemOperatorNew(sizeof(ZemDcStatic))) ZemDcStatic();
    binding->core = core ? core : &ZemDcStandaloneXml::get();
    return binding;
  });
}

}  // namespace

ZemDataCore::~ZemDataCore() = default;

ZemDataCore& ZemDataCore::get() { return *bound().core; }
