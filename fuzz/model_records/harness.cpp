// The monitoring model on records another process wrote: the first byte
// picks the data type and whether the reporting service is a client, the
// rest is the record. It is checked as the cache thread checks it, taken
// in by a reference of an element, and read back as every table's rows.
// Counts, lengths and texts must stay within the record's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "alerts/err_data_list.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "inflight/detail_rows.h"
#include "performance/perf_rows.h"

namespace {

hoz::CacheItem* cached(const uint8_t* data, size_t size, uint32_t type) {
  auto* item = new hoz::CacheItem;
  item->data = new unsigned char[size ? size : 1];
  if (size) std::memcpy(item->data, data, size);
  item->length = static_cast<uint32_t>(size);
  item->dataType = type;
  hoz::BeginAddUsers(&item);
  return item;
}

void readBack(hoz::AnchorRef& ref) {
  hoz::RowRequest request;
  request.originNode = "FUZZ0001:host:UQ";
  request.addRow = [](const void*) { return 1; };
  for (int kind = 0; kind <= 4; ++kind) {
    request.SampleType = kind;
    if (ref.performance)
      hoz::GetPerfDetail(*ref.performance, request, hoz::PerfOriginOf(&ref), hoz::CurrentTime());
  }
  request.SampleType = hoz::kSampleAlerts;
  hoz::GetErrData(ref.alertList, request, ref.service);
  request.SampleType = hoz::kSampleInflight;
  hoz::GetInflightData(ref.inflightList, request, ref.service);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (hoz::InstallModelHooks(), true);
  (void)installed;
  if (size == 0) return 0;
  const uint32_t type = 2 + (data[0] & 3);  // 2 in flight, 3 performance, 4 alert, 5 workflow
  const bool client = (data[0] & 4) != 0;
  ++data;
  --size;
  if (hoz::CheckRecord(type, static_cast<uint32_t>(size), client, false) !=
      hoz::RecordCheck::Accepted)
    return 0;
  auto element = std::make_unique<hoz::StatBEItem>("FUZZ", client ? 3 : 1, 1);
  auto* ref = new hoz::AnchorRef;
  ref->service.ElementType = client ? hoz::kElementClient : hoz::kElementBusiness;
  ref->service.InitDtl.SMCtrl.PerfType = 0x81;
  ref->alertsmax = 3;
  ref->inflightmessages = 3;
  ref->retaininterval = 60;
  ref->EndTime = hoz::CurrentTime();
  ref->elementItem.AddToList(&element->anchorList, 0, ref);
  // Twice, so requests meet their responses and events their entries.
  for (int round = 0; round < 2; ++round) {
    hoz::CacheItem* item = cached(data, size, type);
    switch (type) {
      case hoz::kRecordInflight:
        hoz::AnchorRefUpdateInflightData(*ref, item);
        break;
      case hoz::kRecordPerformance:
        hoz::AnchorRefUpdatePerfData(*ref, item);
        break;
      case hoz::kRecordAlert:
        hoz::AnchorRefUpdateErrData(*ref, item);
        break;
      default:
        hoz::AnchorRefUpdateWorkflowData(*ref, item);
        break;
    }
    hoz::EndAddUsers(&item);
  }
  readBack(*ref);
  return 0;
}
