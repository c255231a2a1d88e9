// The record blocks a connection keeps from one report of a kind to the
// next (ete/report_record.h). They are memory of the connection's own, not
// library blocks: no caller can release one (an exit handed a record cannot
// free it under the connection), so a report takes its kind's block again
// without looking it up among the live blocks.
#pragma once

#include <cstdint>

namespace pyl {

struct PylEteKeptRecord;
struct PylEteConnection;

// A block of size zero-filled bytes for the kept record in place of the one
// it holds; false (the record then holds none) when there is no memory.
bool allocateKeptRecord(PylEteKeptRecord& kept, uint32_t size);

// Frees every kept record of the connection and its translation memos; they
// go with the connection's blocks.
void releaseKeptRecords(PylEteConnection& ete);

}  // namespace pyl
