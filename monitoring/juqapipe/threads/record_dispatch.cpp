/*
 * Decides for each record taken from a handed-over list whether the model gets it. Both functions
 * open the item with BeginAddUsers and close it with EndAddUsers, so it is freed unless the model
 * raised its user count in between.
 */
#include "threads/record_dispatch.h"

#include <cstring>

#include "directory/hoz_init.h"
#include "hozbase/record_types.h"
#include "hozbase/trace_note.h"
#include "settings/global_info.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr uint32_t kByHandle = 8;
constexpr uint32_t kById = 9;
constexpr uint32_t kTimeValue = 10;

}  // namespace

void DispatchServiceRecord(AgentModel* model, const ServiceSide& side, hoz::CacheItem* item) {
  hoz::BeginAddUsers(&item);
  const uint32_t type = item->dataType;
  HOZ_NOTE("Data type %X, length %u", type, item->length);
  const hoz::RecordCheck check =
      hoz::CheckRecord(type, item->length, side.client, side.watchPresent);
  if (check == hoz::RecordCheck::Accepted) {
    if (model) model->UpdateData(type, side.ref, &item);
  } else if (check == hoz::RecordCheck::NoWatch)
    HOZ_NOTE("Not a client or Lumetra not present, Lumetra data ignored");
  else
    HOZ_NOTE("%s", hoz::CheckNote(check, type).c_str());
  // The pointer is tested again because earlier calls received its address and may have changed
  // it.
  if (item) hoz::EndAddUsers(&item);
}

void DispatchSubsystemRecord(AgentModel* model, const SubsystemSide& side, hoz::CacheItem* item) {
  hoz::BeginAddUsers(&item);
  const char* name = side.name.c_str();
  const char* id = side.id.c_str();
  const unsigned char* data = item->data;
  if (!model) {
    // Nothing keeps process reports without the model.
  } else if (item->dataType == kByHandle && item->length == 48) {
    model->FindProcessByHandle(data, item->length, name, id);
  } else if (item->dataType == kById && item->length == 44) {
    model->FindProcessById(data, item->length, name, id);
  } else if (item->dataType == kTimeValue && item->length == 8) {
    // The model handles the time value before the automatic start runs for the same subsystem.
    // Without a model, a time value starts nothing either.
    model->CleanProcessByTime(data, item->length, name, id);
    if (HozInit* init = Global().hozInit) init->AutoStart(1, 1, name, id);
  }
  if (item) hoz::EndAddUsers(&item);
}

}  // namespace juq
