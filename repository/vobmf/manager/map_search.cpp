/*
 * Finds the maps that lead from a source format to the first suitable target. All candidates of a
 * source name come from one directory search and are cached under the bare name, each with its two
 * parsed ends and a shared DN index. findMap then walks from the starting namespace to the system
 * one, and matchIn picks the candidates there by name before binding their ends to full format
 * IDs. The lock is held for the whole walk, since the cached entry is used by reference and its
 * bound IDs are filled in on the way.
 */
#include "map_search.h"

#include <algorithm>

#include "mf_raise.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/ns_search_broker.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBMF");

namespace {

// Accepts the three letters in either case: adding 32 turns an ASCII capital into its small
// letter, so "Yes" and "YES" both count. An absent attribute or another length means no user map.
bool isUserMap(const VobSearchSet& result) {
  const auto [present, value] = result.get("usermap");
  if (!present || value.size() != 3) return false;
  const char16_t* yes = u"yes";
  for (size_t i = 0; i < 3; ++i) {
    const char16_t c = value[i] >= u'A' && value[i] <= u'Z' ? value[i] + 32 : value[i];
    if (c != yes[i]) return false;
  }
  return true;
}

// The two ends of a stored map description; a refused composite key makes
// the entry invalid, any other fault leaves the ends empty.
VobFmtMapMatch matchOf(const VobSearchSet& result) {
  VobFmtMapMatch match;
  match.cn = result.getCn();
  const std::u16string mapdesc = result.get("mapdesc").second;
  try {
    const std::vector<VobKeyPiece> pieces =
        VobDataDefDomain::getInstance().parseCompositeLdapKeyRaw(mapdesc, 2);
    // With another number of pieces both ends stay empty, and matchIn passes over the entry.
    if (pieces.size() == 2) {
      match.source.stored = pieces[0];
      match.target.stored = pieces[1];
    }
  } catch (const VobErrorFull& error) {
    // The entry is kept, with only its name, so that matches and results stay in step.
    if (error.getReturnCode() != VOBRC_STANZA_INVALID_IDKEY)
      return VobFmtMapMatch{match.cn, {}, {}};
    // This leaves buildLdapMatchList as well, so one invalid description fails the lookup for
    // every map of that source name, and nothing is cached.
    VOBMF_RAISE(VOBRC_INVALID_OBJECT,
                VobCoreErrorMsg::invalidAttr(result.getDn(), "mapdesc", mapdesc));
  }
  return match;
}

}  // namespace

VobFmtMapSearch::VobFmtMapSearch(VobMsgFormatManager& manager)
    : m_manager(manager), m_cache(kCapacity, manager.rep().modsCount()) {}

void VobFmtMapSearch::clear() {
  std::lock_guard<VobMutex> guard(m_lock);
  m_cache.clear(m_manager.rep().modsCount());
}

VobFmtMapChEntry VobFmtMapSearch::buildLdapMatchList(const std::u16string& sourceName) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  VobSearchSet request(m_manager.getRootDn());
  for (const char* attribute : {"cn", "mapdesc", "usermap"}) request.add(attribute, u"");
  // Every map whose description begins with the source name; the name is
  // escaped, the closing wildcard is not.
  const std::string filter =
      "mapdesc=" + VobLDAPDirInterfaceAdapter::escapeFilterValue(vobToLdapString(sourceName)) +
      ";*";
  std::unique_ptr<VobSearchSetList> found =
      VobNsSrchBroker::globalMdrLdapSearch(request, filter, m_manager);
  VobFmtMapChEntry entry;
  for (VobSearchSet& result : *found) {
    // User maps are skipped before either list grows, so the same index means the same map in
    // both.
    if (isUserMap(result)) continue;
    entry.matches.push_back(matchOf(result));
    // Moved only after matchOf has read it.
    entry.results.push_back(std::move(result));
  }
  // Built last, over the finished list, because the indexes it hands out are positions in that
  // list.
  entry.dns.emplace(entry.results);
  return entry;
}

// The reference points into the cache and holds only until the entry is evicted or the cache
// cleared, so it is used under the lock.
VobFmtMapChEntry& VobFmtMapSearch::entryFor(const std::u16string& sourceName) {
  if (VobFmtMapChEntry* cached = m_cache.find(sourceName)) return *cached;
  // Built before it is cached: a failed build is tried again next time.
  return m_cache.insert(sourceName, buildLdapMatchList(sourceName));
}

// The first call fixes the result and later ones ignore their namespace. A null ID counts as bound
// too, so a format that was not found is not looked up again for this entry.
const VobId& VobFmtMapSearch::bind(VobFmtMapFormatRef& ref, const VobId& nameSpace) {
  if (!ref.bound)
    ref.bound =
        m_manager.bindFormat(nameSpace, VobDataDefDomain::getInstance().parseRawId(ref.stored));
  return *ref.bound;
}

bool VobFmtMapSearch::matchIn(VobFmtMapChEntry& entry, const VobId& nameSpace, const VobId& source,
                              const VobId& target, std::vector<VobId>& maps) {
  VobDnList::Range range =
      entry.dns->select(nameSpace, VobMapDefDomain::getInstance(), m_manager.getRootDn());
  std::vector<size_t> candidates;
  // Comparing the stored target name first spares most of the work: bindFormat may need a
  // directory search, a name test does not.
  for (VobDnList::ComplexValue next = range.nextElement(); next.found; next = range.nextElement()) {
    const VobFmtMapMatch& match = entry.matches[next.element.index];
    if (!match.target.stored.name.empty() && match.target.stored.name == target.name())
      candidates.push_back(next.element.index);
  }
  if (candidates.empty()) return false;
  // Puts the maps in the order of the search results, whatever order the DN index gave.
  std::sort(candidates.begin(), candidates.end());
  // Bound from the namespace being visited, so a relative target may mean a different format at
  // each step of the walk.
  const VobId boundTarget = m_manager.bindFormat(nameSpace, target);
  const size_t before = maps.size();
  for (size_t index : candidates) {
    VobFmtMapMatch& match = entry.matches[index];
    if (match.source.stored.name.empty()) continue;
    // The source is compared as the caller passed it, without being bound here. A candidate whose
    // source differs never gets its target bound.
    if (bind(match.source, nameSpace) != source || bind(match.target, nameSpace) != boundTarget)
      continue;
    VobId map = VobMapDefDomain::getInstance().newId();
    map.set(match.cn, nameSpace, true);
    maps.push_back(map);
  }
  // The list may already hold maps, so only growth in this call counts.
  return maps.size() > before;
}

std::optional<std::string> VobFmtMapSearch::findMap(const VobId& source,
                                                    const std::vector<std::string>& targets,
                                                    std::vector<VobId>& maps,
                                                    const VobId& nameSpace) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") srcId(" << source.print() << ") ns(" << nameSpace.print()
                  << ") ");
  std::lock_guard<VobMutex> guard(m_lock);
  // Done before the entry is fetched, because emptying the cache later would leave the reference
  // dangling.
  m_cache.follow(m_manager.rep().modsCount());
  VobId current = m_manager.rep().checkDefaultNamespace(nameSpace);
  // Only the name selects the entry; the source's scope is checked when matchIn compares full IDs.
  VobFmtMapChEntry& entry = entryFor(source.name());
  std::vector<VobId> parsedTargets;
  for (const std::string& text : targets)
    parsedTargets.push_back(VobDataDefDomain::getInstance().parseId(
        vobToUnicode(text.c_str(), VOB_NUL_TERMINATED, false)));
  for (;;) {
    // The namespace being visited stands for the search node.
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - curNode(" << current.print() << ")" << std::flush;
    // Nearness outranks target order: for targets A and B, if this namespace has maps only to B
    // and its parent has one to A, the result is B.
    for (size_t i = 0; i < targets.size(); ++i)
      if (matchIn(entry, current, source, parsedTargets[i], maps)) {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << targets[i] << std::flush;
        return targets[i];
      }
    if (current.isSystem()) return std::nullopt;
    current = current.scope();
  }
}
