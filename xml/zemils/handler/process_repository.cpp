#include <memory>
#include <mutex>

#include "ils_handler.h"
#include "vobcore/repository.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

VobRepository& zemIlsProcessRepository() {
  // Made once and never released: the exit may run while the process ends.
  static std::once_flag once;
  static VobRepository* repository = nullptr;
  static VobError* failure = nullptr;
  std::call_once(once, [] {
    try {
      VobMsgFormatModule::install();
      repository = new VobRepository();
    } catch (const VobError& error) {
      failure = error.clone();
    }
  });
  if (failure != nullptr) failure->raise();
  return *repository;
}
