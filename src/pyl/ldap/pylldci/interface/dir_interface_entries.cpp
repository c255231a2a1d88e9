// The directory interface's operations on free-form entries and searches.
#include <memory>

#include "interface_report.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

// A search the server refused keeps the interface on its server, but its
// callers get -1 for it as for any failed search; -2 stays the refusal of
// a missing argument.
int publicCount(int found) { return found == -2 ? -1 : found; }

}  // namespace

int pylDirInterfaceImpl::get(PYLXCTL* ctl, pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfGet, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!connection_) return failureTrace.exit(-1);
  std::unique_ptr<char[]> filter(entry.filter());
  int found = withBackup(ctl, [&] {
    return connection_->getEntries(ctl, entry.getDN(), pylSearchBase, filter.get());
  });
  if (found < 1) {
    recordError(ctl, PYLRC_LDAP_SEARCH_FAILURE, 6, PYLRC_LDAP_SEARCH_FAILURE, 1,
                "Error occurred in the get call.", __LINE__, kInterfaceUnit);
    return failureTrace.exit(found);
  }
  entry = connection_->getEntry(ctl, 0);
  return failureTrace.exit(found);
}

int pylDirInterfaceImpl::exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  return connection_ ? connection_->exists(ctl, entry) : -1;
}

int pylDirInterfaceImpl::add(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfAdd, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (entry.isNULL()) {
    reportInterfaceError(ctl, PYLRC_INVALID_PARAMETER, 1, "entry", __LINE__);
    return failureTrace.exit(0);
  }
  if (!connection_) return failureTrace.exit(0);
  rebind(ctl);
  return failureTrace.exit(withBackup(ctl, [&] { return connection_->add(ctl, entry); }));
}

int pylDirInterfaceImpl::remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfRemove, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (entry.isNULL()) {
    reportInterfaceError(ctl, PYLRC_INVALID_PARAMETER, 1, entry.getDN(), __LINE__);
    return failureTrace.exit(0);
  }
  if (!connection_) return failureTrace.exit(0);
  rebind(ctl);
  return failureTrace.exit(withBackup(ctl, [&] { return connection_->remove(ctl, entry); }));
}

int pylDirInterfaceImpl::modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfModify, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!connection_) return failureTrace.exit(0);
  rebind(ctl);
  return failureTrace.exit(withBackup(ctl, [&] { return connection_->modify(ctl, entry); }));
}

int pylDirInterfaceImpl::move(PYLXCTL* ctl, const char* dn, const char* newDn) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfMove,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               dn ? dn : "(null)", newDn ? newDn : "(null)"));
  if (!connection_) return failureTrace.exit(0);
  rebind(ctl);
  return failureTrace.exit(withBackup(ctl, [&] { return connection_->move(ctl, dn, newDn); }));
}

int pylDirInterfaceImpl::getEntries(PYLXCTL* ctl, const char* base, pylSearchType type,
                                    const char* filter) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfGetEntries,
      captureArgs(ctl, "(%p,%s,%d,%s)", static_cast<void*>(ctl), base ? base : "(null)",
                  static_cast<int>(type), filter ? filter : "(null)"));
  if (refuseMissing(ctl, base, 1, "base", __LINE__)) return failureTrace.exit(-2);
  if (refuseMissing(ctl, filter, 2, "filter", __LINE__)) return failureTrace.exit(-2);
  if (!connection_) return failureTrace.exit(-1);
  return failureTrace.exit(publicCount(
      withBackup(ctl, [&] { return connection_->getEntries(ctl, base, type, filter); })));
}

int pylDirInterfaceImpl::getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type,
                                            const char* filter) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfGetEntriesFromBase,
      captureArgs(ctl, "(%p,%s,%d,%s)", static_cast<void*>(ctl), base ? base : "(null)",
                  static_cast<int>(type), filter ? filter : "(null)"));
  if (refuseMissing(ctl, filter, 1, "filter", __LINE__)) return failureTrace.exit(-2);
  if (!connection_) return failureTrace.exit(-1);
  return failureTrace.exit(publicCount(
      withBackup(ctl, [&] { return connection_->getEntriesFromBase(ctl, base, type, filter); })));
}

int pylDirInterfaceImpl::list(PYLXCTL* ctl, const char* objectClass, const char* base,
                              char**& names) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfList,
      captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), objectClass ? objectClass : "(null)",
                  base ? base : "(null)"));
  names = nullptr;
  if (!connection_) return failureTrace.exit(0);
  return failureTrace.exit(
      withBackup(ctl, [&] { return connection_->list(ctl, objectClass, base, names); }));
}

int pylDirInterfaceImpl::getDNList(PYLXCTL* ctl, const char* filter, const char* base,
                                   char**& dns) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfGetDNList,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               filter ? filter : "(null)", base ? base : "(null)"));
  dns = nullptr;
  if (!connection_) return failureTrace.exit(0);
  return failureTrace.exit(
      withBackup(ctl, [&] { return connection_->getDNList(ctl, filter, base, dns); }));
}

int pylDirInterfaceImpl::CountEntries() const {
  return connection_ ? connection_->CountEntries(nullptr) : -1;
}

pylFreeFormImpl& pylDirInterfaceImpl::getEntry(PYLXCTL* ctl, int position) {
  return connection_ ? connection_->getEntry(ctl, position) : emptyEntry_;
}

int pylDirInterfaceImpl::getModCount(PYLXCTL* ctl) {
  return connection_ ? connection_->getModCount(ctl) : -1;
}
