#include "ils_handler.h"
#include "vobcore/repository.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

namespace {

struct Made {
  VobRepository* repository = nullptr;
  VobError* failure = nullptr;
};

}  // namespace

VobRepository& zemIlsProcessRepository() {
  // Made once and never released: the exit may run while the process ends.
  // A static's own guard, not call_once, which costs thread-local stores
  // on every call, and this is asked for with every decision.
  static const Made made = [] {
    Made result;
    try {
      VobMsgFormatModule::install();
      result.repository = new VobRepository();
    } catch (const VobError& error) {
      result.failure = error.clone();
    }
    return result;
  }();
  if (made.failure != nullptr) made.failure->raise();
  return *made.repository;
}
