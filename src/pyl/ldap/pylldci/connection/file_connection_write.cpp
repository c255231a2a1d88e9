// The LDIF file back end: additions, removals, modifications and moves.
// Each change that succeeds in the store is written to the file at once.
#include <cstdlib>
#include <memory>
#include <new>

#include "file_connection_report.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/entry_model/pyl_directory_layout.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

constexpr int kStoreLock = 3;

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using OwnedDn = std::unique_ptr<char, FreeText>;

bool present(const char* text) { return text && *text; }

// Adds a new attribute to the object; false when it cannot be made.
bool addPair(FFObject& object, const char* name, const char* value) {
  auto* attribute = new (std::nothrow) FFAttribute(name, value);
  if (!attribute || !attribute->getName()) {
    delete attribute;
    return false;
  }
  return object.AddAttribute(nullptr, attribute);
}

}  // namespace

FFObject* pylFileConnection::buildObject(PYLXCTL* ctl, const std::string& dn, pylEntry* attributes,
                                         const char* name) {
  std::unique_ptr<FFObject> object(new (std::nothrow) FFObject);
  if (!object || !addPair(*object, "dn", dn.c_str())) {
    reportFileError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLRC_LDIF_ADD_FAILURE, 1, name, __LINE__);
    return nullptr;
  }
  for (int i = 0; attributes && i < attributes->pairCount(); ++i) {
    const auto& [pairName, value] = attributes->pair(i);
    if (!addPair(*object, pairName.c_str(), value.c_str())) {
      reportFileError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLRC_LDIF_ADD_FAILURE, 3, name, __LINE__);
      return nullptr;
    }
  }
  return object.release();
}

// Adds the object (taken over) and saves: 1, or -1 reported with the text.
int pylFileConnection::storeObject(PYLXCTL* ctl, FFObject* object, const char* reportText) {
  std::unique_ptr<FFObject> owned(object);
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  if (!store || !store->AddObject(ctl, owned.get())) {
    reportFileError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLRC_LDIF_ADD_FAILURE, 5, reportText, __LINE__);
    return -1;
  }
  owned.release();
  if (!store->Save(true, ctl)) {
    reportFileError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLRC_LDIF_ADD_FAILURE, 6, reportText, __LINE__);
    return -1;
  }
  return 1;
}

int pylFileConnection::add(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                           const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileAdd,
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!m_connected) return failureTrace.exit(false);
  OwnedDn dn(nameToDn(ctl, name, type, gateway));
  const char* objectClass = pylEntryObjectClass(type, present(name));
  if (!dn || !*dn || !objectClass) return failureTrace.exit(false);
  if (attributes) {
    attributes->setServerType(true);
    attributes->set("objectclass", objectClass);
  }
  FFObject* object = buildObject(ctl, dn.get(), attributes, name);
  if (object && !attributes && !addPair(*object, "objectclass", objectClass)) {
    delete object;
    object = nullptr;
  }
  if (!object) return failureTrace.exit(false);
  return failureTrace.exit(storeObject(ctl, object, name) == 1);
}

int pylFileConnection::add(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileAdd, captureArgs(ctl, "(%p, %s)", static_cast<void*>(ctl), entry.getDN()));
  if (entry.isNULL()) return failureTrace.exit(0);
  if (!m_connected) return failureTrace.exit(-1);
  auto* object = new (std::nothrow) FFObject(entry);
  if (!object) return failureTrace.exit(-1);
  return failureTrace.exit(storeObject(ctl, object, entry.getDN()));
}

int pylFileConnection::remove(PYLXCTL* ctl, const char* dn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileRemove, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(dn)));
  if (!m_connected) return failureTrace.exit(false);
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  FFObject* object = store && dn ? store->FindObject(dn) : nullptr;
  bool removed =
      object && !object->isIncomplete() && store->RemoveObject(object) && store->Save(true, ctl);
  if (!removed)
    reportFileError(ctl, PYLRC_LDIF_DELETE_FAILURE, PYLRC_LDIF_DELETE_FAILURE, 1, dn, __LINE__);
  return failureTrace.exit(removed);
}

int pylFileConnection::remove(PYLXCTL* ctl, const char* name, pylEntryType type,
                              const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileRemove,
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!m_connected) return failureTrace.exit(false);
  OwnedDn dn(nameToDn(ctl, name, type, gateway));
  if (!dn || !*dn) return failureTrace.exit(false);
  return failureTrace.exit(remove(ctl, dn.get()));
}

int pylFileConnection::remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileRemove, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!m_connected) return failureTrace.exit(-1);
  return failureTrace.exit(remove(ctl, entry.getDN()) ? 1 : 0);
}

// Takes the object at dn out of the store, lets addNew add its successor
// and puts the old object back when that fails. The result is addNew's; a
// missing old object is reported and the successor added all the same.
int pylFileConnection::modifyWithRestore(PYLXCTL* ctl, const std::string& dn,
                                         const char* reportText,
                                         const std::function<int()>& addNew) {
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  if (!store) return -1;
  FFObject* old = store->FindObject(dn.c_str());
  std::unique_ptr<FFObject> saved(old && !old->isIncomplete() ? old->clone() : nullptr);
  if (!saved || !store->RemoveObject(old)) {
    reportFileError(ctl, PYLRC_LDIF_DELETE_FAILURE, PYLRC_LDIF_DELETE_FAILURE, 1, reportText,
                    __LINE__);
    saved.reset();
  }
  int added = addNew();
  if (added == 1 || !saved) return added;
  // A successor that reached the store but not the file goes again.
  if (FFObject* successor = store->FindObject(dn.c_str())) store->RemoveObject(successor);
  if (store->AddObject(ctl, saved.get())) saved.release();
  return added;
}

int pylFileConnection::modify(PYLXCTL* ctl, const char* name, pylEntryType type,
                              pylEntry* attributes, const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileModify,
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), orNull(name),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!m_connected) return failureTrace.exit(false);
  OwnedDn dn(nameToDn(ctl, name, type, gateway));
  if (!dn || !*dn) {
    reportFileError(ctl, PYLRC_LDIF_DELETE_FAILURE, PYLRC_LDIF_DELETE_FAILURE, 1, name, __LINE__);
    return failureTrace.exit(false);
  }
  {
    pylLock lock(kStoreLock);
    FlatFileDB* store = FlatFileDB::GetFFPtr();
    FFObject* old = store ? store->FindObject(dn.get()) : nullptr;
    if (!old || old->isIncomplete()) {
      reportFileError(ctl, PYLRC_LDIF_DELETE_FAILURE, PYLRC_LDIF_DELETE_FAILURE, 1, name, __LINE__);
      return failureTrace.exit(false);
    }
  }
  int added = modifyWithRestore(ctl, dn.get(), name,
                                [&] { return add(ctl, name, type, attributes, gateway) ? 1 : -1; });
  if (added != 1)
    reportFileError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLRC_LDIF_ADD_FAILURE, 2, name, __LINE__);
  return failureTrace.exit(added == 1);
}

int pylFileConnection::modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileModify, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!m_connected) return failureTrace.exit(-1);
  if (entry.isNULL()) return failureTrace.exit(0);
  return failureTrace.exit(
      modifyWithRestore(ctl, entry.getDN(), entry.getDN(), [&] { return add(ctl, entry); }));
}

int pylFileConnection::move(PYLXCTL* ctl, const char* name, const char* newName, pylEntryType type,
                            const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileMove,
      captureArgs(ctl, "(%p,%s,%s,%X,%s)", static_cast<void*>(ctl), orNull(name), orNull(newName),
                  static_cast<unsigned>(type), orNull(gateway)));
  if (!name || !newName || !m_connected) return failureTrace.exit(false);
  OwnedDn oldDn(nameToDn(ctl, name, type, gateway));
  OwnedDn newDn(nameToDn(ctl, newName, type, gateway));
  if (!oldDn || !*oldDn || !newDn || !*newDn) return failureTrace.exit(false);
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  FFObject* object = store ? store->FindObject(oldDn.get()) : nullptr;
  FFObject* taken = store ? store->FindObject(newDn.get()) : nullptr;
  bool moved = object && (!taken || taken == object) &&
               store->RenameObject(ctl, object, name, oldDn.get(), newName, newDn.get()) &&
               store->Save(true, ctl);
  if (!moved)
    reportFileError(ctl, PYLRC_LDIF_RENAME_FAILURE, PYLRC_LDIF_RENAME_FAILURE, 1, name, __LINE__);
  return failureTrace.exit(moved);
}

int pylFileConnection::move(PYLXCTL* ctl, const char* dn, const char* newDn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileMove,
      captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), orNull(dn), orNull(newDn)));
  if (!m_connected) return failureTrace.exit(-1);
  if (!dn || !newDn) return failureTrace.exit(-1);
  pylFreeFormImpl copy;
  {
    pylLock lock(kStoreLock);
    FlatFileDB* store = FlatFileDB::GetFFPtr();
    FFObject* object = store ? store->FindObject(dn) : nullptr;
    if (!object || object->isIncomplete()) return failureTrace.exit(-1);
    copy.loadFlatFileObject(object);
  }
  copy.setDN(newDn);
  if (add(ctl, copy) != 1) return failureTrace.exit(-1);
  return failureTrace.exit(remove(ctl, dn) ? 1 : -1);
}
