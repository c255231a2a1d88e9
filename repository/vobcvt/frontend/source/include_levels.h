// Include levels: the main source is level 1, every copy member one more.
// Each level saves the file, include prefix, level shift and COPY chain head
// of the level around it and gets them back when its input ends.
#pragma once

#include <cstdint>

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl {

constexpr uint32_t kMaxIncludeLevel = 32;

void start_include_levels();
// Enters a level for file; level kMaxIncludeLevel or more is the fatal
// "too many nested COPY's".
void EnterIncludeLevel(tIdent file);
// Ends the current level (called when its input is closed).
void LeaveIncludeLevel();
// After an INCLURE statement opened its member: a prefix other than a blank
// becomes the include prefix; the shift is added to the level shift.
void SetIncludePrefix(char prefix, uint16_t shift);
// Finds and opens a copy member; false (with "cannot access include file"
// and the synthetic line when one was requested) when it cannot be found.
// statement is the s_copy or s_inclure node, or NoTree for include lines.
bool OpenInclude(tIdent name, tPosition position, Tree statement);

uint32_t include_level();
char include_prefix();
uint16_t level_shift();
// Head of the chain of COPY and INCLURE statements of the current level.
Tree copy_chain();
void set_copy_chain(Tree head);
// At the end of a REPLACING region: the head saved when the level above the
// current one was last entered becomes current again (kept when it never
// was), so statements met in the region are not chained twice.
void restore_chain_of_level_above();

// Where the main parser stands in an entry (0 after an entry, 2 after a
// level number, 3 after "77", 1 inside a REPLACING pass): the synthetic
// line a COPY there asks for when its member cannot be found.
int entry_context();
void set_entry_context(int context);

// Whether a REPLACING pass is running (the scanner then hands out separators
// and leaves COPY to the directive parser).
bool replacing_pass_active();
void set_replacing_pass_active(bool active);

}  // namespace vobcbl
