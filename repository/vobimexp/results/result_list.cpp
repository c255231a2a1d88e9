/*
 * Turns filters into a tree of the repository objects they select. The tree has namespace nodes,
 * below them group nodes for the kinds of definition, and below those the definitions.
 * VobResultBuilder takes the filters in order, reads the directory and descends into
 * sub-namespaces where the filter asks for it. VobResultList::add reuses nodes that are already
 * there, so filters that overlap meet in one tree.
 */
#include "vobtool/result_list.h"

#include "tool_support.h"

#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobtool/tool_messages.h"
#include "vobtool/tool_uni.h"
#include "vobtool/utility_helper.h"
#include "vobtool_check.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

// Looks at direct children alone and gives the first with this name, or null. The parent keeps
// ownership of the node.
VobNode* VobNode::find(const std::u16string& name) const {
  for (const std::unique_ptr<VobNode>& child : m_children)
    if (child->m_name == name) return child.get();
  return nullptr;
}

// The parent takes ownership. The returned pointer stays valid when the vector grows, because the
// vector moves the owning pointers and not the nodes.
VobNode* VobNode::addChildNode(std::unique_ptr<VobNode> node) {
  m_children.push_back(std::move(node));
  return m_children.back().get();
}

VobResultList::VobResultList()
    : m_root(new VobNode(u"", VobNode::NamespaceNode, VOB_DOMAIN_NAMESPACE, false, true)) {}

// A kind without a case gives an empty text, and add() would then use that as the name of the
// group node.
const char16_t* VobResultList::groupName(VobDomainType kind) {
  switch (static_cast<int>(kind)) {
    case 3:
      return VobToolUni::s_DomainMsgFmt;
    case 4:
      return VobToolUni::s_DomainMsgMap;
    case 5:
      return VobToolUni::s_DomainXmlEntity;
    case 6:
      return VobToolUni::s_DomainObjectInterface;
    case 8:
      return VobToolUni::s_DomainFuncLibrary;
    case 9:
      return VobToolUni::s_DomainXmlSchema;
    default:
      return u"";
  }
}

VobNode* VobResultList::add(const std::vector<std::u16string>& path, bool whole,
                            bool withSubNodes) {
  // Missing nodes are made along the way, and an empty path gives the root. The two flags go to
  // new nodes only: for the path A, B with A already present, A keeps its flags and B gets those
  // passed in.
  VobNode* node = m_root.get();
  for (const std::u16string& name : path) {
    VobNode* child = node->find(name);
    // A sub-namespace named like a group meets only namespace nodes.
    if (child && child->getType() != VobNode::NamespaceNode) child = nullptr;
    node = child ? child
                 : node->addChildNode(std::unique_ptr<VobNode>(new VobNode(
                       name, VobNode::NamespaceNode, VOB_DOMAIN_NAMESPACE, whole, withSubNodes)));
  }
  // Just the end of the path is marked active; parents created on the way are not marked by this
  // call.
  node->setActive();
  return node;
}

VobNode* VobResultList::add(VobNode* nameSpace, VobDomainType kind, const std::u16string& name) {
  VobNode* group = nameSpace;
  // An object instance has no group and goes directly below the given node. For other kinds the
  // group node is found, or made with the first definition of its kind.
  if (kind != VOB_TOOL_OBJECT_INSTANCE) {
    const std::u16string groupText = groupName(kind);
    group = nullptr;
    // Both type and name are compared, so a sub-namespace that happens to be named like the group
    // is not mistaken for it.
    for (const std::unique_ptr<VobNode>& child : nameSpace->getChildList())
      if (child->getType() == VobNode::DomainNode && child->getName() == groupText)
        group = child.get();
    if (!group)
      group = nameSpace->addChildNode(
          std::unique_ptr<VobNode>(new VobNode(groupText, VobNode::DomainNode, kind, false, true)));
  }
  // A definition selected by more than one filter keeps its first node, so it appears once in its
  // group.
  if (VobNode* found = group->find(name)) return found;
  return group->addChildNode(
      std::unique_ptr<VobNode>(new VobNode(name, VobNode::DefinitionNode, kind, false, true)));
}

void VobResultBuilder::build() {
  VOB_TRACE_ENTRY(<< "filters(" << m_filters.size() << ") ");
  for (const VobFilter& filter : m_filters) process(filter.namespaceFilter, filter.dataFilter);
}

void VobResultBuilder::process(const VobNamespaceFilter& nsFilter,
                               const VobDataFilter& dataFilter) {
  VOB_TRACE_ENTRY();
  // This is a copy on purpose: names are pushed onto it and popped again while the namespaces are
  // walked.
  std::vector<std::u16string> path = nsFilter.getNamespaceRdns();
  const VobId id = VobUtilityHelper::nsRdnsToId(path);
  VOBTOOL_CHECK(m_result.getRoot() != nullptr, "Internal error: top");
  // Without a mask the named namespace itself is processed. With a mask its direct children are
  // tested instead: for the path A and a mask that accepts B1 but not C, A/B1 is processed, while
  // A/C and the definitions in A itself are not.
  const VobMask* mask = nsFilter.getMask();
  if (!mask) {
    // A namespace that is not there is no empty result: a misspelt -ns
    // would otherwise end "successfully" with nothing done.
    // The root has no name to print: its DN tells which store lacks it.
    if (!m_dir->exists(id))
      vobRaise(VOB_RC(VOBRC_UNKNOWN_OBJECT), 1, VobError::ERROR,
               {"VobResultBuilder::process", __LINE__, __FILE__, "1.0"},
               id.isRoot() ? VobUtilityErrorMsg::rootNotExists(vobToLdapString(m_dir->getRootDn()))
                           : VobUtilityErrorMsg::namespaceNotExists(id));
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Process the Namespace" << std::flush;
    process(path, dataFilter, 0);
    return;
  }
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - The Mask has been specified" << std::flush;
  VobUniTextList names;
  m_dir->list(id, VobNamespaceDomain::getInstance(), names);
  for (const std::u16string& name : names) {
    if (!mask->test(vobToLdapString(name))) continue;
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Accepted entry " << vobTraceStr(name.c_str()) << std::flush;
    path.push_back(name);
    process(path, dataFilter, 0);
    // The path must be back to its old length before the next name, or that name would be taken as
    // a child of this one.
    path.pop_back();
  }
}

void VobResultBuilder::process(std::vector<std::u16string>& path, const VobDataFilter& dataFilter,
                               int depth) {
  VOB_TRACE_ENTRY();
  if (depth > vobtool::kMaxNamespaceDepth)
    vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::ERROR,
             {"VobResultBuilder::process", __LINE__, __FILE__, "1.0"},
             "Namespaces nested too deep");
  // The node is added before anything is read, so a namespace in which nothing matches still
  // appears in the result. The calls below hang their definitions on it.
  VobNode* node = m_result.add(path, dataFilter.doesMatchAll(), dataFilter.withSubNamespaces());
  const VobId id = VobUtilityHelper::nsRdnsToId(path);
  const auto listKind = [&](VobDomainType kind, const VobDomain& domain) {
    // No mask means that this kind is not wanted, and the directory is then not asked for it.
    const VobMask* mask = dataFilter.getMask(kind);
    if (!mask) return;
    VobUniTextList names;
    m_dir->list(id, domain, names);
    for (const std::u16string& name : names)
      if (mask->test(vobToLdapString(name))) m_result.add(node, kind, name);
  };
  listKind(VOB_DOMAIN_MESSAGE_MAP, VobMapDefDomain::getInstance());
  // Message formats do not go through listKind, because their mdrtype is stored on the node and
  // has to come from a search that returns it with the name.
  if (const VobMask* mask = dataFilter.getMask(VOB_DOMAIN_MESSAGE_FORMAT)) {
    VobSearchSet request(
        vobToLdapString(VobDataDefDomain::getInstance().parentConnectorDn(id.domain()) +
                        id.entryDn() + m_dir->getRootDn()));
    request.add("cn", u"");
    request.add("mdrtype", u"");
    VobSearchSetList results;
    m_dir->search(results, request, "cn=*", 1);
    for (const VobSearchSet& result : results) {
      const std::u16string cn = result.getCn();
      if (!mask->test(vobToLdapString(cn))) continue;
      VobNode* format = m_result.add(node, VOB_DOMAIN_MESSAGE_FORMAT, cn);
      VOBTOOL_CHECK(format != nullptr, "Internal error: node");
      const auto [found, mdrType] = result.get("mdrtype");
      if (found) format->setMdrType(mdrType);
    }
  }
  listKind(VOB_DOMAIN_XML_ENTITY, VobXmlEntityDomain::getInstance());
  listKind(VOB_DOMAIN_XML_SCHEMA, VobXmlSchemaDomain::getInstance());
  listKind(VOB_DOMAIN_FUNCTION_LIBRARY, VobFuncLibDefDomain::getInstance());
  // The filter covers this namespace alone, so the walk ends after its own definitions.
  if (!dataFilter.withSubNamespaces()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Does not process the Namespace" << std::flush;
    return;
  }
  VobUniTextList subNamespaces;
  m_dir->list(id, VobNamespaceDomain::getInstance(), subNamespaces);
  for (const std::u16string& name : subNamespaces) {
    path.push_back(name);
    // The same path object is shared by all levels, and the depth rises by one for each: the
    // starting namespace has 0, its direct children 1. The check at the top of the method ends a
    // walk that goes beyond the limit.
    process(path, dataFilter, depth + 1);
    path.pop_back();
  }
}
