#include "watch/ete_item.h"

#include <cstring>
#include <new>

#include "agent/model_note.h"
#include "hozbase/hozrc.h"
#include "hozmodel/stat_ref.h"
#include "inflight/detail_rows.h"
#include "inflight/inflight_entry.h"
#include "rows/allocation_report.h"
#include "watch/addon_call.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

void EteItem::LumetraActive(int32_t processId) {
  if (Active == 1) {
    HOZ_NOTE("Already active");
    return;
  }
  if (!Entry) {
    Entry.reset(new (std::nothrow) char[LUMETRA_ENTRY_BYTES]());
    if (!Entry) {
      ReportAllocationFailure(__LINE__, "EteItem::LumetraActive");
      Active = 0;
      return;
    }
  }
  AddOnCall call;
  if (!call.Open()) {
    Active = 0;
    return;
  }
  const int32_t code = call.addOn()->GetActiveEntry(Entry.get(), processId);
  if (code == LUMETRA_OK || code == LUMETRA_FOUND_COMPLETE) {
    HOZ_NOTE("Active entry found");
    Active = 1;
    if (code == LUMETRA_FOUND_COMPLETE) EntryComplete = 1;
  } else if (code == LUMETRA_NOT_YET) {
    Active = 0;
    HOZ_NOTE("No active entry found yet");
  } else {
    Active = 0;
    HOZ_MODEL_REPORT(HOZRC_FAILED_LUMETRA_GETACTIVE, code, nullptr);
    call.Close();
  }
}

void EteItem::LumetraComplete(InflightDataItem& entry, int final, const char*,
                              const InlineServiceInfo& service) {
  // A start ahead of now (a clock set back) has not used up the interval.
  if (ElapsedSeconds(CurrentTime(), StartTime) > static_cast<uint32_t>(WatchCompleteSeconds()))
    final = 1;
  if (Active == 0 && final != 1) {
    HOZ_NOTE("Not active yet");
    return;
  }
  int32_t answer = LUMETRA_NOT_YET;
  if (Active == 1 && EntryComplete == 1) {
    answer = LUMETRA_OK;
  } else if (Active == 1) {
    AddOnCall call;
    if (call.Open()) {
      answer = call.addOn()->QueryEntryComplete(Entry.get());
      if (answer == LUMETRA_OK)
        EntryComplete = 1;
      else if (answer != LUMETRA_NOT_YET)
        call.Close();
    }
  }
  if (answer != LUMETRA_OK && final != 1) return;
  // Given up waiting: the entry is complete as far as the agent knows,
  // whatever the add-on last answered, so it is logged once.
  if (answer != LUMETRA_OK) {
    if (Entry) {
      const uint32_t end = LumetraTickCount();
      LumetraPutEntryWord(Entry.get(), LUMETRA_END_TIME, end);
      LumetraPutEntryWord(Entry.get(), LUMETRA_ELAPSED_TIME,
                          end - LumetraEntryWord(Entry.get(), LUMETRA_START_TIME));
      LumetraPutEntryWord(Entry.get(), LUMETRA_STATUS, LUMETRA_STATUS_AGENT_COMPLETED);
    }
    EntryComplete = 1;
  }
  RowRequest request;
  request.DataType = 2;
  request.SampleType = kSampleEteWatch;
  GetInflightData(entry, service, request, 1);
}

}  // namespace hoz
