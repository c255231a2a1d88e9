#include "dictionaries/dictionary_domain.h"
#include "vobcore/stanza/stanza.h"

#include <memory>

#include "vobcore/impl/gen_domain.h"
#include "vobutil/pool_ctrl.h"

namespace {
VobMutex& domainLock() {
  // Made when the library is loaded, before any thread can ask.
  static VobMutex lock;
  return lock;
}
[[maybe_unused]] VobMutex& domainLockAtLoad = domainLock();

VobPoolCtrlList& domainPoolList() {
  static VobPoolCtrlList list;
  return list;
}

VobGenDomain* buildDomain() {
  static const char* const kAttributes[] = {"entry"};
  auto domain = std::make_unique<VobGenDomain>("Dictionary");
  domain->setStanzaInfo("Dictionary", "300", 0, nullptr, 1, kAttributes, nullptr);
  domain->registerInstance();
  return domain.release();
}
}  // namespace

const VobGenDomain& zemMpDictionaryDomain() {
  static VobPoolCtrl ctrl;
  return vobPoolGet<VobGenDomain>(ctrl, domainLock(), domainPoolList(), buildDomain);
}
