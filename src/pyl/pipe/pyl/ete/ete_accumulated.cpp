// Accumulated reports: the whole end-to-end history of a request when its
// response reaches the client.
#include <algorithm>
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/theme_block.h"
#include "core/zero_fill.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/ete_wire.h"
#include "ete/report_record.h"
#include "ete/sm_exit_walk.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr uint32_t kAccumRoom = sizeof(PYLETEACCUM) + sizeof(PYLETEACCUMENTRY);

// The entries of the level are written whole; the rest of the room (the
// spare slot, what a shorter level leaves) is zeros, never an earlier
// record's bytes.
void zeroBehindEntries(PYLETEACCUM& record, uint32_t level, uint32_t size) {
  const uint64_t used =
      sizeof(PYLETEACCUM) + uint64_t{accumulatedEntrySize(level)} * record.NumEntries;
  if (used < size) zeroFill(reinterpret_cast<char*>(&record) + used, size - used);
}

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

void pylEteReportAccumulated(HPYL handle, PylTheme* theme) {
  PYL_CORE_FUNCTION(fid::EteReportAccumulated, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !theme) return;
  const HPYL owner = connectionHandle(*connection);
  ete::ReportRecord block(*connection, ete::ReportKind::Accumulated);
  // Room for the events the detail can hold: a long flow counts more.
  const uint32_t entries =
      std::min(theme->ete.eventCount, theme->ete.dataLength / ete::kEventHeaderOldest + 1);
  const uint64_t size = ete::kAccumRoom + uint64_t{sizeof(PYLETEACCUMENTRY)} * entries;
  if (size > UINT32_MAX) return;
  const auto room = static_cast<uint32_t>(size);
  // Zeroed here piece by piece: the header, then what each build leaves.
  if (!block.allocate(room, room)) return;
  auto* record = block.as<PYLETEACCUM>();
  zeroRecord(*record);
  uint32_t builtLevel = 0;
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_ACCUMULATED)) {
    const uint32_t level = ete::levelOf(node);
    if (level <= 3 && connection->ete.peeked) continue;
    if (level != builtLevel) {
      if (!pylEteBuildDetail(owner, theme, record, level)) return;
      builtLevel = level;
      ete::zeroBehindEntries(*record, level, room);
    }
    if (!ete::callSmSlot<PYLSMACCUMFUNC>(fid::EteReportAccumulated, node, PYLSMSLOT_ACCUMULATED,
                                         record))
      break;
  }
}
