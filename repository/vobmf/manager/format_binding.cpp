/*
 * Resolves format names, maps and XML documents to full IDs for one repository. Formats are bound
 * here: one directory search per name is cached, and its results are matched against the context
 * namespace and then each enclosing one, up to the system namespace. Map and XML document lookups
 * are handed to two finder objects, which keep their own caches and locks. The map finder calls
 * back into bindFormat to bind the two ends of a map.
 */
#include "lru_cache.h"
#include "map_search.h"
#include "mf_raise.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xml_doc_search.h"

RAS1_DEFINE_UNIT("VOBMF");

VOB_RTTI_DEFINE(VobMsgFormatManager, VobManager)

// Search results by format name.
class VobFmtBindCache {
 public:
  // The 258th name evicts the one that has gone unused longest.
  static constexpr size_t kCapacity = 257;

  explicit VobFmtBindCache(int modsCount) : results(kCapacity, modsCount) {}

  // The map finder holds its own lock when it calls bindFormat, so this lock is the inner one.
  // Code that holds it must not call the map finder, or two threads could each wait for the other.
  VobMutex lock{VobMutex::RECURSIVE};
  // An empty result list is cached too, so an unknown name is not searched again until the
  // modification count changes.
  VobMfLruCache<VobSearchSetList> results;
};

// Both finders receive the manager while it is still being constructed and call rep() on it at
// once. That works because the base class has been built by then; they must not use other members
// of the manager in their constructors.
VobMsgFormatManager::VobMsgFormatManager(VobRepositoryImpl& repository)
    : VobManager(repository),
      m_bindCache(std::make_unique<VobFmtBindCache>(repository.modsCount())),
      m_xmlDocSearch(std::make_unique<VobXmlDocSearch>(*this)),
      m_mapSearch(std::make_unique<VobFmtMapSearch>(*this)) {}

// Defined here because destroying the unique pointers needs complete types, and VobFmtBindCache is
// complete only in this source.
VobMsgFormatManager::~VobMsgFormatManager() = default;

VobMsgFormatManager& VobMsgFormatManager::get(VobRepository& repository) {
  return vobRefCast<VobMsgFormatManager>(repository.getManager(rttiClassInfo()));
}

VobId VobMsgFormatManager::findFormat(const std::u16string& name, const VobId& nameSpace) {
  return bindFormat(nameSpace, VobDataDefDomain::getInstance().parseId(name));
}

// Returns an ID that is not relative unchanged, without checking that such a format exists. A
// relative one is looked up from the context outwards, and the null ID means that no namespace on
// the way has it.
VobId VobMsgFormatManager::bindFormat(const VobId& context, const VobId& id) {
  VOB_TRACE_ENTRY(<< "ctx(" << context.print() << ") id(" << id.print() << ") ");
  if (!id.isRelative()) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << id.print() << std::flush;
    return id;
  }
  std::lock_guard<VobMutex> guard(m_bindCache->lock);
  // Must come before the lookup, or results from before a directory change would be used.
  m_bindCache->results.follow(rep().modsCount());
  const std::u16string name = id.name();
  const VobSearchSetList* results = m_bindCache->results.find(name);
  const std::u16string rootDn = getRootDn();
  if (!results) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - rootDn(" << vobToLdapString(rootDn) << ") " << std::flush;
    VobSearchSet request(rootDn);
    request.add("cn", u"");
    // The raw name, escaped for the filter only: it never changes what
    // the filter selects.
    const std::string filter =
        "cn=" + VobLDAPDirInterfaceAdapter::escapeFilterValue(vobToLdapString(name));
    VobSearchSetList found;
    search(found, request, filter, 2);
    // The pointer leads into the cache and stays valid because the lock is held and nothing below
    // inserts or clears. If the search throws, nothing is cached.
    results = &m_bindCache->results.insert(name, std::move(found));
  }
  const VobDnList dns(*results);
  VobId current = context;
  for (;;) {
    // A relative ID may carry a scope of its own, which is then composed anew with each namespace
    // visited; without one, the visited namespace itself is searched.
    const VobId scope = id.scope().isNull() ? current : id.scope().compose(current);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Searching in the scope: curCtx(" << current.print()
                       << ") curScope(" << scope.print() << ") " << std::flush;
    VobDnList::Range range = dns.select(scope, VobDataDefDomain::getInstance(), rootDn);
    const VobDnList::ComplexValue match = range.nextElement();
    if (match.found) {
      // The answer takes its name from the directory entry rather than from the request.
      const std::u16string cn = (*results)[match.element.index].getCn();
      if (trc.on(VOB_TRACE_FLOW)) {
        trc.os(__LINE__) << "Flow - Matched DN index: (" << match.element.index << ")"
                         << std::flush;
        trc.os(__LINE__) << "Flow - name(" << vobTraceStr(cn.c_str()) << ") " << std::flush;
      }
      VobId answer = VobDataDefDomain::getInstance().newId();
      answer.set(cn, scope, true);
      return answer;
    }
    // Tested after the search, so the system namespace is itself searched before giving up.
    if (current.isSystem()) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - No format resolution found" << std::flush;
      return VobId::null();
    }
    current = current.scope();
  }
}

// The finder takes target texts, so the ID is printed here and parsed again there.
std::vector<VobId> VobMsgFormatManager::findMaps(const VobId& source, const VobId& target) {
  VOB_TRACE_ENTRY(<< "source(" << source.print() << ") target(" << target.print() << ") ");
  const std::u16string text = target.toString();
  const std::vector<std::string> targets = {
      vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), true)};
  std::vector<VobId> maps;
  m_mapSearch->findMap(source, targets, maps, VobId::null());
  return maps;
}

// The argument chosen is written only when a target has maps; otherwise it keeps its value and the
// returned list is empty.
std::vector<VobId> VobMsgFormatManager::findMaps(const VobId& source,
                                                 const std::vector<std::string>& targets,
                                                 std::string& chosen, const VobId& nameSpace) {
  VOB_TRACE_ENTRY(<< "source(" << source.print() << ") ns(" << nameSpace.print() << ") ");
  std::vector<VobId> maps;
  if (std::optional<std::string> found = m_mapSearch->findMap(source, targets, maps, nameSpace))
    chosen = *found;
  return maps;
}

VobId VobMsgFormatManager::findXmlDoc(const std::u16string& docName, const VobId& scopeId) {
  VOB_TRACE_ENTRY(<< "docName(" << vobTraceStr(docName.c_str()) << ") scopeId(" << scopeId.print()
                  << ") ");
  const VobId found = m_xmlDocSearch->find(scopeId, docName, false, std::u16string());
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << found.print() << std::flush;
  return found;
}

// With an empty URI, a document that does not handle namespaces can match as well, as
// compareRequest decides.
VobId VobMsgFormatManager::findXmlNamespaceDoc(const std::u16string& docName,
                                               const std::u16string& namespaceUri,
                                               const VobId& scopeId, bool handleNamespaces) {
  VOB_TRACE_ENTRY(<< "docName(" << vobTraceStr(docName.c_str()) << ") namespaceUri("
                  << vobTraceStr(namespaceUri.c_str()) << ") scopeId(" << scopeId.print()
                  << ") handleNamespaces(" << handleNamespaces << ") ");
  const VobId found = m_xmlDocSearch->find(scopeId, docName, true, namespaceUri);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << found.print() << std::flush;
  return found;
}

// Empties the finders' caches only; the format bindings are dropped when the modification count
// changes.
void VobMsgFormatManager::clearCache() {
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  clearFmtMapCache();
  clearXmlDocCache();
}

void VobMsgFormatManager::clearXmlDocCache() {
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - XmlDoc cached erased!" << std::flush;
  m_xmlDocSearch->reset();
}

void VobMsgFormatManager::clearFmtMapCache() {
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - FmtMap cached erased!" << std::flush;
  m_mapSearch->clear();
}
