/*
 * Finds the XML document definition for a document name and, when namespaces are handled, a
 * namespace URI, in the nearest namespace that has one. All definitions with the name are fetched
 * once and cached; each namespace visited then gets a sorted list of the definitions in it, with
 * their schemas resolved. A definition that names a schema takes its URI from that schema, looked
 * up in schema lists cached per namespace. The private helpers work on cached entries by reference
 * and rely on the lock that find holds. Two matches in one namespace are an error, not a choice.
 */
#include "xml_doc_search.h"

#include <algorithm>

#include "mf_raise.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/ns_search_broker.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBMF");

namespace {

VobXmlDocSrchLdapEntry entryOf(const VobSearchSet& result) {
  VobXmlDocSrchLdapEntry xd;
  xd.cn = result.getCn();
  xd.dn = result.getDn();
  xd.handleNamespaces = result.get("handlenamespaces").second == u"yes";
  // A document that names a schema has no URI yet after this step: resolveSchema fills it in
  // later. Only a document without a schema uses its own stored URI.
  const auto [hasSchema, schema] = result.get("xmlschema");
  if (hasSchema)
    xd.xmlSchema = VobXmlSchemaDomain::getInstance().parseLdapKey(schema);
  else
    xd.nmspUri = result.get("namespaceuri").second;
  return xd;
}

// Below 0: the entry sorts after the request; 0: it matches; above 0: it
// sorts before. Entries not handling namespaces come first, the others by
// URI.
int compareRequest(bool handleNamespaces, const std::u16string& uri,
                   const VobXmlDocSrchLdapEntry& xd) {
  // A request without namespaces ignores the URI and matches each document that does not handle
  // them.
  if (!handleNamespaces) return xd.handleNamespaces ? -1 : 0;
  // An empty URI also accepts documents that do not handle namespaces. They sort first and
  // handling documents with an empty URI come next, so the matches are still one unbroken range.
  if (!xd.handleNamespaces) return uri.empty() ? 0 : 1;
  // For a request of "b", an entry with "a" gives a value above 0 and one with "c" a value below
  // 0.
  return uri.compare(xd.nmspUri);
}

int match(bool handleNamespaces, const std::u16string& uri, const VobXmlDocSrchLdapEntry& xde) {
  VOB_TRACE_ENTRY(<< "xde.cn()(" << vobTraceStr(xde.cn.c_str()) << ") xde.m_handleNamespaces("
                  << xde.handleNamespaces << ") xde.m_nmspUri(" << vobTraceStr(xde.nmspUri.c_str())
                  << ") ");
  const int result = compareRequest(handleNamespaces, uri, xde);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << result << std::flush;
  return result;
}

}  // namespace

VobXmlDocSearch::VobXmlDocSearch(VobMsgFormatManager& manager)
    : m_manager(manager),
      m_docs(kCapacity, manager.rep().modsCount()),
      m_schemas(kCapacity, manager.rep().modsCount()) {}

// Both caches go together, because document entries hold URIs copied from the schema lists. The
// count is read once so that both record the same one.
void VobXmlDocSearch::reset() {
  std::lock_guard<VobMutex> guard(m_lock);
  const int modsCount = m_manager.rep().modsCount();
  m_docs.clear(modsCount);
  m_schemas.clear(modsCount);
}

VobXmlDocChEntry VobXmlDocSearch::buildLdapMatchList(const std::u16string& docName) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  VobSearchSet request(m_manager.getRootDn());
  for (const char* attribute : {"cn", "docname", "namespaceuri", "xmlschema", "handlenamespaces"})
    request.add(attribute, u"");
  const std::string filter =
      "docname=" + VobLDAPDirInterfaceAdapter::escapeFilterValue(vobToLdapString(docName));
  std::unique_ptr<VobSearchSetList> found =
      VobNsSrchBroker::globalMdrLdapSearch(request, filter, m_manager);
  VobXmlDocChEntry entry;
  // Must run before the results are moved away. No result is skipped, so an index from the DN list
  // fits both results and matches.
  for (const VobSearchSet& result : *found) entry.matches.push_back(entryOf(result));
  entry.results = std::move(*found);
  entry.dns = VobDnList(entry.results);
  return entry;
}

// Lists the schemas of exactly one namespace as pairs of name and URI, sorted by name for the
// binary search in resolveSchema. A namespace without schemas is cached as an empty list. The
// reference lasts until the list is evicted or the cache cleared.
const VobXmlSchemaList& VobXmlDocSearch::schemasOf(const VobId& nameSpace) {
  const std::u16string key = nameSpace.toString();
  if (const VobXmlSchemaList* cached = m_schemas.find(key)) return *cached;
  VobSearchSet request(m_manager.getRootDn());
  request.add("cn", u"");
  request.add("namespaceuri", u"");
  std::unique_ptr<VobSearchSetList> found = VobNsSrchBroker::namespaceMdrLdapSearch(
      nameSpace, VobXmlSchemaDomain::getInstance(), request, "cn=*", m_manager);
  VobXmlSchemaList schemas;
  for (const VobSearchSet& result : *found)
    schemas.emplace_back(result.getCn(), result.get("namespaceuri").second);
  std::sort(schemas.begin(), schemas.end());
  // Cached only once built: a failed search is tried again.
  return m_schemas.insert(key, std::move(schemas));
}

// Looks the name up in the scope of xsId only. On failure xd is left unchanged, so the caller can
// go on with the next namespace; on success it receives both the full ID and the schema's URI.
bool VobXmlDocSearch::resolveSchema(VobXmlDocSrchLdapEntry& xd, const VobId& xsId) {
  VOB_TRACE_ENTRY(<< "xsId(" << xsId.print() << ") xd.cn()(" << vobTraceStr(xd.cn.c_str())
                  << ") xd.dn()(" << xd.dn << ") ");
  const VobXmlSchemaList& schemas = schemasOf(xsId.scope());
  const std::u16string name = xsId.name();
  const auto found = std::lower_bound(
      schemas.begin(), schemas.end(), name,
      [](const auto& item, const std::u16string& key) { return item.first < key; });
  // The search stops at the first name not below the one sought: looking for "b" among "a" and "c"
  // stops at "c", so equality has to be tested as well.
  if (found == schemas.end() || found->first != name) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - 0" << std::flush;
    return false;
  }
  xd.xmlSchema = xsId;
  xd.nmspUri = found->second;
  if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - xd.m_xmlSchema(" << xd.xmlSchema.print() << ") xd.m_nmspUri("
                     << vobTraceStr(xd.nmspUri.c_str()) << ") " << std::flush;
    trc.os(__LINE__) << "Return - 1" << std::flush;
  }
  return true;
}

// A document without a schema keeps its own URI. A full schema ID gets a single lookup and a
// relative one is tried outwards; in both cases an unknown schema is raised as an error, not
// passed over.
void VobXmlDocSearch::resolveSchemaOf(VobXmlDocSrchLdapEntry& xd, const VobId& nameSpace) {
  RAS1_DEFINE_FUNCTION(block);
  VobFunctionTrace trc(block, __LINE__);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - xd.m_xmlSchema(" << xd.xmlSchema.print() << ") xd.cn()("
                     << vobTraceStr(xd.cn.c_str()) << ") xd.dn()(" << xd.dn << ") " << std::flush;
  if (xd.xmlSchema.isNull()) return;
  if (!xd.xmlSchema.isRelative()) {
    if (!resolveSchema(xd, xd.xmlSchema))
      VOBMF_RAISE(VOBRC_UNKNOWN_OBJECT, VobCoreErrorMsg::objUnknown(xd.xmlSchema));
    return;
  }
  // The document's namespace first, then each enclosing one.
  const VobId stored = xd.xmlSchema;
  for (VobId current = nameSpace;; current = current.scope()) {
    const VobId trgXsId = stored.compose(current);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - trgXsId(" << trgXsId.print() << ") " << std::flush;
    if (resolveSchema(xd, trgXsId)) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - xsId(" << xd.xmlSchema.print() << ") " << std::flush;
      return;
    }
    // Reached only after the system namespace has been tried too. The message names the document's
    // namespace and the ID as stored, not the last one composed.
    if (current.isSystem())
      VOBMF_RAISE(VOBRC_UNKNOWN_OBJECT, VobCoreErrorMsg::objUnknown(nameSpace, stored));
  }
}

// Works once per namespace and entry, and remembers an empty list as well. One document with an
// unknown schema makes the whole namespace fail, even if another document there would match the
// request.
const std::vector<size_t>& VobXmlDocSearch::initNode(VobXmlDocChEntry& entry,
                                                     const VobId& nameSpace) {
  const std::u16string key = nameSpace.toString();
  if (const auto known = entry.nodes.find(key); known != entry.nodes.end()) return known->second;
  VOB_TRACE_ENTRY(<< "this(" << this << ") ");
  VobDnList::Range range =
      entry.dns.select(nameSpace, VobDataDefDomain::getInstance(), m_manager.getRootDn());
  std::vector<size_t> stretch;
  for (VobDnList::ComplexValue next = range.nextElement(); next.found; next = range.nextElement())
    stretch.push_back(next.element.index);
  // Has to precede the sort, which compares URIs that come from the schemas. When a later document
  // fails, those already resolved hold full IDs, and a new attempt looks them up directly.
  for (size_t index : stretch) resolveSchemaOf(entry.matches[index], nameSpace);
  std::sort(stretch.begin(), stretch.end(), [&](size_t a, size_t b) {
    const VobXmlDocSrchLdapEntry& x = entry.matches[a];
    const VobXmlDocSrchLdapEntry& y = entry.matches[b];
    // Documents not handling namespaces come first, then the others by URI. If 0 has URI "b", 1
    // handles none and 2 has "a", the order becomes 1, 2, 0.
    if (x.handleNamespaces != y.handleNamespaces) return !x.handleNamespaces;
    if (x.handleNamespaces && x.nmspUri != y.nmspUri) return x.nmspUri < y.nmspUri;
    // std::sort does not keep equal elements in order, so the index decides; the names in the
    // error about several documents thus follow a fixed order.
    return a < b;
  });
  // Kept only once every schema resolved: a failed node is tried again.
  return entry.nodes.emplace(key, std::move(stretch)).first->second;
}

VobId VobXmlDocSearch::find(const VobId& startScope, const std::u16string& docName,
                            bool handleNamespaces, const std::u16string& namespaceUri) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") startScope(" << startScope.print() << ") docName("
                  << vobTraceStr(docName.c_str()) << ") handleNamespaces(" << handleNamespaces
                  << ") namespaceUri(" << vobTraceStr(namespaceUri.c_str()) << ") ");
  std::lock_guard<VobMutex> guard(m_lock);
  const int modsCount = m_manager.rep().modsCount();
  // Both caches follow the same count before an entry is taken, since emptying m_docs later would
  // invalidate the pointer.
  m_docs.follow(modsCount);
  // A schema added later must not stay unseen.
  m_schemas.follow(modsCount);
  const VobId scope = m_manager.rep().checkDefaultNamespace(startScope);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - scope(" << scope.print() << ") " << std::flush;
  VobXmlDocChEntry* entry = m_docs.find(docName);
  // The entry stays valid during the walk: schema lists loaded on the way go into a separate cache
  // and cannot evict it.
  if (!entry) entry = &m_docs.insert(docName, buildLdapMatchList(docName));
  for (VobId current = scope;; current = current.scope()) {
    const std::vector<size_t>& stretch = initNode(*entry, current);
    // The stretch is in URI order, so the matches are one range of it.
    size_t first = stretch.size();
    std::vector<size_t> matching;
    for (size_t position = 0; position < stretch.size(); ++position)
      if (match(handleNamespaces, namespaceUri, entry->matches[stretch[position]]) == 0) {
        first = std::min(first, position);
        matching.push_back(stretch[position]);
      }
    // For matches at positions 1 and 2 the trace shows 1 and 3, the end being exclusive. Without a
    // match both numbers are the length of the stretch.
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - curNode(" << current.print() << ") r.first(" << first
                       << ") r.second(" << first + matching.size() << ") " << std::flush;
    // Only documents of the same namespace compete. One further out is never reached when a nearer
    // one matches. The message names the first and the last match.
    if (matching.size() > 1)
      VOBMF_RAISE(VOBRC_INVALID_CFG,
                  VobMfErrorMsg::multipleXmlDocsFound(current, entry->matches[matching.front()].cn,
                                                      entry->matches[matching.back()].cn));
    // The answer carries the definition's own name, which need not equal the document name
    // searched for.
    if (matching.size() == 1) {
      VobId answer = VobDataDefDomain::getInstance().newId();
      answer.set(entry->matches[matching.front()].cn, current, true);
      if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << answer.print() << std::flush;
      return answer;
    }
    // The system namespace has been searched by now, so nothing found is reported as a null ID,
    // not as an error.
    if (current.isSystem()) return VobId::null();
  }
}
