// Attribute definitions of one element merged from two DTDs: the merged
// type and default allow every value that either declaration allowed.
#include <xercesc/framework/XMLAttDef.hpp>

#include <algorithm>
#include <utility>

#include "dtd/dtd_model_impl.h"
#include "zemutil/error_raise.h"

namespace {

using Att = xercesc::XMLAttDef;

// Takes the default value away along with the list. mergeDefault runs afterwards and compares
// values, so a cleared one no longer equals a source default that has text.
void clearValues(ZemElementAttr& target) {
  target.value.clear();
  target.enumeration.clear();
}

// Widens the target's type until it covers the source's; CDATA is the widest and is never left
// again. An ID stays an ID only when both sides declare one.
void mergeType(ZemElementAttr& target, const ZemElementAttr& source) {
  const int32_t from = source.type;
  switch (target.type) {
    case Att::CData:
      return;
    case Att::ID:
      if (from != Att::ID) target.type = Att::CData;
      return;
    case Att::Enumeration:
      if (from == Att::Enumeration) {
        // The union keeps the target's order and appends what is new: (a|b) with (b|c) gives
        // (a|b|c).
        for (const ZemXmlString& value : source.enumeration)
          if (std::find(target.enumeration.begin(), target.enumeration.end(), value) ==
              target.enumeration.end())
            target.enumeration.push_back(value);
      } else {
        target.type = Att::CData;
        if (from != Att::CData) clearValues(target);
      }
      return;
    case Att::NmToken:
      if (from == Att::NmToken) return;
      target.type = Att::CData;
      if (from == Att::Enumeration) clearValues(target);
      return;
    default:
      if (from == Att::CData) target.type = Att::CData;
      return;
  }
}

void mergeDefault(ZemElementAttr& target, const ZemElementAttr& source) {
  const int32_t from = source.defaultType;
  // Only Default, Fixed, Required and Implied can be merged; another kind in the source fails the
  // check.
  if (from == Att::Required_And_Fixed || from > Att::Implied)
    zemThrowCheck("0", __LINE__, "zemdom/zemdtdat");
  const bool sameValue = target.value == source.value;
  switch (target.defaultType) {
    case Att::Fixed:
      if (from == Att::Fixed && sameValue) return;
      // Two different fixed values become Required, since both sides guarantee the attribute but
      // not one value. A source that lets the attribute be omitted gives Implied.
      target.defaultType = from == Att::Default ? Att::Implied
                           : from == Att::Fixed ? Att::Required
                                                : from;
      target.value.clear();
      return;
    case Att::Required:
      if (from == Att::Default || from == Att::Implied) target.defaultType = Att::Implied;
      return;
    case Att::Default:
      if (from == Att::Default) {
        if (sameValue) return;
        target.value.clear();
        target.defaultType = Att::Implied;
        return;
      }
      // Reads the type that mergeType has just settled, so an enumeration that was widened to
      // CDATA no longer takes this exit.
      if (from == Att::Implied && target.type == Att::Enumeration) return;
      target.defaultType = Att::Implied;
      return;
    // Implied already lets the attribute be absent or hold any value of its type, so nothing
    // loosens it further.
    default:
      return;
  }
}

}  // namespace

void zemDtdMergeAttributes(std::vector<ZemElementAttr>& target,
                           const std::vector<ZemElementAttr>& source) {
  if (target.empty()) {
    target = source;
    return;
  }
  // Found before the loop and updated as attributes are appended: if the target has an ID and the
  // source brings an ID under another name, the new one is added as CDATA.
  bool hasId = std::any_of(target.begin(), target.end(),
                           [](const ZemElementAttr& attr) { return attr.type == Att::ID; });
  for (const ZemElementAttr& attr : source) {
    auto same = std::find_if(target.begin(), target.end(),
                             [&](const ZemElementAttr& known) { return known.name == attr.name; });
    if (same == target.end()) {
      target.push_back(attr);
      // An element keeps one ID attribute.
      if (attr.type == Att::ID && std::exchange(hasId, true)) target.back().type = Att::CData;
      continue;
    }
    // The type goes first because mergeDefault depends on the merged type and on whether the value
    // was cleared.
    mergeType(*same, attr);
    mergeDefault(*same, attr);
  }
}
