// The watch state of one in-flight message (EteItem, inside its
// InflightDataItem): the add-on's entry for the user action behind the
// message, and the two questions the agent asks the add-on about it.
#pragma once

#include <cstdint>
#include <memory>

#include "hozbase/anchor_layout.h"
#include "hozbase/time_value.h"

namespace hoz {

class InflightDataItem;

class EteItem {
 public:
  EteItem() : StartTime(CurrentTime()) {}

  // Asks the add-on for the entry active in the process (once it is found,
  // never again).
  void LumetraActive(int32_t processId);
  // Asks whether the entry is complete; completes it itself once final (or
  // once the complete interval from StartTime has passed) and then renders
  // the message into the add-on's log. The element name is not used.
  void LumetraComplete(InflightDataItem& entry, int final, const char* elementName,
                       const InlineServiceInfo& service);

  TimeValue StartTime;            // the complete interval runs from here
  std::unique_ptr<char[]> Entry;  // the add-on's entry buffer, none at first
  int pending = 0;                // counted in its list's pending counter
  int EntryComplete = 0;
  int Active = 0;
};

}  // namespace hoz
