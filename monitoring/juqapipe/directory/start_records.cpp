#include "directory/entry_values.h"
#include "directory/hoz_init.h"
#include "directory/make_dn.h"
#include "hozbase/trace_note.h"
#include "pylldc/pyl_bridge.h"
#include "pylldc/pyl_business_element.h"
#include "pylldc/pyl_dir_interface.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

void defaults(StartRecord* start) {
  start->minimum = start->maximum = start->autoStart = 0;
  start->fileInformation.clear();
  start->parameters.clear();
  start->environmentStyle.clear();
  if (!start->subsystemSet) start->subsystem = "none";
}

template <class Entry>
void fill(Entry& entry, StartRecord* start) {
  start->minimum = entry.minInstances();
  start->maximum = entry.maxInstances();
  start->autoStart = entry.autoStart();
  start->fileInformation = entry.fileInformation() ? entry.fileInformation() : "";
  start->parameters = entry.parameters() ? entry.parameters() : "";
  start->environmentStyle = entry.environmentStyle() ? entry.environmentStyle() : "";
  if (!start->subsystemSet) {
    const char* value = FirstValue(entry, "subsystem");
    start->subsystem = value ? value : "none";
    start->subsystemSet = true;
  }
  if (!start->subsystemIdSet) {
    const char* value = FirstValue(entry, "subsystemid");
    start->subsystemId = value ? value : "";
    start->subsystemIdSet = true;
  }
}

}  // namespace

// The caller holds DirectoryLock.
bool HozInit::readRecord(const char* name, int kind, std::unique_ptr<pylDirEntry>* record) {
  if (kind == 1 && !*record) record->reset(new pylBusinessElement);
  if (kind == 2 && !*record) record->reset(new pylBridge);
  if (kind != 1 && kind != 2) record->reset();
  if (*record) {
    ++startReads;
    const pylEntryType type = kind == 1 ? pylETBusinessElement : pylETBridge;
    if (!DirInterface->get(&Ctl, name, type, record->get())) record->reset();
  }
  return *record != nullptr;
}

int HozInit::ReadStart(const char* name, int kind, StartRecord* start) {
  const bool open = IsLdapConnect() == 1;
  if (!open && !start->record) {
    defaults(start);
    return 0;
  }
  DirectoryLock.Lock();
  if (open) {
    const hoz::TimeValue now = hoz::CurrentTime();
    const int32_t count = DirInterface->getModCount(&Ctl);
    if (count != start->modCount && static_cast<uint32_t>(hoz::DiffSeconds(now, start->lastRead)) >
                                        static_cast<uint32_t>(*refs.checkTime)) {
      start->modCount = count;
      start->lastRead = now;
      // Copies taken from the directory go; a default stays.
      if (start->subsystemSet && start->subsystem != "none") start->subsystemSet = false;
      if (start->subsystemIdSet && !start->subsystemId.empty()) start->subsystemIdSet = false;
      readRecord(name, kind, &start->record);
    }
  }
  if ((kind == 1 || kind == 2) && start->record) {
    if (kind == 1)
      fill(static_cast<pylBusinessElement&>(*start->record), start);
    else
      fill(static_cast<pylBridge&>(*start->record), start);
  } else {
    if (kind == 1) HOZ_ERROR_NOTE("Failed to allocate BE");
    if (kind == 2) HOZ_ERROR_NOTE("Failed to allocate Bridge");
    defaults(start);
  }
  const int held = start->record != nullptr;
  DirectoryLock.Unlock();
  return held;
}

int HozInit::ReadDynamic(const char* name, int kind, DynamicSettings* dynamic) {
  if (IsLdapConnect() != 1) {
    if (dynamic->modCount != -1) return 1;
    dynamic->cost = 100;
    dynamic->availability = 1;
    return 0;
  }
  DirectoryLock.Lock();
  const hoz::TimeValue now = hoz::CurrentTime();
  const int32_t count = DirInterface->getModCount(&Ctl);
  if (count == dynamic->modCount ||
      static_cast<uint32_t>(hoz::DiffSeconds(now, dynamic->lastRead)) <
          static_cast<uint32_t>(*refs.ctime)) {
    HOZ_NOTE("No change or last change not more than %d seconds ago", *refs.ctime);
    DirectoryLock.Unlock();
    return 1;
  }
  int result = 0;
  ++startReads;
  if (!MakeDn(&DnBuffer, name, kind == 1 ? ",dc=BusinessElement" : ",dc=Bridge") ||
      DirInterface->getEntriesFromBase(&Ctl, DnBuffer.c_str(), pylSearchBase, "objectclass=*") ==
          -1) {
    HOZ_NOTE("Defaults used as get failed");
    dynamic->cost = 100;
    dynamic->availability = 1;
  } else {
    dynamic->modCount = count;
    dynamic->lastRead = now;
    result = 1;
    if (DirInterface->CountEntries(&Ctl) >= 1) {
      pylFreeForm& entry = DirInterface->getEntry(&Ctl, 0);
      if (kind == 1) {
        const char* cost = PresentValue(entry, "class");
        dynamic->cost = cost ? NumberValue(cost) : 100;
        HOZ_NOTE("Cost = %d", dynamic->cost);
      }
      int availability = 1;
      if (const char* control = PresentValue(entry, "appmgrcontrol")) {
        HOZ_NOTE("appmgrcontrol = %d", NumberValue(control));
        if (NumberValue(control) == 1) {
          if (const char* temp = PresentValue(entry, "tempavail")) {
            HOZ_NOTE("tempavail = %d", NumberValue(temp));
            availability = NumberValue(temp) == 1 ? 1 : 0;
          }
        }
      }
      if (const char* avail = PresentValue(entry, "availability")) {
        HOZ_NOTE("availability = %d", NumberValue(avail));
        if (NumberValue(avail) != 1) availability = 0;
      }
      dynamic->availability = availability;
    }
  }
  DirectoryLock.Unlock();
  return result;
}

int HozInit::CheckName(const char* name) {
  if (IsLdapConnect() != 1) return 0;
  DirectoryLock.Lock();
  int found = 0;
  if (MakeDn(&DnBuffer, name, ",dc=BusinessElement"))
    found = DirInterface->getEntriesFromBase(&Ctl, DnBuffer.c_str(), pylSearchBase,
                                             "objectclass=*") >= 1;
  DirectoryLock.Unlock();
  return found;
}

}  // namespace juq
