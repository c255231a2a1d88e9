// One filled item record as one message-format definition: a fixed-width
// group, a string, a binary or a number, with its VALUE as default value.
#pragma once

#include "items/item_record.h"
#include "vobcore/count_ref.h"
#include "vobmf/data_def.h"

using VobCblDefRef = VobCountRef<VobDataDefImpl>;

VobCblDefRef vobCblCreateDef(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblDefRef vobCblCreateGrp(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblDefRef vobCblCreateStr(VobCblGrpCtx& group, VobCblObjCtx& item);
bool vobCblIsNumberByUsage(VobCblGrpCtx& group, VobCblObjCtx& item);
