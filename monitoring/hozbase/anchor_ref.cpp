#include "hozbase/anchor_ref.h"

namespace hoz {

InflightDataList::InflightDataList(int sampleType, AnchorRef* listOwner)
    : SampleType(sampleType), owner(listOwner) {
  entries.SetContainer(this, "InflightDataList");
  early.SetContainer(this, "EarlyInflightList");
}

ErrDataList::ErrDataList() { alerts.SetContainer(this, "ErrDataList"); }

AnchorRef::AnchorRef() : eteList(kSampleEteComponents, this), inflightList(kSampleInflight, this) {
  dataItems.SetContainer(this, "AnchorRef DataItem list");
}

AvoAnchor* AnchorRef::Anchor() const { return static_cast<AvoAnchor*>(anchorItem.ListContainer()); }

StatBEItem* AnchorRef::Owner() const {
  return static_cast<StatBEItem*>(elementItem.ListContainer());
}

}  // namespace hoz
