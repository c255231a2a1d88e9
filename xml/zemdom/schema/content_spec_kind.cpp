// Xerces-C 3.2 adds node types to the 2.x set: group nodes for named model
// groups (21 sequence, 36 choice) and a choice of namespace-list wildcards
// (20). The low bits of a wildcard type give its kind, the high bits its
// processing (0x10 lax, 0x20 skip).
#include "zemdom/schema_content.h"

using XercesContentNode = xercesc::ContentSpecNode;

bool ZemContentSpecKind::isChoice(int type) {
  return type == XercesContentNode::Choice || type == XercesContentNode::ModelGroupChoice;
}

bool ZemContentSpecKind::isSequence(int type) {
  return type == XercesContentNode::Sequence || type == XercesContentNode::ModelGroupSequence;
}

bool ZemContentSpecKind::isGroup(int type) {
  return isChoice(type) || isSequence(type) || type == XercesContentNode::All;
}

bool ZemContentSpecKind::isWildcard(int type) {
  if (type == XercesContentNode::Any_NS_Choice) return true;
  const int kind = type & 0x0F;
  return type >= XercesContentNode::Any && type != XercesContentNode::All &&
         type != XercesContentNode::Loop &&
         (kind == XercesContentNode::Any || kind == XercesContentNode::Any_Other ||
          kind == XercesContentNode::Any_NS);
}

bool ZemContentSpecKind::isRepetition(int type) {
  return type == XercesContentNode::ZeroOrOne || type == XercesContentNode::ZeroOrMore ||
         type == XercesContentNode::OneOrMore;
}
