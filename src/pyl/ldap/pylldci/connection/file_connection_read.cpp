// The LDIF file back end: existence, searches, lists and reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "file_connection_report.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/entry_model/pyl_dn_escape.h"
#include "pylldci/flat_file/ff_filter.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

constexpr int kStoreLock = 3;
constexpr const char* kCorrupted =
    "An object having no dn or objectclass attribute is found at %s base. Possibly corrupted LDIF.";

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using OwnedDn = std::unique_ptr<char, FreeText>;

// The value of a DN's first RDN, unescaped; a DN without '=' whole.
std::string firstRdnValue(const char* dn) {
  const char* equals = std::strchr(dn, '=');
  if (!equals) return dn;
  return pylFirstRdnValue(dn, std::string_view(dn, equals - dn));
}

// Every value of the object as the converter's next pairs.
void copyValues(const FFObject* object, pylEntry* converter) {
  FFValueScan scan;
  object->StartValueScan(scan, nullptr);
  const char* name = nullptr;
  while (const char* value = object->NextValue(scan, name)) converter->set(name, value);
  object->EndValueScan(scan);
}

}  // namespace

int pylFileConnection::exists(PYLXCTL* ctl, const char* name, pylEntryType type,
                              const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileExists,
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!m_connected) return failureTrace.exit(false);
  OwnedDn dn(nameToDn(ctl, name, type, gateway));
  return failureTrace.exit(dn && *dn && holds(dn.get()));
}

int pylFileConnection::exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileExists, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!m_connected) return failureTrace.exit(-1);
  return failureTrace.exit(holds(entry.getDN()) ? 1 : 0);
}

int pylFileConnection::getEntries(PYLXCTL* ctl, const char* base, pylSearchType type,
                                  const char* filter) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileGetEntries,
      captureArgs(ctl, "(%p,%s,%d,%s)", static_cast<void*>(ctl), orNull(base),
                  static_cast<int>(type), orNull(filter)));
  if (!m_connected) return failureTrace.exit(-1);
  if (!filter) {
    reportFileError(ctl, PYLRC_LDIF_GET_FAILURE, 7, 1, "No filter specified", __LINE__);
    return failureTrace.exit(-1);
  }
  if (!base) {
    reportFileError(ctl, PYLRC_LDIF_GET_FAILURE, 7, 2, "Base not specified", __LINE__);
    return failureTrace.exit(-1);
  }
  if (type != pylSearchBase && !checkBase(ctl, base)) {
    reportFileError(ctl, PYLRC_LDIF_GET_FAILURE, 7, 3, "Invalid base specified", __LINE__);
    return failureTrace.exit(-1);
  }
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  if (!store) return failureTrace.exit(-1);
  std::unique_ptr<FFFilter> parsed = FFFilterParser::makeFilter(filter);
  std::vector<FFObject*> candidates;
  if (type == pylSearchBase) {
    if (!parsed) {
      reportFileError(ctl, PYLRC_LDIF_GET_FAILURE, 7, 1, "Invalid filter specified", __LINE__);
      return failureTrace.exit(-1);
    }
    if (FFObject* object = store->FindObject(base)) candidates.push_back(object);
  } else if (type == pylSearchOneLevel) {
    candidates = store->Children(base);
  } else if (type == pylSearchSubtree) {
    candidates = store->Subtree(base);
  }
  FFObjectLList found;
  for (FFObject* object : candidates) {
    // The base object is checked whole; scanned objects once accepted.
    bool accepted = type != pylSearchBase && FFFilter::evalEntry(parsed.get(), object);
    if ((type == pylSearchBase || accepted) && object->isIncomplete()) {
      std::string text(std::strlen(kCorrupted) + std::strlen(base), '\0');
      text.resize(std::snprintf(text.data(), text.size(), kCorrupted, base));
      reportFileError(ctl, PYLRC_LDIF_GET_DN_FAILURE, PYLRC_LDIF_GET_DN_FAILURE, 1, text.c_str(),
                      __LINE__);
      return failureTrace.exit(-1);
    }
    if (type == pylSearchBase) accepted = FFFilter::evalEntry(parsed.get(), object);
    if (accepted) found.append(object);
  }
  m_searchResult.UpdateSearchResult(found);
  return failureTrace.exit(found.count());
}

int pylFileConnection::list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& cns) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileList,
      captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), orNull(objectClass), orNull(base)));
  if (!m_connected) return failureTrace.exit(-1);
  std::string filter = "objectclass=" + pylEscapeFileFilterValue(objectClass ? objectClass : "");
  int count = getEntries(ctl, base, pylSearchOneLevel, filter.c_str());
  cns = m_searchResult.getCNs();
  return failureTrace.exit(count);
}

int pylFileConnection::getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileGetDNList,
      captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), orNull(filter), orNull(base)));
  if (!m_connected) return failureTrace.exit(-1);
  int count = getEntries(ctl, base, pylSearchOneLevel, filter);
  dns = m_searchResult.getDNs();
  return failureTrace.exit(count);
}

int pylFileConnection::list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileList,
      captureArgs(ctl, "(%p,%X,%p,%s)", static_cast<void*>(ctl), static_cast<unsigned>(type),
                  static_cast<void*>(names), orNull(gateway)));
  if (!m_connected) return failureTrace.exit(0);
  listNames_.clear();
  listPointers_.clear();
  std::string pattern;
  if (gateway) pattern = "*dc=" + pylEscapeFileFilterValue(pylEscapeDnValue(gateway)) + ",*";
  {
    pylLock lock(kStoreLock);
    FlatFileDB* store = FlatFileDB::GetFFPtr();
    if (store) {
      FFScanContext scan;
      int32_t wanted = type == pylETGatewayDomain ? pylETGatewayConfiguration : type;
      store->StartObjectScan(scan, wanted, gateway ? "dn" : nullptr,
                             gateway ? pattern.c_str() : nullptr);
      while (FFObject* object = store->NextObject(scan))
        if (object->getDn()) listNames_.push_back(firstRdnValue(object->getDn()));
      store->EndObjectScan(scan);
    }
  }
  for (std::string& name : listNames_) listPointers_.push_back(name.data());
  listPointers_.push_back(nullptr);
  if (names) *names = listPointers_.data();
  return failureTrace.exit(static_cast<int32_t>(listNames_.size()));
}

int pylFileConnection::get(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                           const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileGet,
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!m_connected || !attributes) return failureTrace.exit(0);
  OwnedDn dn(nameToDn(ctl, name, type, gateway));
  if (!dn || !*dn) return failureTrace.exit(0);
  attributes->reset(true);
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  FFObject* object = store ? store->FindObject(dn.get()) : nullptr;
  if (!object) {
    reportFileError(ctl, PYLRC_LDIF_GET_FAILURE, PYLRC_LDIF_GET_FAILURE, 1, name, __LINE__);
    return failureTrace.exit(0);
  }
  copyValues(object, attributes);
  return failureTrace.exit(1);
}

int pylFileConnection::getSubtree(PYLXCTL* ctl, pylEntryType type, pylEntry** out,
                                  const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileGetSubtree,
      captureArgs(ctl, "(%p,%x,%p,%s)", static_cast<void*>(ctl), static_cast<unsigned>(type),
                  static_cast<void*>(out), orNull(gateway)));
  if (out) *out = nullptr;
  if (!m_connected || !out) return failureTrace.exit(0);
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  if (!store) return failureTrace.exit(0);
  std::vector<FFObject*> objects;
  FFScanContext scan;
  store->StartObjectScan(scan, type);
  while (FFObject* object = store->NextObject(scan)) objects.push_back(object);
  store->EndObjectScan(scan);
  if (objects.empty()) return failureTrace.exit(0);
  auto* converters = new (std::nothrow) pylEntry[objects.size()];
  if (!converters) return failureTrace.exit(0);
  for (size_t i = 0; i < objects.size(); ++i) {
    converters[i].setServerType(true);
    copyValues(objects[i], &converters[i]);
  }
  *out = converters;
  return failureTrace.exit(static_cast<int32_t>(objects.size()));
}
