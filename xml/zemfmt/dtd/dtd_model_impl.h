// The records behind ZemDtdModel, and the pieces its merge is made of.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "zemdom/xml_parser.h"

// Other model's element id -> this model's id, during one merge.
using ZemDtdIdMap = std::map<uint32_t, uint32_t>;

struct ZemDtdModelImpl {
  ZemElementList elements;
  // During merge: the highest id held before the merge.
  uint32_t maxId = 0;
  ZemDtdIdMap idMap;
};

// Node types of a content model (the numbers Xerces-C gives its content-model nodes).
struct ZemCnodeType {
  static constexpr int32_t LEAF = 0;
  static constexpr int32_t ZERO_OR_ONE = 1;
  static constexpr int32_t ZERO_OR_MORE = 2;
  static constexpr int32_t ONE_OR_MORE = 3;
  static constexpr int32_t CHOICE = 4;
  static constexpr int32_t SEQUENCE = 5;
};

// Model types of an element (the Xerces-C DTD element numbers).
struct ZemDtdModelType {
  static constexpr int32_t EMPTY = 0;
  static constexpr int32_t ANY = 1;
  static constexpr int32_t MIXED = 2;
  static constexpr int32_t CHILDREN = 3;
  static constexpr int32_t NOT_DECLARED = ZemElement::kNotDeclared;
};

// Content trees. Leaves are renamed through the map (an id it lacks and
// #PCDATA become 0); the copy's parent links point into the copy.
ZemContentNode::ZemCnode zemDtdCopyContent(const ZemContentNode* node, const ZemDtdIdMap& ids);
// A new node over the operands, which it takes over.
ZemContentNode::ZemCnode zemDtdNewNode(
    int32_t type, ZemContentNode::ZemCnode first,
    ZemContentNode::ZemCnode second = ZemContentNode::ZemCnode());
ZemContentNode::ZemCnode zemDtdNewLeaf(uint32_t id);
// Both trees have the same shape and names.
bool zemDtdSameContent(const ZemContentNode* a, const ZemContentNode* b);
// Lets the whole content be left out: ? and * stay, + becomes *, any other
// root goes under a new ?.
void zemDtdMakeOptional(ZemContentNode::ZemCnode& root);
// Adds a choice alternative for the element at the end of the tree's
// first-then-second path (where a mixed content's last name sits).
void zemDtdAddAlternative(ZemContentNode::ZemCnode& root, uint32_t id);

// Merges the source's attribute definitions into the target's list.
void zemDtdMergeAttributes(std::vector<ZemElementAttr>& target,
                           const std::vector<ZemElementAttr>& source);
