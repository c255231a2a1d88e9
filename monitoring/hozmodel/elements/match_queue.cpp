#include <cstring>

#include "agent/model_note.h"
#include "hozbase/agent_framework.h"
#include "hozmodel/stat_be_item.h"
#include "requests/queue_location.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

int StatBEItem::MatchQueue(const char* queue) const {
  auto* ref = static_cast<const AnchorRef*>(anchorList.FirstObject());
  if (!ref || !queue) return 0;
  char own[kInitDtlText + 1];
  AVO_CopyUnpad(own, ref->service.InitDtl.InputQueueName, kInitDtlText);
  HOZ_NOTE("Comparing to %s", own);
  if (std::strcmp(own, queue) == 0) return 1;
  const QueueLocation parts = SplitQueueLocation(own);
  char low[kInitDtlText + 1];
  AVO_CopyUnpad(low, parts.netLow, kInitDtlText);
  HOZ_NOTE("Comparing to %s", low);
  return std::strcmp(low, queue) == 0 ? 1 : 0;
}

}  // namespace hoz
