// The declaration walk: record by record and item by item, every declared
// item becomes a definition that either lives inside its parent group or
// stands alone (a record, a redefined or a redefining item) in the
// definition file.
#pragma once

#include <string>

#include "items/item_record.h"
#include "tree/tree_nodes.h"

class VobGroupDefImpl;

// Converts the declarations from start on and writes the definition file.
void vobCblConvertDecls(vobcbl::Tree start);
// Converts decl and the declarations that follow it in its list; parentGrp
// is the enclosing group, null at record level.
void vobCblTraverseDecl(vobcbl::Tree decl, VobCblGrpCtx& grpCtx, VobGroupDefImpl* parentGrp);
// The item's name; FILLER and unnamed items are FILLER1, FILLER2, ... per group.
std::string vobCblItemName(VobCblGrpCtx& grpCtx, const VobCblObjCtx& item);
// A level-88 value as a restriction value: blanks at either end and control
// characters written as escapes ("\h0020").
std::u16string vobCblRestrictionText(const std::u16string& value);
