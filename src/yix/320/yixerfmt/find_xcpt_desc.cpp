#include "xcpt_table.h"

namespace yixerf {

const yixXcptDesc* findIn(const yixXcptDesc* records, uint32_t id) {
  if (!records) return nullptr;
  for (const yixXcptDesc* r = records; r->EventId != YIX_END_OF_TABLE; ++r)
    if (r->EventId == id) return r;
  return nullptr;
}

static const yixXcptDesc* tableFor(uint32_t id, const yixXcptDesc* customerTable) {
  return (id & YIX_CUSTOMER_BIT) ? customerTable : kFrameworkTable.First;
}

const yixXcptDesc* describingRecord(uint32_t id, const yixXcptDesc* customerTable) {
  const yixXcptDesc* table = tableFor(id, customerTable);
  if (const yixXcptDesc* found = findIn(table, id)) return found;
  if (!table) table = kFrameworkTable.First;
  const yixXcptDesc* end = table;
  while (end->EventId != YIX_END_OF_TABLE) ++end;
  return end;
}

}  // namespace yixerf

int32_t yixFindXcptDesc(uint32_t eventId, const yixXcptDesc** desc) {
  if (!desc) return 0;
  const yixXcptDesc* found = yixerf::findIn(yixerf::tableFor(eventId, *desc), eventId);
  if (!found) return 0;
  *desc = found;
  return 1;
}
