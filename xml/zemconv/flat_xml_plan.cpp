// Deciding whether a compiled map copies a plain XML document into a flat
// record, and running it: the program must be the implicit copy by names,
// the source document one the scan or the SAX reader reads as the DOM
// parser would, the target record one whose plan writes every field from
// its text.
#include "flat_xml_plan.h"

#include <optional>
#include <typeinfo>
#include <vector>

#include "flat_xml_scan.h"
#include "machine/operations.h"
#include "program_shape.h"
#include "vobdom/raw_names.h"
#include "vobmf/group_def.h"
#include "vobmf/map_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "zemconv/map.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/def_property.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/typed_elements.h"
#include "zemfmt/xml_doc_mdr.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

// The document options the SAX reader reads alike: the ones that only
// steer errors or binary forms, and whether spaces are kept. Validation,
// namespaces and any option added later send the map down the DOM road.
constexpr uint32_t kFlatDocOptions = ZemDcXmlDoc::NAMESPACES_DISABLED |
                                     ZemDcXmlDoc::PRESERVE_SPACES | ZemDcXmlDoc::PARSE_OPTION_4 |
                                     ZemDcXmlDoc::BINARY_HEX;
// The option of a document whose namespaces are handled.
constexpr uint32_t kDocNamespaces = 0x1;
// What a thread keeps between runs at most.
constexpr size_t kKeptUnits = 64 * 1024;
constexpr size_t kKeptSpans = 4096;

thread_local ZemFlatXmlTexts threadTexts;

// Drops the storage of texts that grew beyond what a thread keeps.
template <typename Texts>
void trim(Texts& texts) {
  if (texts.units.capacity() > kKeptUnits) decltype(texts.units)().swap(texts.units);
  if (texts.spans.capacity() > kKeptSpans) decltype(texts.spans)().swap(texts.spans);
}

template <typename Texts>
size_t keptBytes(const Texts& texts) {
  return texts.units.capacity() * sizeof(texts.units[0]) +
         texts.spans.capacity() * sizeof(texts.spans[0]);
}

using zem_flat::exactly;
using zem_flat::isVar;
using zem_flat::kSourceVar;
using zem_flat::kTargetVar;

bool fail(std::string& reason, const char* why) {
  reason = why;
  return false;
}

// How the implicit copy assigns the document to the record.
enum class Copy { NONE, BY_NAMES, TYPED };

// [#source, #target, set] with the by-names assignment of an element to a
// record group, or with the typed one of a schema type.
Copy implicitCopy(const ZemMap& map, std::string& reason) {
  if (map.getMap().numActions() != 0) return fail(reason, "the map has actions"), Copy::NONE;
  std::vector<const ZemMpOp*> ops;
  for (ZemMpPos at = map.getProgram().begin(); at != map.getProgram().end(); ++at)
    ops.push_back(at->get());
  const auto* set = ops.size() == 3 ? exactly<ZemMpOpSetField>(ops[2]) : nullptr;
  if (set == nullptr || !isVar(ops[0], kSourceVar) || !isVar(ops[1], kTargetVar))
    return fail(reason, "the implicit copy compiled to another program"), Copy::NONE;
  const ZemDcAssignment* assignment = set->getAssignment().get();
  if (assignment != nullptr && typeid(*assignment) == typeid(ZemDcRawGroupFromXmlAssignment))
    return Copy::BY_NAMES;
  if (assignment != nullptr && typeid(*assignment) == typeid(ZemDcRawGroupFromTypedXmlAssignment))
    return Copy::TYPED;
  return fail(reason, "the document goes to the record by another assignment"), Copy::NONE;
}

// The source document as a parse makes it: its options and definition.
const ZemDcXmlDocMdr* sourceDocument(const ZemMap& map, const VobFastHeapRef& heap,
                                     ZemDcObjectRef& held) {
  VobRc rc;
  held = ZemDcMdr::get().createObject(rc, heap, map.getSrcFmt(), 0);
  if (rc.isError() || !held) return nullptr;
  auto* field = static_cast<ZemDcXmlField*>(held->cast(ZEMDC_XMLFIELD));
  ZemDcObjectRef doc = field != nullptr ? ZemDcObjectRef(field->getDoc()) : held;
  auto* xml = doc ? static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC)) : nullptr;
  // Another class could read otherwise.
  if (xml == nullptr || typeid(*xml) != typeid(ZemDcXmlDocMdr)) return nullptr;
  if (!field) held = doc;
  return static_cast<const ZemDcXmlDocMdr*>(xml);
}

bool notValidated(const VobXmlDocDef& def, std::string& reason) {
  if (zemHasProperty(def.validateType()) &&
      def.validateType().value() != VobXmlDocDefScope::VALIDATE_NONE &&
      def.validateType().value() != VobXmlDocDefScope::VALIDATE_OUTPUT)
    return fail(reason, "the input is validated");
  return true;
}

bool plainDocument(const ZemDcXmlDocMdr& doc, std::string& reason) {
  if (doc.hasSchema()) return fail(reason, "the document has a schema or DTD");
  const uint32_t options = doc.getOptions();
  if (!(options & ZemDcXmlDoc::NAMESPACES_DISABLED))
    return fail(reason, "the document handles namespaces");
  if (options & ~kFlatDocOptions)
    return fail(reason, "the document has an option the flat reader does not handle");
  const VobXmlDocDef& def = doc.getDocDef();
  if (def.hasDtdRef() || def.xmlSchema().hasValue())
    return fail(reason, "the document has a schema or DTD");
  return notValidated(def, reason);
}

// A document of a schema read by its types: no DTD, namespaces handled
// only for a root of no namespace, nothing validated.
bool typedDocument(const ZemDcXmlDocMdr& doc, std::string& reason) {
  const uint32_t options = doc.getOptions();
  if (options & ~(kFlatDocOptions | kDocNamespaces))
    return fail(reason, "the document has an option the flat reader does not handle");
  const VobXmlDocDef& def = doc.getDocDef();
  if (def.hasDtdRef()) return fail(reason, "the document has a DTD");
  if ((options & kDocNamespaces) && !zemTextOf(def.namespaceUri()).empty())
    return fail(reason, "the document has a namespace");
  return notValidated(def, reason);
}

// The elements of a flat record read by the schema's types: exactly the
// record's items in order, each text checked for its type.
bool typedNodes(const ZemMap& map, const ZemRecordPlan& record, const VobGroupDef& group,
                std::vector<ZemFlatXmlLayout::Node>& nodes, std::string& reason) {
  if (!record.flat()) return fail(reason, "a record of groups is read by the schema's types");
  const ZemRef<ZemDcDefinition> root = ZemDcMdrDefinition::get(map.getSrcFmt());
  std::vector<ZemTypedElement> elements;
  if (!root || !zemTypedPlainElements(root->getSchTypeDef(), map.getSrcFmt(), group, record.kinds(),
                                      true, elements, reason))
    return false;
  for (size_t i = 0; i < elements.size(); ++i) {
    ZemFlatXmlLayout::Node node;
    node.name = std::move(elements[i].name);
    node.span = i;
    node.typed = true;
    node.text = elements[i].text;
    nodes.push_back(std::move(node));
  }
  return true;
}

std::u16string elementName(const VobGroupItem& item) {
  return vobRawToXmlName(VobUniString(item.itemName())).toUString();
}

// The elements of a record of groups and repeats, one per field
// occurrence, as the record to XML writes them.
std::vector<ZemFlatXmlLayout::Node> nestedNodes(const ZemRecordPlan& record) {
  std::vector<ZemFlatXmlLayout::Node> nodes;
  for (const ZemRecordPlan::Node& field : record.nodes()) {
    ZemFlatXmlLayout::Node node;
    node.name = elementName(*field.item);
    if (field.parent != ZemRecordPlan::kNoStep) node.depth = nodes[field.parent].depth + 1;
    if (field.step != ZemRecordPlan::kNoStep) node.span = field.step;
    nodes.push_back(std::move(node));
  }
  const std::vector<ZemRecordPlan::Node>& fields = record.nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (fields[i].count == ZemRecordPlan::kNoStep) continue;
    size_t to = i + 1;
    while (to < nodes.size() &&
           (nodes[to].depth > nodes[i].depth ||
            (nodes[to].depth == nodes[i].depth && fields[to].item == fields[i].item &&
             fields[to].parent == fields[i].parent)))
      ++to;
    nodes[i].skipTo = to;
  }
  return nodes;
}

}  // namespace

std::unique_ptr<ZemFlatXmlPlan> ZemFlatXmlPlan::make(const ZemMap& map, std::string& reason) {
  try {
    if (map.is31Compatible()) return fail(reason, "the map keeps the older rules"), nullptr;
    const Copy copy = implicitCopy(map, reason);
    if (copy == Copy::NONE) return nullptr;
    const ZemRecordPlan* record = map.getTgtFmt() ? map.getTgtFmt()->getPlan() : nullptr;
    if (record == nullptr || !record->readsTexts())
      return fail(reason, "a record field does not write from its text"), nullptr;
    const VobFastHeapRef heap = VobFastHeap::create(0);
    ZemDcObjectRef held;
    const ZemDcXmlDocMdr* doc = sourceDocument(map, heap, held);
    if (doc == nullptr)
      return fail(reason, "the source is no XML document of a definition"), nullptr;
    const bool typed = copy == Copy::TYPED;
    if (!(typed ? typedDocument(*doc, reason) : plainDocument(*doc, reason))) return nullptr;
    const VobXmlDocDef& def = doc->getDocDef();
    const auto* group = vobPtrCast<VobGroupDef>(const_cast<VobDataDef*>(&map.getTarget()));
    if (group == nullptr) return fail(reason, "the target is no record"), nullptr;
    const bool trim = !(doc->getOptions() & ZemDcXmlDoc::PRESERVE_SPACES);
    std::optional<ZemFlatXmlLayout> layout;
    if (typed) {
      std::vector<ZemFlatXmlLayout::Node> nodes;
      if (!typedNodes(map, *record, *group, nodes, reason)) return nullptr;
      const size_t spans = nodes.size();
      layout.emplace(def.getDocName(), std::move(nodes), spans, trim);
      if (doc->getOptions() & kDocNamespaces) layout->allowSchemaInstance();
    } else if (record->flat()) {
      std::vector<std::u16string> names;
      for (uint32_t i = 0; i < group->numItems(); ++i)
        names.push_back(elementName(group->itemAt(i)));
      layout.emplace(def.getDocName(), std::move(names), trim);
    } else {
      layout.emplace(def.getDocName(), nestedNodes(*record), record->kinds().size(), trim);
    }
    // The encoding the parse is given: the caller's (none), else the
    // definition's.
    const ZemEncoding none;
    std::string hint = none.getCodePage() != nullptr ? none.getCodePage() : "";
    if (hint.empty() && zemHasProperty(def.encoding()))
      hint = vobToMbcs(def.encoding().value().c_str(), VOB_NUL_TERMINATED, false);
    return std::unique_ptr<ZemFlatXmlPlan>(
        new ZemFlatXmlPlan(*record, std::move(*layout), std::move(hint)));
  } catch (const VobError&) {
    reason = "the prototype source failed";
  } catch (const VobRc&) {
    reason = "the prototype source failed";
  }
  return nullptr;
}

size_t ZemFlatXmlPlan::threadKeptBytes() {
  return zemFlatXmlScanKeptBytes() + keptBytes(threadTexts.utf8) + keptBytes(threadTexts.units);
}

bool ZemFlatXmlPlan::convert(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                             ZemDataBuffer& out) const {
  ZemFlatXmlTexts& texts = threadTexts;
  const bool converted =
      zemReadFlatXml(layout_, input.getBuffer(), input.getDataLen(), hint_.c_str(), texts) &&
      (texts.inUtf8 ? record_.writeTexts(texts.utf8, heap, out)
                    : record_.writeTexts(texts.units, heap, out));
  trim(texts.utf8);
  trim(texts.units);
  return converted;
}
