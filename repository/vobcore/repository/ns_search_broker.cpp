/*
 * Runs the directory searches for namespaces and keeps a tree of namespace nodes that grows on
 * demand. buildSrchPath lays out the nodes from the root down to a namespace, and nextNode then
 * consumes that path from its far end, filling each node at its first visit. The path holds plain
 * pointers into the tree owned by the entry, so it must not outlive that tree. Search results are
 * reduced to a name and the DN of their parent for sorting.
 */
#include "vobcore/impl/ns_search_broker.h"

#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/dn_compare.h"
#include "vobcore/stanza/search_set.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

std::unique_ptr<VobSearchSetList> VobNsSrchBroker::globalMdrLdapSearch(
    VobSearchSet& request, const std::string& filter, VobLdapSearchInterface& dir) {
  VOB_TRACE_ENTRY(<< "filter(" << filter << ") ");
  const std::u16string& rootDn = dir.getRootDn();
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - rootDn(" << vobToLdapString(rootDn) << ")" << std::flush;
  // Overwrites the DN in the caller's request; a request that is used again keeps this base until
  // it is set anew.
  request.setDn(rootDn);
  auto results = std::make_unique<VobSearchSetList>();
  dir.search(*results, request, filter, 2);
  return results;
}

std::unique_ptr<VobSearchSetList> VobNsSrchBroker::namespaceMdrLdapSearch(
    const VobId& nameSpace, const VobDomain& domain, VobSearchSet& request,
    const std::string& filter, VobLdapSearchInterface& dir) {
  VOB_TRACE_ENTRY(<< "nmspId(" << nameSpace.print() << ") filter(" << filter << ") ");
  // The three parts are joined without separators, so the leading ones have to bring their own
  // commas.
  const std::u16string base = domain.parentConnectorDn(VobNamespaceDomain::getInstance()) +
                              nameSpace.entryDn() + dir.getRootDn();
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - base(" << vobToLdapString(base) << ")" << std::flush;
  request.setDn(base);
  auto results = std::make_unique<VobSearchSetList>();
  dir.search(*results, request, filter, 1);
  return results;
}

// The overloads taking a plain name let the child set be searched without building a node. Names
// are compared by code unit, so "A" and "a" are different children.
bool VobNsSrchNode::NameCompare::operator()(const std::unique_ptr<VobNsSrchNode>& a,
                                            const std::unique_ptr<VobNsSrchNode>& b) const {
  return a->id().name() < b->id().name();
}

bool VobNsSrchNode::NameCompare::operator()(const std::unique_ptr<VobNsSrchNode>& a,
                                            const std::u16string& b) const {
  return a->id().name() < b;
}

bool VobNsSrchNode::NameCompare::operator()(const std::u16string& a,
                                            const std::unique_ptr<VobNsSrchNode>& b) const {
  return a < b->id().name();
}

VobNsSrchNode::ChildList& VobNsSrchNode::childList() {
  // The set is made at first use, so a node that never gets a child carries none.
  if (!m_children) m_children = std::make_unique<ChildList>();
  return *m_children;
}

VobNsSrchEntry& VobNsSrchEntry::operator=(VobNsSrchEntry& source) {
  // Takes the tree out of the source. Paths built on the previous tree of this entry are invalid
  // afterwards.
  if (source.m_root != m_root) m_root = std::move(source.m_root);
  return *this;
}

void VobNsSrchEntry::buildSrchPath(const VobId& nameSpace, VobNsSrchPath& path) {
  VOB_TRACE_ENTRY(<< "nsId(" << nameSpace.print() << ") ");
  if (nameSpace.isRoot()) {
    if (!m_root) m_root = createNode(VobId::root());
    path.push_back(m_root.get());
    return;
  }
  // The enclosing scopes come first, so path.back() is the parent from here on. For b inside a,
  // the path becomes root, a, b; the recursion ends at the root.
  buildSrchPath(nameSpace.scope(), path);
  VobNsSrchNode::ChildList& children = path.back()->childList();
  const std::u16string name = nameSpace.name();
  auto at = children.lower_bound(name);
  if (at == children.end() || (*at)->id().name() != name) {
    // lower_bound has already found the sorted position, which serves as the insertion hint.
    at = children.insert(at, createNode(nameSpace));
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - inserted: " << nameSpace.print() << std::flush;
  }
  path.push_back(at->get());
}

// Goes from the innermost namespace outwards and skips nodes whose match is empty. Null means that
// the path is used up.
VobNsSrchNode* VobNsSrchEntry::nextNode(VobNsSrchPath& path, VobNsSrchNodeInit& init) {
  while (!path.empty()) {
    VobNsSrchNode* node = path.back();
    path.pop_back();
    if (!node->isInit()) {
      init.initNode(*node, *this);
      // Marked only after initNode returns, so a node whose filling raised an error is filled
      // again on a later path.
      node->setInit();
    }
    if (!node->isEmptyMatch()) return node;
  }
  return nullptr;
}

VobNsSrchLdapEntry::VobNsSrchLdapEntry(const VobSearchSet& result, const std::u16string& rootDn)
    : m_cn(result.getCn()), m_dn(vobStripBaseDn(result.getDnUnicode(), rootDn)) {
  // Drops the entry's own RDN; a comma escaped inside it is part of it.
  for (size_t i = 0; i < m_dn.size(); ++i) {
    // Skips the escaped character as well: "cn=a\,b,dc=x," is cut at the second comma and leaves
    // "dc=x,".
    if (m_dn[i] == u'\\') {
      ++i;
    } else if (m_dn[i] == u',') {
      m_dn.erase(0, i + 1);
      break;
    }
  }
}

// Only the parent DN counts; entries below the same parent rank as equal whatever their m_cn.
bool VobNsSrchLdapEntry::operator<(const VobNsSrchLdapEntry& other) const {
  return vobCompareReversedDn(m_dn, other.m_dn) < 0;
}
