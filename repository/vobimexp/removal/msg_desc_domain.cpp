/*
 * Hands out the MessageDescription domain through vobPoolGet, which gets a shared lock, a list of
 * pool controls and the function that builds and registers the domain.
 */
#include "vobcore/impl/gen_domain.h"
#include "vobtool/stanza_dir_ex.h"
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
  static const char* const kAttributes[] = {"encryption", "authorization", "messagetype",
                                            "etecontrol", "audit",         "inflight",
                                            "entry",      "qoventry"};
  auto domain = std::make_unique<VobGenDomain>("MessageDescription");
  // The 8 is the length of kAttributes and must change with it, or entries would be missed or read
  // past the end.
  domain->setStanzaInfo("MessageDescription", "", 0, nullptr, 8, kAttributes, nullptr);
  domain->setReservedChars(u"");
  domain->registerInstance();
  return domain.release();
}

}  // namespace

const VobGenDomain& vobMsgDescDomain() {
  static VobPoolCtrl ctrl;
  return vobPoolGet<VobGenDomain>(ctrl, domainLock(), domainPoolList(), buildDomain);
}
