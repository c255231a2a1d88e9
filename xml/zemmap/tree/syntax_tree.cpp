#include "tree/syntax_tree.h"

ZemMpStNode::ZemMpStNode(ZemMpStTree& tree, int32_t start, int32_t end)
    : start_(start), end_(end), next_(tree.head_) {
  tree.head_ = this;
}

void ZemMpStNode::nestOver(ZemMpStTree& tree, int32_t operandDepth) {
  depth_ = operandDepth + 1;
  if (depth_ > kZemMpMaxTreeDepth && tree.tooDeep_ == nullptr) tree.tooDeep_ = this;
}

ZemMpStTree::~ZemMpStTree() {
  ZemMpStNode* node = head_;
  while (node != nullptr) {
    ZemMpStNode* next = node->next_;
    delete node;
    node = next;
  }
}
