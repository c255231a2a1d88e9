// Entry operations of the LDAP directory adapter. Reads are repeated while
// the adapter switches to its backup LDIF file.
#include "ldap_adapter_support.h"
#include "vobcore/free_form.h"
#include "vobcore/ldap_dir_interface_adapter.h"
#include "vobcore/stanza_error_msg.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
constexpr int32_t kLdapNoSuchObject = 32;

bool isNoSuchObject(const DException* ex) {
  // The LDAP code counts only together with a failed search. The exception must not be null, which
  // exists() tests first.
  return ex->getResultCode() == DEXC_SEARCH && ex->getLdapErrorCode() == kLdapNoSuchObject;
}

// Operations this adapter does not offer yet refuse plainly.
[[noreturn]] void refuse() {
  VOB_LDAP_RAISE(VOBRC_STANZA_NOT_SUPPORTED, VobStanzaErrorMsg::notSupported());
}
}  // namespace

// Tells an absent entry from a failed read: no exception means present, no such object means
// absent, and other errors go to checkLdapError, with true as the result if that returns.
bool VobLDAPDirInterfaceAdapter::exists(const VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  // The lock is held over the repeated reads too, so the switch to the backup happens under it.
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  VobLdapOwned<DEntry> entry(m_conn);
  // The read runs at least once and again for as long as tryBackup asks for it, so the slot tested
  // below belongs to the last read.
  do {
    entry.reset(m_conn.read(form.getDn().c_str(), ex.out()));
  } while (tryBackup(ex.slot(), false));
  if (ex.get() == nullptr) return true;
  // This has to come before checkLdapError, since an absent entry is a normal answer here.
  if (isNoSuchObject(ex.get())) return false;
  checkLdapError(ex.get());
  return true;
}

// Nothing is moved: both DNs are traced if flow tracing is on, then the call raises.
void VobLDAPDirInterfaceAdapter::move(const VobFreeFormAdapter& from, const VobFreeFormAdapter& to) {
  VOB_TRACE_ENTRY();
  if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - From free form DN=" << from.getDn() << std::flush;
    trc.os(__LINE__) << "Flow - To   free form DN=" << to.getDn() << std::flush;
  }
  const std::string message = VobStanzaErrorMsg::notSupported();
  if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << message << std::flush;
  VOB_LDAP_RAISE(VOBRC_STANZA_NOT_SUPPORTED, message);
}

// No return value is needed, because refuse is declared noreturn and leaves by raising.
bool VobLDAPDirInterfaceAdapter::get(VobFreeFormAdapter&) { refuse(); }
void VobLDAPDirInterfaceAdapter::list(const VobFreeFormAdapter&, VobUniTextList&) { refuse(); }
void VobLDAPDirInterfaceAdapter::search(VobSearchSetList&, const VobSearchSet&, const std::string&,
                                        int) {
  refuse();
}
void VobLDAPDirInterfaceAdapter::search(const std::string&, const std::string&, bool,
                                        VobUniTextList&) {
  refuse();
}
void VobLDAPDirInterfaceAdapter::search(const VobFreeFormAdapter&, const std::string&,
                                        VobUniTextList&) {
  refuse();
}
void VobLDAPDirInterfaceAdapter::searchEx(const std::string&, const std::string&, int,
                                          VobUniTextList&) {
  refuse();
}
void VobLDAPDirInterfaceAdapter::add(const VobFreeFormAdapter&) { refuse(); }
void VobLDAPDirInterfaceAdapter::remove(const VobFreeFormAdapter&) { refuse(); }
void VobLDAPDirInterfaceAdapter::modify(const VobFreeFormAdapter&) { refuse(); }
