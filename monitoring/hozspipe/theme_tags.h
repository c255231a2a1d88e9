// The tags the exit gives the messages of a theme: a client's request
// starts a number, each hop adds a component, a close adds CLOSETHEME. One
// slot per open theme carries the theme's count from call to call; the
// request's TagValue names the slot (its number plus 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pyl/pyl_ete_exit.h"

namespace hozspipe {

inline constexpr uint32_t kThemeSlotGrowth = 10;

struct ThemeSlot {
  PYLETETAG request{};   // the request that took the slot; its Tag as received
  size_t tagLength = 0;  // of request.Tag
  uint32_t link = 0;     // next free slot; the slot count ends the list
  uint32_t References = 0;
  uint32_t MaxReferences = 0;
  uint32_t count = 0;
  bool inUse = false;
};

class ThemeTable {
 public:
  ThemeTable();
  // The first free slot, growing the table when none is free.
  uint32_t GetNextThemeInfo();
  void ReleaseThemeInfo(uint32_t slot);
  void AddThemeInfo();
  uint32_t Slots() const { return static_cast<uint32_t>(slots.size()); }
  uint32_t Next() const { return next; }
  const ThemeSlot& Slot(uint32_t index) const { return slots[index]; }
  // The new tag written into the request. False (request untouched) for a
  // TagValue that names no slot in use.
  bool SetTag(PYLETETAG& request);

 private:
  std::vector<ThemeSlot> slots;
  uint32_t next = 0;
  uint32_t last = 0;
};

}  // namespace hozspipe
