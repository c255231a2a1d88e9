// What a typed entry needs of the converter between it and a directory back
// end: hand one attribute value over, and read every attribute of the
// back end's current entry.
#pragma once

#include "pylldci_export.h"

struct PYLXCTL;
class pylAttribList;

class PYLLDCI_EXPORT pylEntryConverter {
 public:
  virtual ~pylEntryConverter();
  // Adds one value (null taken as the empty text) to the converter's output.
  virtual bool set(const char* name, const char* value) = 0;
  // Appends one unknown element per value of every attribute of the current
  // entry except objectclass and dn; false when there is no current entry.
  virtual bool discover(PYLXCTL* ctl, pylAttribList* list) = 0;
};
