// The map finder: the candidate maps of each source name (one directory
// search over "mapdesc"), and the walk from a namespace outwards that
// picks the nearest namespace's maps to the first target that has any.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lru_cache.h"
#include "vobcore/id.h"
#include "vobcore/impl/domain.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/search_set.h"
#include "vobutil/pool_ctrl.h"

class VobMsgFormatManager;

// One end of a candidate map, as the map description stores it, and the
// format it binds to (bound once, from the namespace the map was found in).
struct VobFmtMapFormatRef {
  VobKeyPiece stored;
  std::optional<VobId> bound;
};

struct VobFmtMapMatch {
  std::u16string cn;
  VobFmtMapFormatRef source;
  VobFmtMapFormatRef target;
};

// The candidates of one source name: the search results without user maps,
// a match per result, and the DN index over them.
struct VobFmtMapChEntry {
  VobSearchSetList results;
  std::vector<VobFmtMapMatch> matches;
  std::optional<VobDnList> dns;
};

class VobFmtMapSearch {
 public:
  static constexpr size_t kCapacity = 4037;

  explicit VobFmtMapSearch(VobMsgFormatManager& manager);

  // The maps found; the chosen target text, or none.
  std::optional<std::string> findMap(const VobId& source, const std::vector<std::string>& targets,
                                     std::vector<VobId>& maps, const VobId& nameSpace);
  void clear();

 private:
  VobFmtMapChEntry& entryFor(const std::u16string& sourceName);
  VobFmtMapChEntry buildLdapMatchList(const std::u16string& sourceName);
  const VobId& bind(VobFmtMapFormatRef& ref, const VobId& nameSpace);
  // The maps of one namespace to that target; false when it has none.
  bool matchIn(VobFmtMapChEntry& entry, const VobId& nameSpace, const VobId& source,
               const VobId& target, std::vector<VobId>& maps);

  VobMsgFormatManager& m_manager;
  VobMutex m_lock{VobMutex::RECURSIVE};
  VobMfLruCache<VobFmtMapChEntry> m_cache;
};
