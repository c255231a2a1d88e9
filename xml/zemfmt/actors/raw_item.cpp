/*
 * Answers -1 as the default output length, whatever the actor and object.
 */
#include "zemfmt/raw_item.h"

ZemRawItem::~ZemRawItem() = default;

int32_t ZemRawItem::getOutLength(ZemActor&, const ZemDcObjectRef&) { return -1; }
