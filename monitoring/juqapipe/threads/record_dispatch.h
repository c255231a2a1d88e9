// The gates of the cache threads: each record of an inline service or a
// subsystem checked by type and length before the model gets it.
#pragma once

#include <string>

#include "hozbase/cache_item.h"
#include "threads/agent_model.h"

namespace juq {

struct ServiceSide {
  hoz::AnchorRef* ref = nullptr;
  bool client = false;
  bool watchPresent = false;  // the Lumetra add-on is bound
};

// Hands an accepted record to the model (when one is bound), traces a
// refused one; the item is freed by EndAddUsers unless the model kept it.
void DispatchServiceRecord(AgentModel* model, const ServiceSide& side, hoz::CacheItem* item);

struct SubsystemSide {
  std::string name;
  std::string id;
};

// Types 8 (48 bytes), 9 (44) and 10 (8) of a subsystem; everything else is
// dropped silently. A time value also runs the automatic start.
void DispatchSubsystemRecord(AgentModel* model, const SubsystemSide& side, hoz::CacheItem* item);

}  // namespace juq
