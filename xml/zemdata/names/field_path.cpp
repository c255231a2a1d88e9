#include "zemdata/field_path.h"

#include "core/rc_set.h"
#include "zemutil/return_codes.h"

void ZemDcPath::push_back(const ZemDcPathItem& item) {
  if (item.getType() == ZemDcPathItem::TYPE_WILDCARD) {
    if (!items_.empty() && items_.back().getType() == ZemDcPathItem::TYPE_WILDCARD) return;
    hasWildcard_ = true;
  }
  items_.push_back(item);
}

void ZemDcPath::push_front(const ZemDcPathItem& item) {
  if (item.getType() == ZemDcPathItem::TYPE_WILDCARD) {
    if (!items_.empty() && items_.front().getType() == ZemDcPathItem::TYPE_WILDCARD) return;
    hasWildcard_ = true;
  }
  items_.insert(items_.begin(), item);
}

void ZemDcPath::erase() {
  hasWildcard_ = false;
  items_.clear();
}

void ZemDcAssignment::checkCopied(VobRc& rc, bool copied) {
  if (!copied) zemDcSetRc(rc, ZEMRC_NO_MATCHED_FIELDS, "No matching fields found.");
}
