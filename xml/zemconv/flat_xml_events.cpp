#include "flat_xml_events.h"

#include <limits>
#include <utility>
#include <vector>

#include "vobutil/text_conversion.h"

namespace {

using Span = std::pair<uint32_t, uint32_t>;
constexpr Span kMissing{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};
constexpr Span kAbsent{ZemRecordPlan::kAbsent, 0};
constexpr std::u16string_view kSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";

}  // namespace

void ZemFlatXmlEvents::start(const ZemFlatXmlLayout& layout, ZemRecordPlan::Texts& texts) {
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

void ZemFlatXmlEvents::startElement(std::u16string_view qname,
                                    const ZemFlatXmlAttributes& attributes) {
  if (++depth_ > kMaxDepth) return refuse();
  if (depth_ == 1) {
    // The root: its attributes could fill fields too.
    if (layout_->root() != qname || !plainRoot(attributes)) refuse();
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

void ZemFlatXmlEvents::endElement() {
  if (depth_-- == fieldDepth_ && field_ != kNoItem) {
    close();
    field_ = kNoItem;
  }
}

void ZemFlatXmlEvents::characters(std::u16string_view chars) {
  if (field_ != kNoItem) {
    texts_->units.append(chars);
    return;
  }
  // Between the elements of groups only the margins are expected.
  if (layout_->nested())
    for (char16_t unit : chars)
      if (!vobIsWhiteSpace(unit)) return refuse();
}

bool ZemFlatXmlEvents::finish() {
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
void ZemFlatXmlEvents::nextNode(std::u16string_view name, const ZemFlatXmlAttributes& attributes) {
  const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
  const auto matches = [&](const ZemFlatXmlLayout::Node& node) {
    return node.depth + 2 == depth_ && node.name == name;
  };
  while (cursor_ < nodes.size() && !matches(nodes[cursor_]) && skip()) {
  }
  if (cursor_ >= nodes.size()) return refuse();
  const ZemFlatXmlLayout::Node& node = nodes[cursor_++];
  if (!matches(node) || attributes.count() != 0) return refuse();
  if (node.span == kNoItem) return;
  typed_ = node.typed ? &node : nullptr;
  field_ = node.span;
  fieldDepth_ = depth_;
  from_ = texts_->units.size();
}

// Passes by the occurrence at the cursor and those after it when a count
// decides them; false when it is no such occurrence.
bool ZemFlatXmlEvents::skip() {
  const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
  const size_t to = nodes[cursor_].skipTo;
  if (to == kNoItem) return false;
  for (; cursor_ < to; ++cursor_)
    if (nodes[cursor_].span != kNoItem) texts_->spans[nodes[cursor_].span] = kAbsent;
  return true;
}

size_t ZemFlatXmlEvents::match(std::u16string_view name) {
  const std::vector<std::u16string>& names = layout_->names();
  if (cursor_ < names.size() && names[cursor_] == name) return cursor_++;
  const size_t found = layout_->find(name);
  if (found != kNoItem) cursor_ = found + 1;
  return found;
}

// No attribute, or the schema instance's declaration and no-namespace
// schema location where the layout allows them.
bool ZemFlatXmlEvents::plainRoot(const ZemFlatXmlAttributes& attributes) const {
  if (attributes.count() == 0) return true;
  if (!layout_->schemaInstance()) return false;
  bool declared = false;
  for (size_t i = 0; i < attributes.count(); ++i) {
    const std::u16string_view name = attributes.name(i);
    if (name == u"xmlns:xsi") {
      if (attributes.value(i) != kSchemaInstance) return false;
      declared = true;
    } else if (name != u"xsi:noNamespaceSchemaLocation") {
      return false;
    }
  }
  return declared;
}

// The field's text as the DOM parser leaves it.
void ZemFlatXmlEvents::close() {
  std::u16string& units = texts_->units;
  size_t first = from_;
  size_t last = units.size();
  if (typed_ != nullptr &&
      !zemFlatTypedText(typed_->text, std::u16string_view(units).substr(first, last - first)))
    return refuse();
  if (layout_->trimSpaces()) {
    while (first < last && vobIsWhiteSpace(units[first])) ++first;
    while (last > first && vobIsWhiteSpace(units[last - 1])) --last;
  }
  if (units.size() > std::numeric_limits<uint32_t>::max()) return refuse();
  texts_->spans[field_] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first)};
}
