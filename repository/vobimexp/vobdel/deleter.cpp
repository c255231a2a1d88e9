#include "deleter.h"

#include <iomanip>

#include "tool_support.h"
#include "vobcore/impl/domain.h"
#include "vobtool/result_list.h"
#include "vobtool/stanza_dir_ex.h"
#include "vobtool/utility_helper.h"
#include "vobtool_check.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

void VobDeleter::deleteAll() {
  VOB_TRACE_ENTRY();
  Path path;
  deleteNode(*m_result.getRoot(), path, 0);
}

void VobDeleter::deleteNode(const VobNode& node, Path& path, int depth) {
  VOBTOOL_CHECK(depth <= vobtool::kMaxNamespaceDepth * 2 + 2, "result tree depth");
  const bool named = node.getType() == VobNode::NamespaceNode && !node.getName().empty();
  if (named) path.push_back(node.getName());
  // The root entry stays: a whole root is emptied child by child.
  if (named && node.isActive() && node.isWhole() && node.withSubNodes()) {
    deleteNamespaceNode(path);
  } else {
    if (node.getType() == VobNode::DefinitionNode &&
        node.getDomainId() != static_cast<VobDomainType>(7))
      deleteDefinitionNode(node, path, node.getDomainId());
    for (const std::unique_ptr<VobNode>& child : node.getChildList())
      deleteNode(*child, path, depth + 1);
  }
  if (named) path.pop_back();
}

void VobDeleter::deleteNamespaceNode(const Path& path) {
  const VobId id = VobUtilityHelper::nsRdnsToId(path);
  // Counted as they go: when the directory fails half-way, the total still
  // says what is gone.
  const int32_t before = m_total;
  VobStanzaDirEx(&m_dir).remove(id, &m_total);
  const int32_t count = m_total - before;
  if (count > 0) VobUtilityHelper::trace("deleted", id, m_verbose, count - 1);
}

void VobDeleter::deleteDefinitionNode(const VobNode& node, const Path& path, VobDomainType type) {
  const VobId scope = VobUtilityHelper::nsRdnsToId(path);
  VobId id = VobUtilityHelper::definitionDomain(type).newId();
  id.set(node.getName(), scope, true);
  const int32_t before = m_total;
  VobStanzaDirEx dirEx(&m_dir);
  dirEx.remove(id, &m_total);
  if (static_cast<int>(type) == 3) dirEx.removeMsgDesc(id, node.mdrType());
  VobUtilityHelper::trace("deleted", id, m_verbose, m_total - before - 1);
}

void VobDeleter::printTotal(std::ostream& os, bool withError) const {
  os << "\nDelete has finished " << (withError ? "with error" : "successfully") << "\n"
     << std::setw(6) << m_total << " entries deleted\n"
     << std::flush;
}
