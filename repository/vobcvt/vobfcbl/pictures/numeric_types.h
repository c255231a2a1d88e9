// Primitive definitions of numeric items, chosen by USAGE, PICTURE, SIGN
// and BLANK WHEN ZERO. Errors are reported through the log and end the
// conversion with VobCvtError.
#pragma once

#include "items/item_record.h"
#include "vobcore/count_ref.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"

using VobCblPrimitiveRef = VobCountRef<VobPrimitiveDefImpl>;

VobCblPrimitiveRef vobCblCreateNumber(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblPrimitiveRef vobCblCreateTextNum(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblPrimitiveRef vobCblCreateBinNum(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblPrimitiveRef vobCblCreateTextExtrFloat(VobCblGrpCtx& group, VobCblObjCtx& item);
VobCblPrimitiveRef vobCblCreateTextNumEdited(VobCblGrpCtx& group, VobCblObjCtx& item);
void vobCblCheckPointLoc(VobCblPicProps* picProps, VobNumberDefImpl& number);

// A one-character pad.
VobSyntaxObject vobCblPad(char c);
// A right-justified string of the given width and pad.
VobCblPrimitiveRef vobCblMakeString(int width, char pad);
