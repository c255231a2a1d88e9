// Copies and edits of DTD content model trees for the model's merge.
#include "dtd/dtd_model_impl.h"

using Cnode = ZemContentNode::ZemCnode;

namespace {

// The link holds the parent node's own address, so it stays right when the handle that owns the
// parent is moved.
void adopt(ZemContentNode& parent, Cnode& slot, Cnode child) {
  slot = std::move(child);
  if (slot.get()) slot->parent.reset(&parent, false);
}

}  // namespace

Cnode zemDtdNewNode(int32_t type, Cnode first, Cnode second) {
  Cnode node(new ZemContentNode, true);
  node->type = type;
  adopt(*node, node->first, std::move(first));
  adopt(*node, node->second, std::move(second));
  return node;
}

Cnode zemDtdNewLeaf(uint32_t id) {
  Cnode leaf = zemDtdNewNode(ZemCnodeType::LEAF, Cnode());
  leaf->id = id;
  return leaf;
}

Cnode zemDtdCopyContent(const ZemContentNode* node, const ZemDtdIdMap& ids) {
  if (!node) return Cnode();
  Cnode copy = zemDtdNewNode(node->type, zemDtdCopyContent(node->first.get(), ids),
                             zemDtdCopyContent(node->second.get(), ids));
  // Id 0 names no element and is not looked up.
  if (node->id != 0) {
    const auto mapped = ids.find(node->id);
    copy->id = mapped == ids.end() ? 0 : mapped->second;
  }
  return copy;
}

void zemDtdMakeOptional(Cnode& root) {
  if (!root.get()) return;
  switch (root->type) {
    case ZemCnodeType::ZERO_OR_ONE:
    case ZemCnodeType::ZERO_OR_MORE:
      return;
    case ZemCnodeType::ONE_OR_MORE:
      root->type = ZemCnodeType::ZERO_OR_MORE;
      return;
    default:
      // The old root becomes the operand of the new node: (a,b) turns into (a,b)?.
      root = zemDtdNewNode(ZemCnodeType::ZERO_OR_ONE, std::move(root));
  }
}

// For ((#PCDATA|a)|b)* the walk goes from * to the outer choice and then to its second operand b,
// which is replaced by (b|c) when c is added. A tree that is a single leaf is replaced at the
// root, and an empty one becomes just the new leaf.
void zemDtdAddAlternative(Cnode& root, uint32_t id) {
  Cnode* place = &root;
  if (place->get() && (*place)->type != ZemCnodeType::LEAF && (*place)->first.get())
    place = &(*place)->first;
  while (place->get() && (*place)->type != ZemCnodeType::LEAF && (*place)->second.get())
    place = &(*place)->second;
  // Read before the move below empties the slot.
  ZemContentNode* parent = place->get() ? (*place)->parent.get() : nullptr;
  Cnode replaced = std::move(*place);
  *place = replaced.get()
               ? zemDtdNewNode(ZemCnodeType::CHOICE, std::move(replaced), zemDtdNewLeaf(id))
               : zemDtdNewLeaf(id);
  // zemDtdNewNode links only the operands to the new node; the link from the new node upwards has
  // to be restored here.
  if (parent) (*place)->parent.reset(parent, false);
}

// Operand order counts, so (a|b) and (b|a) are different.
bool zemDtdSameContent(const ZemContentNode* a, const ZemContentNode* b) {
  if (!a || !b) return a == b;
  return a->type == b->type && a->id == b->id &&
         zemDtdSameContent(a->first.get(), b->first.get()) &&
         zemDtdSameContent(a->second.get(), b->second.get());
}
