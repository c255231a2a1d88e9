// Alert records into the model: the reference's own list, trimmed to its
// limit, and the lists of the "Intervalized" alert requests reading it.
#include "alerts/err_data_list.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"

namespace hoz {

int AnchorRefUpdateErrData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element) return 0;
  element->Lock();
  UpdateErrData(ref.alertList, ref, item, 0);
  for (GenericItem* at = ref.dataItems.Head(); at; at = at->Next()) {
    auto* data = static_cast<DataItem*>(at->Object());
    if (data->DataType == 1 && data->SampleType == kSampleAlerts && data->pData)
      UpdateErrData(*static_cast<ErrDataList*>(data->pData), ref, item, 1);
  }
  element->Unlock();
  return 1;
}

}  // namespace hoz
