#include "flat_xml_events.h"

#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<uint32_t, uint32_t>;
constexpr Span kMissing{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};
constexpr Span kAbsent{ZemRecordPlan::kAbsent, 0};
constexpr std::string_view kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Whether a text is the ASCII `ascii`, unit by unit.
template <typename Unit>
bool isAscii(std::basic_string_view<Unit> text, std::string_view ascii) {
  if constexpr (std::is_same_v<Unit, char>) return text == ascii;
  if (text.size() != ascii.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != static_cast<Unit>(ascii[i])) return false;
  return true;
}

}  // namespace

template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::start(const ZemFlatXmlLayout& layout, Texts& texts) {
  layout_ = &layout;
  texts_ = &texts;
  texts.units.clear();
  texts.spans.assign(layout.spans(), kMissing);
  depth_ = 0;
  cursor_ = 0;
  field_ = kNoItem;
  typed_ = nullptr;
  refused_ = false;
}

template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::startElement(Text qname, const Attributes& attributes) {
  if (++depth_ > kMaxDepth) return refuse();
  if (depth_ == 1) {
    // The root: its attributes could fill fields too.
    if (Text(layout_->rootIn<Unit>()) != qname || !plainRoot(attributes)) refuse();
    return;
  }
  if (field_ != kNoItem) return refuse();  // an element inside a field
  if (layout_->nested()) return nextNode(qname, attributes);
  if (depth_ != 2) return;  // inside an element no field takes
  const size_t item = match(qname);
  // The first element of a name fills its field; others are passed by.
  if (item == kNoItem || texts_->spans[item] != kMissing) return;
  if (attributes.count() != 0) return refuse();
  typed_ = nullptr;
  field_ = item;
  fieldDepth_ = depth_;
  from_ = texts_->units.size();
}

template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::endElement() {
  if (depth_-- == fieldDepth_ && field_ != kNoItem) {
    close();
    field_ = kNoItem;
  }
}

template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::characters(Text chars) {
  if (field_ != kNoItem) {
    texts_->units.append(chars);
    return;
  }
  for (Unit unit : chars)
    if (!zemFlatXmlWhite(unit)) return otherText();
}

template <typename Unit>
bool ZemFlatXmlEventsOf<Unit>::finish() {
  if (refused_) return false;
  if (layout_->nested()) {
    while (cursor_ < layout_->nodes().size() && skip()) {
    }
    if (cursor_ != layout_->nodes().size()) return false;
  }
  for (const Span& span : texts_->spans)
    if (span == kMissing) return false;
  return true;
}

// The next element of a nested layout must be the next node, where the
// node is.
template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::nextNode(Text name, const Attributes& attributes) {
  const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
  const auto matches = [&](const ZemFlatXmlLayout::Node& node) {
    return node.depth + 2 == depth_ && Text(ZemFlatXmlLayout::nameIn<Unit>(node)) == name;
  };
  bool met = false;
  while (cursor_ < nodes.size() && !(met = matches(nodes[cursor_])) && skip()) {
  }
  if (!met || attributes.count() != 0) return refuse();
  const ZemFlatXmlLayout::Node& node = nodes[cursor_++];
  if (node.span == kNoItem) return;
  typed_ = node.typed ? &node : nullptr;
  field_ = node.span;
  fieldDepth_ = depth_;
  from_ = texts_->units.size();
}

// Passes by the occurrence at the cursor and those after it when a count
// decides them; false when it is no such occurrence.
template <typename Unit>
bool ZemFlatXmlEventsOf<Unit>::skip() {
  const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
  const size_t to = nodes[cursor_].skipTo;
  if (to == kNoItem) return false;
  for (; cursor_ < to; ++cursor_)
    if (nodes[cursor_].span != kNoItem) texts_->spans[nodes[cursor_].span] = kAbsent;
  return true;
}

template <typename Unit>
size_t ZemFlatXmlEventsOf<Unit>::match(Text name) {
  const auto& names = layout_->namesIn<Unit>();
  if (cursor_ < names.size() && Text(names[cursor_]) == name) return cursor_++;
  const size_t found = layout_->find(name);
  if (found != kNoItem) cursor_ = found + 1;
  return found;
}

// No attribute, or the schema instance's declaration and no-namespace
// schema location where the layout allows them.
template <typename Unit>
bool ZemFlatXmlEventsOf<Unit>::plainRoot(const Attributes& attributes) const {
  if (attributes.count() == 0) return true;
  if (!layout_->schemaInstance()) return false;
  bool declared = false;
  for (size_t i = 0; i < attributes.count(); ++i) {
    const Text name = attributes.name(i);
    if (isAscii(name, "xmlns:xsi")) {
      if (!isAscii(attributes.value(i), kSchemaInstance)) return false;
      declared = true;
    } else if (!isAscii(name, "xsi:noNamespaceSchemaLocation")) {
      return false;
    }
  }
  return declared;
}

// The field's text as the DOM parser leaves it.
template <typename Unit>
void ZemFlatXmlEventsOf<Unit>::close() {
  std::basic_string<Unit>& units = texts_->units;
  size_t first = from_;
  size_t last = units.size();
  if (typed_ != nullptr && !zemFlatTypedText(typed_->text, Text(units).substr(first, last - first)))
    return refuse();
  if (layout_->trimSpaces()) {
    while (first < last && zemFlatXmlWhite(units[first])) ++first;
    while (last > first && zemFlatXmlWhite(units[last - 1])) --last;
  }
  if (units.size() > std::numeric_limits<uint32_t>::max()) return refuse();
  texts_->spans[field_] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first)};
}

template class ZemFlatXmlEventsOf<char16_t>;
template class ZemFlatXmlEventsOf<char>;
