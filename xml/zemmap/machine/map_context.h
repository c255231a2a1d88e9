// What the stack machine needs of the compiled map it runs: its name for
// messages, its version, the texts of its actions and its target message.
// The compiled map implements it.
#pragma once
#include <cstdint>
#include <string>

#include "vobcore/id.h"
#include "vobutil/uni_string.h"
#include "zemdata/object.h"

class VobRc;

class ZemMpMapContext {
 public:
  virtual ~ZemMpMapContext() = default;
  // The map definition's identifier as messages print it.
  virtual std::string getMapName() const = 0;
  // The namespace that holds the map definition.
  virtual VobId getScope() const = 0;
  // The version code of the map definition (320 for 3.2.0).
  virtual int32_t getVersion() const = 0;
  // The text of an action, counted from 0; empty for no such action.
  virtual VobUniString getActionText(int32_t index) const = 0;
  // A new target message in the map's target format, on the heap (null
  // when the machine was made without one).
  virtual ZemDcObjectRef createTarget(VobRc& rc, const VobFastHeapRef& heap) = 0;
};

// One link of the chain of maps in progress; defined with the map calls.
class ZemMapCycle;
