#include "agent/model_note.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "references/reference_age.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

uint32_t EndedSeconds(const AnchorRef& ref, TimeValue now) {
  // A reference that ended after now was taken has been ended no time.
  return ElapsedSeconds(now, ref.EndTime);
}

void StatBEList::AgeAnchorRef() {
  const TimeValue now = CurrentTime();
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    e->Lock();
    for (GenericItem* i = e->anchorList.Head(); i;) {
      auto* ref = static_cast<AnchorRef*>(i->Object());
      i = i->Next();
      if (ref->Anchor()) continue;
      const uint32_t elapsed = EndedSeconds(*ref, now);
      if (ref->dataItems.Count() == 0) {
        if (elapsed <= static_cast<uint32_t>(ref->retaininterval)) continue;
        HOZ_NOTE("Application ended, retain interval expired");
      } else if (elapsed <= kSamplesRetainSeconds) {
        HOZ_NOTE("Application still has samples");
        continue;
      } else {
        HOZ_NOTE("Application ended over 24 hours ago");
      }
      DeleteAnchorRef(ref);
    }
    e->Unlock();
  }
}

}  // namespace hoz
