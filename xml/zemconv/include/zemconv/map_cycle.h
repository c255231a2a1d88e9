// The chain of maps being compiled or run, one link per map, each on the
// stack of the operation that made it; a map call checks the map it is
// about to load against it.
#pragma once
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "zemconv_export.h"

class ZemMap;

class ZEMCONV_EXPORT ZemMapCycle {
 public:
  ZemMapCycle(const ZemMapCycle* previous, const ZemMap* map) : previous_(previous), map_(map) {}

  // Empty when no map of the chain has the identifier; otherwise the maps
  // from the matching one to this link's, then the identifier again.
  std::vector<VobId> checkCycle(const VobId& id) const;
  // The identifiers joined by "->".
  static std::string print(const std::vector<VobId>& cycle);

  const ZemMapCycle* getPrevious() const { return previous_; }
  const ZemMap* getMap() const { return map_; }

 private:
  const ZemMapCycle* previous_;
  const ZemMap* map_;
};
