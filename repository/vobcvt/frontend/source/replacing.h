// The REPLACING pass: the tokens of a region (a copy member, or the rest
// of the source after a REPLACE statement) are copied to a temporary file
// with the replacements of the clauses written in, keeping lines and
// columns where possible; the file is then scanned like a member while a
// mapping table turns its positions back into those of the replaced text.
#pragma once

#include "support/position.h"
#include "tree/tree_nodes.h"

namespace vobcbl {

void start_replacing();
// Starts a pass over the rest of the current member (for_copy) or of the
// source; refused with "can not handle nested REPLACING" while one runs or
// its file is still read.
void BeginReplacing(tIdent file, Tree list, bool for_copy);
// At the end of an include level: closes the mapping of a finished pass,
// or removes the temporary file once it has been read.
void EndReplacing();
// Runs the pass when one is active: copies the region to the temporary
// file and pushes that file as the current input.
void run_replacing_pass();
// Turns a position in the temporary file into the replaced text's.
void map_replaced_position(tPosition& position);
bool mapping_active();
// Parses a COPY (63) or INCLURE (13) statement met inside a pass with the
// directive parser, the pass suspended meanwhile; the token it stopped at.
int RunStatementParser(int code);
// Removes a temporary file that was made and not yet read to its end.
void stop_replacing();
// The replacing level (0: none).
uint32_t replacing_level();

constexpr std::size_t kMaxReplacingTokens = 1u << 16;
constexpr std::size_t kMaxMappingEntries = 1u << 22;

}  // namespace vobcbl
