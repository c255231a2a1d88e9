// Xerces-C 3.2 adds node types to the 2.x set: group nodes for named model
// groups (21 sequence, 36 choice) and a choice of namespace-list wildcards
// (20). The low bits of a wildcard type give its kind, the high bits its
// processing (0x10 lax, 0x20 skip).
#include "zemdom/schema_content.h"

using Spec = xercesc::ContentSpecNode;

bool ZemContentSpecKind::isChoice(int type) {
  return type == Spec::Choice || type == Spec::ModelGroupChoice;
}

bool ZemContentSpecKind::isSequence(int type) {
  return type == Spec::Sequence || type == Spec::ModelGroupSequence;
}

bool ZemContentSpecKind::isGroup(int type) {
  return isChoice(type) || isSequence(type) || type == Spec::All;
}

bool ZemContentSpecKind::isWildcard(int type) {
  if (type == Spec::Any_NS_Choice) return true;
  const int kind = type & 0x0F;
  return type >= Spec::Any && type != Spec::All && type != Spec::Loop &&
         (kind == Spec::Any || kind == Spec::Any_Other || kind == Spec::Any_NS);
}

bool ZemContentSpecKind::isRepetition(int type) {
  return type == Spec::ZeroOrOne || type == Spec::ZeroOrMore || type == Spec::OneOrMore;
}
