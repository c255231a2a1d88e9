// Item extraction: what the definition stages need of one data description
// entry (or one level-88 value) of the syntax tree, gathered into the item
// record, with a description that restates the entry's clauses.
#pragma once

#include <string>

#include "items/item_record.h"
#include "tree/tree_nodes.h"

// The entry's data name (as written unless the text was replaced).
void vobCblAheadObjExtr(vobcbl::Tree entry, VobCblObjCtx& item);
// Fills the record from an entry, a clause or a VALUE operand.
void vobCblExtractObj(vobcbl::Tree node, VobCblObjCtx& item);
// Whether the entry (or the declaration's entry) begins with REDEFINES name.
bool vobCblIsRedefining(vobcbl::Tree node, const std::string& name);
// The words of a clause, usage, sign or figurative code; null when none.
const char* vobCblClauseName(uint16_t code);
