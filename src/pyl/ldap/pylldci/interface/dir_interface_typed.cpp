// The directory interface's operations on typed entries and gateways.
#include <cstdlib>

#include "interface_report.h"
#include "pylldc/pyl_dir_entry.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/entry_model/pyl_dir_entry.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

struct GatewayDomain {
  pylEntryType type;
  const char* dc;
};

constexpr GatewayDomain kGatewayDomains[] = {
    {pylETGatewayConfiguration, "GatewayConfiguration"},
    {pylETToMessagePartner, "ToMessagePartner"},
    {pylETFromMessagePartner, "FromMessagePartner"},
};

const char* orNull(const char* text) { return text ? text : "(null)"; }

// Binds an entry to a converter for one import or export and unbinds it on
// every path.
template <class Entry>
class ConverterBinding {
 public:
  ConverterBinding(Entry& entry, PYLXCTL* ctl, pylEntry& converter) : entry_(entry) {
    entry_.setConvert(ctl, &converter);
  }
  ~ConverterBinding() { entry_.setConvert(nullptr, nullptr); }
  ConverterBinding(const ConverterBinding&) = delete;
  ConverterBinding& operator=(const ConverterBinding&) = delete;

 private:
  Entry& entry_;
};

template <class Entry>
bool importFrom(PYLXCTL* ctl, Entry& entry, pylEntry& converter) {
  ConverterBinding<Entry> binding(entry, ctl, converter);
  return entry.attr_import(ctl);
}

}  // namespace

#define PYL_IF_TYPED_BRACKET(id)                                               \
  FailureTraceBracket failureTrace(                                            \
      ctl, id,                                                                 \
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name), \
                  static_cast<unsigned>(type), orNull(gateway)))

bool pylDirInterfaceImpl::exists(PYLXCTL* ctl, const char* name, pylEntryType type,
                                 const char* gateway) {
  PYL_IF_TYPED_BRACKET(kFuncIdIfExists);
  if (refuseMissing(ctl, name, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  return failureTrace.exit(
      withBackup(ctl, [&] { return connection_->exists(ctl, name, type, gateway); }) > 0);
}

bool pylDirInterfaceImpl::get(PYLXCTL* ctl, const char* name, pylEntryType type, pylDirEntry* entry,
                              const char* gateway) {
  PYL_IF_TYPED_BRACKET(kFuncIdIfGet);
  if (refuseMissing(ctl, name, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (refuseMissing(ctl, entry, 2, "pEntry", __LINE__)) return failureTrace.exit(false);
  if (entry->schemaType() != type) {
    reportInterfaceError(ctl, PYLRC_INVALID_PARAMETER, 3, "type", __LINE__);
    return failureTrace.exit(false);
  }
  if (!connection_) return failureTrace.exit(false);
  pylEntry converter(isFileMode());
  int answer = withBackup(
      ctl, [&] { return connection_->get(ctl, name, type, &converter, gateway); },
      [&] {
        converter.reset(true);
        return true;
      });
  if (answer != 1) return failureTrace.exit(false);
  return failureTrace.exit(importFrom(ctl, *entry, converter));
}

bool pylDirInterfaceImpl::getI(PYLXCTL* ctl, const char* name, pylEntryType type,
                               pylDirEntryImpl* entry) {
  const char* gateway = nullptr;
  PYL_IF_TYPED_BRACKET(kFuncIdIfGetI);
  if (!connection_ || !entry) return failureTrace.exit(false);
  pylEntry converter(isFileMode());
  int answer = withBackup(
      ctl, [&] { return connection_->get(ctl, name, type, &converter, nullptr); },
      [&] {
        converter.reset(true);
        return true;
      });
  if (answer != 1) return failureTrace.exit(false);
  if (!importFrom(ctl, *entry, converter)) {
    recordError(ctl, PYLRC_LDAP_INVALID_RECORD, 0, PYLRC_LDAP_INVALID_RECORD, 1, name, __LINE__,
                kInterfaceUnit, kErrorTypeTransientKeepMain);
    return failureTrace.exit(false);
  }
  return failureTrace.exit(true);
}

int pylDirInterfaceImpl::list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway) {
  const char* name = nullptr;
  PYL_IF_TYPED_BRACKET(kFuncIdIfList);
  if (!connection_) return failureTrace.exit(-1);
  return failureTrace.exit(
      withBackup(ctl, [&] { return connection_->list(ctl, type, names, gateway); }));
}

bool pylDirInterfaceImpl::exportInto(PYLXCTL* ctl, pylDirEntry& entry, pylEntry& converter) {
  ConverterBinding<pylDirEntry> binding(entry, ctl, converter);
  return entry.attr_export(ctl);
}

bool pylDirInterfaceImpl::changeTyped(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway,
                                      bool adding) {
  pylEntry converter(isFileMode());
  if (!exportInto(ctl, entry, converter)) return false;
  rebind(ctl);
  const char* name = entry.getName();
  pylEntryType type = entry.schemaType();
  auto call = [&] {
    return adding ? connection_->add(ctl, name, type, &converter, gateway)
                  : connection_->modify(ctl, name, type, &converter, gateway);
  };
  auto prepare = [&] {
    converter.reset(true);
    return exportInto(ctl, entry, converter);
  };
  return withBackup(ctl, call, prepare) > 0;
}

bool pylDirInterfaceImpl::add(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfAdd,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               orNull(entry.getName()), orNull(gateway)));
  if (!connection_) return failureTrace.exit(false);
  return failureTrace.exit(changeTyped(ctl, entry, gateway, true));
}

bool pylDirInterfaceImpl::modify(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIfModify,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               orNull(entry.getName()), orNull(gateway)));
  if (!connection_) return failureTrace.exit(false);
  return failureTrace.exit(changeTyped(ctl, entry, gateway, false));
}

bool pylDirInterfaceImpl::remove(PYLXCTL* ctl, const char* name, pylEntryType type,
                                 const char* gateway) {
  PYL_IF_TYPED_BRACKET(kFuncIdIfRemove);
  if (refuseMissing(ctl, name, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  rebind(ctl);
  return failureTrace.exit(
      withBackup(ctl, [&] { return connection_->remove(ctl, name, type, gateway); }) > 0);
}

bool pylDirInterfaceImpl::remove(PYLXCTL* ctl, const char* dn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfRemove, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(dn)));
  if (refuseMissing(ctl, dn, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  rebind(ctl);
  return failureTrace.exit(withBackup(ctl, [&] { return connection_->remove(ctl, dn); }) > 0);
}

bool pylDirInterfaceImpl::move(PYLXCTL* ctl, const char* oldName, const char* newName,
                               pylEntryType type, const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfMove,
      captureArgs(ctl, "(%p,%s,%s,%X,%s)", static_cast<void*>(ctl), orNull(oldName),
                  orNull(newName), static_cast<unsigned>(type), orNull(gateway)));
  if (refuseMissing(ctl, oldName, 1, "oldName", __LINE__)) return failureTrace.exit(false);
  if (refuseMissing(ctl, newName, 2, "newName", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  rebind(ctl);
  return failureTrace.exit(connection_->move(ctl, oldName, newName, type, gateway) > 0);
}

const char* pylDirInterfaceImpl::constructDn(PYLXCTL* ctl, const char* name, pylEntryType type,
                                             const char* gateway) {
  PYL_IF_TYPED_BRACKET(kFuncIdIfConstructDn);
  lastDn_.reset();
  if (connection_) {
    char* dn = connection_->nameToDn(ctl, name, type, gateway);
    if (dn && *dn) lastDn_ = dn;
    std::free(dn);
  }
  return failureTrace.exit(lastDn_ ? lastDn_->c_str() : nullptr);
}

const char* pylDirInterfaceImpl::getContextNamespace(PYLXCTL* ctl) {
  return connection_ ? connection_->getContextNamespace(ctl) : nullptr;
}

bool pylDirInterfaceImpl::addDomain(PYLXCTL* ctl, pylEntryType type, const char* name,
                                    const char* gateway) {
  const char* dc = type == pylETGatewayDomain ? name : nullptr;
  for (const GatewayDomain& domain : kGatewayDomains) {
    if (domain.type == type) dc = domain.dc;
  }
  pylEntry converter(isFileMode());
  converter.set("dc", dc);
  auto prepare = [&] {
    converter.reset(true);
    return converter.set("dc", dc);
  };
  return withBackup(
             ctl, [&] { return connection_->add(ctl, name, type, &converter, gateway); }, prepare) >
         0;
}

bool pylDirInterfaceImpl::removeDomain(PYLXCTL* ctl, pylEntryType type, const char* name,
                                       const char* gateway) {
  return withBackup(ctl, [&] { return connection_->remove(ctl, name, type, gateway); }) > 0;
}

bool pylDirInterfaceImpl::addGateway(PYLXCTL* ctl, const char* name) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfAddGateway, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(name)));
  if (refuseMissing(ctl, name, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  rebind(ctl);
  if (!addDomain(ctl, pylETGatewayDomain, name, nullptr)) return failureTrace.exit(false);
  for (const GatewayDomain& domain : kGatewayDomains) addDomain(ctl, domain.type, nullptr, name);
  return failureTrace.exit(true);
}

bool pylDirInterfaceImpl::removeGateway(PYLXCTL* ctl, const char* name) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfRemoveGateway,
      captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(name)));
  if (refuseMissing(ctl, name, 1, "name", __LINE__)) return failureTrace.exit(false);
  if (!connection_) return failureTrace.exit(false);
  rebind(ctl);
  for (const GatewayDomain& domain : kGatewayDomains) removeDomain(ctl, domain.type, nullptr, name);
  return failureTrace.exit(removeDomain(ctl, pylETGatewayDomain, name, nullptr));
}
