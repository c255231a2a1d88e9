// Deciding whether a compiled map is flat, and laying out its elements:
// the program's operations are matched against the one shape a flat map
// compiles to, and every target field it names is looked up once in a
// prototype target, so the plan holds what the run would find there.
#include "flat_plan.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <algorithm>
#include <map>
#include <typeinfo>

#include "flat_made_children.h"
#include "machine/operations.h"
#include "machine/vm.h"
#include "map_run.h"
#include "program_shape.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/dom_writer.h"
#include "vobdom/raw_names.h"
#include "vobmf/group_def.h"
#include "vobmf/map_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "zemconv/map.h"
#include "zemdata/field_path.h"
#include "zemdata/options.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_type_handlers.h"
#include "zemdata/xml_type_info.h"
#include "zemdata/xml_type_infos.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/node_writer.h"
#include "zemdom/schema_decl.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/def_property.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/typed_elements.h"
#include "zemfmt/xml_doc_mdr.h"
#include "zemutil/encoding.h"

namespace {

constexpr uint32_t kDocNamespaces = 0x1;
// The creation option of a map's new target, which the document keeps.
constexpr uint32_t kNewTarget = 0x20;
// The document options the flat writer reproduces: the new target's, those
// that only steer a parse of the document, and the binary form, which the
// plan takes into its handlers' options. Any other option sends the map
// down the DOM road.
constexpr uint32_t kFlatDocOptions = kNewTarget | ZemDcXmlDoc::NAMESPACES_DISABLED |
                                     ZemDcXmlDoc::PRESERVE_SPACES | ZemDcXmlDoc::PARSE_OPTION_4 |
                                     ZemDcXmlDoc::PARSE_OPTION_1 | ZemDcXmlDoc::BINARY_HEX;
// Deeper element paths are left to the DOM road.
constexpr size_t kMaxDepth = 64;
constexpr uint32_t kNoElement = UINT32_MAX;

using zem_flat::exactly;
using zem_flat::isVar;
using zem_flat::kSourceVar;
using zem_flat::kTargetVar;

// The handler of an element's simple content.
ZemDcXmlTypeHandler& contentOf(ZemDcXmlTypeHandler& handler) {
  if (auto* complex = dynamic_cast<ZemDcXmlComplexTypeHandler*>(&handler))
    return complex->getContentHandler();
  return handler;
}

// A value handler that writes only text: it never asks its field for the
// element or the document beyond their absence.
bool writesPlainText(ZemDcXmlTypeHandler& handler) {
  ZemDcXmlTypeHandler* content = &contentOf(handler);
  return dynamic_cast<ZemDcXmlStringTypeHandler*>(content) != nullptr ||
         dynamic_cast<ZemDcXmlValueTypeHandler*>(content) != nullptr;
}

}  // namespace

class ZemFlatPlanBuilder {
 public:
  ZemFlatPlanBuilder(const ZemMap& map, ZemFlatPlan& plan, std::string& reason)
      : map_(map), plan_(plan), reason_(reason), heap_(VobFastHeap::create(0)) {}

  bool build() {
    if (map_.is31Compatible()) return fail("the map keeps the older rules");
    if (!makePrototypes()) return false;
    std::vector<const ZemMpOp*> ops;
    for (ZemMpPos at = map_.getProgram().begin(); at != map_.getProgram().end(); ++at)
      ops.push_back(at->get());
    plan_.typed_ =
        map_.getMap().numActions() == 0 && copyAssignment<ZemDcXmlTypedFromRawAssignment>(ops);
    if (!checkDocument()) return false;
    bool built = false;
    if (plan_.typed_)
      built = typedCopy();
    else
      built = map_.getMap().numActions() == 0 ? implicitCopy(ops) : actions(ops);
    if (!built || !checkLeaves() || (plan_.typed_ && !inSchemaOrder())) return false;
    plan_.readsTexts_ = readsTexts();
    return true;
  }

 private:
  bool fail(const char* why) {
    reason_ = why;
    return false;
  }

  uint32_t refuse(const char* why) {
    reason_ = why;
    return kNoElement;
  }

  bool makePrototypes() {
    VobRc rc;
    ZemMapRun run(map_);
    target_ = run.createTarget(rc, heap_);
    if (rc.isError() || !target_) return fail("no target document");
    // The new target is the root element of a new document.
    auto* root = static_cast<ZemDcXmlField*>(target_->cast(ZEMDC_XMLFIELD));
    ZemDcObject* doc = root != nullptr ? root->getDoc() : nullptr;
    doc_ = doc != nullptr
               ? dynamic_cast<ZemDcXmlDocMdr*>(static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC)))
               : nullptr;
    // Another class could write otherwise.
    if (doc_ == nullptr || typeid(*doc_) != typeid(ZemDcXmlDocMdr))
      return fail("the target is no XML document of a definition");
    const ZemRef<ZemDcDefinition> sourceDef = ZemDcMdrDefinition::get(map_.getSrcFmt());
    if (!sourceDef || !sourceDef->isSupportedType(ZEMDC_RAWGROUP))
      return fail("the source is no record");
    record_ = ZemDcObjectRef(sourceDef->createField(rc, heap_, 0));
    if (rc.isError() || !record_ || !record_->canCast(ZEMDC_RAWGROUP))
      return fail("the source is no record");
    return true;
  }

  bool checkDocument() {
    const VobXmlDocDef& def = doc_->getDocDef();
    uint32_t unhandled = doc_->getOptions() & ~kFlatDocOptions;
    // A copy by a schema's types into a document of no namespace: its
    // elements are checked against the schema's order once all are laid
    // out.
    if (plan_.typed_ && (unhandled & kDocNamespaces) && zemTextOf(def.namespaceUri()).empty())
      unhandled &= ~kDocNamespaces;
    if (unhandled & kDocNamespaces) return fail("the document handles namespaces");
    // Without a schema nothing reorders the elements before the write.
    if (doc_->hasSchema() && !plan_.typed_) return fail("the document has a schema or DTD");
    if (unhandled & ZemDcXmlDoc::OLD_TEXT_FORMAT)
      return fail("the document keeps the older text forms");
    if (unhandled != 0) return fail("the document has an option the flat writer does not handle");
    if (zemHasProperty(def.dtdType()) && def.dtdType().value() == VobXmlDocDefScope::DTD)
      return fail("the document writes a document type");
    if (zemHasProperty(def.validateType()) &&
        (def.validateType().value() == VobXmlDocDefScope::VALIDATE_OUTPUT ||
         def.validateType().value() == VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT))
      return fail("the output is validated");
    if (doc_->getRoot() == nullptr) return fail("the document has no root");
    if (element(*doc_->getRoot(), 0) == kNoElement) return false;
    // What ZemDcXmlDocMdr::write and zemWriteNodeImpl choose for a new
    // document written with no options.
    plan_.writerOptions_ = VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS;
    if (zemHasProperty(def.formatMargins()) && !def.formatMargins().value())
      plan_.writerOptions_ &= ~0x2u;
    const ZemEncoding none;
    if (const char* given = zemGetCodePage(&none); given && *given) {
      plan_.encoding_ = given;
    } else if (zemHasProperty(def.encoding())) {
      plan_.encoding_ = vobToMbcs(def.encoding().value().c_str(), VOB_NUL_TERMINATED, false);
    }
    zemSetEncoding(
        plan_.written_,
        vobResolveEncodingName(plan_.encoding_.empty() ? nullptr : plan_.encoding_.c_str()));
    return true;
  }

  // [#source, #target, set] with an assignment of class T.
  template <typename T>
  static bool copyAssignment(const std::vector<const ZemMpOp*>& ops) {
    const auto* set = ops.size() == 3 ? exactly<ZemMpOpSetField>(ops[2]) : nullptr;
    return set != nullptr && isVar(ops[0], kSourceVar) && isVar(ops[1], kTargetVar) &&
           dynamic_cast<const T*>(set->getAssignment().get()) != nullptr;
  }

  // The implicit copy with the record-to-element assignment that goes by
  // names, without schema.
  bool implicitCopy(const std::vector<const ZemMpOp*>& ops) {
    if (!copyAssignment<ZemDcXmlNoSchemaFromRawAssignment>(ops))
      return fail("the record goes to the document by another assignment");
    plan_.implicitCopy_ = true;
    plan_.setOptions_ = ZemDcAssignment::setOptions(0);
    const ZemRecordPlan* record = map_.getSrcFmt() ? map_.getSrcFmt()->getPlan() : nullptr;
    if (record != nullptr && !record->flat()) return nestedCopy(*record);
    auto* group = static_cast<ZemDcRawGroup*>(record_->cast(ZEMDC_RAWGROUP));
    plan_.recordFields_ = group->getNumOfFields(plan_.setOptions_);
    ZemDcXmlElem& root = *doc_->getRoot();
    for (uint32_t i = 0; i < plan_.recordFields_; ++i) {
      const ZemDcObjectRef field(group->getRawFieldAt(i));
      if (!isScalar(field)) return false;
      const ZemDcXmlName name(
          vobRawToXmlName(static_cast<ZemDcField*>(field->cast(ZEMDC_FIELD))->getName()), false);
      zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
      VobRc rc;
      const ZemDcObjectRef xml(root.getXmlField(rc, id, plan_.setOptions_));
      if (rc.isError() || !xml) return fail("a record field has no element");
      if (!addStep({i}, xml)) return false;
    }
    return true;
  }

  // The implicit copy of a record of groups and fixed repeats: an element
  // for each field occurrence, nested as the fields are, each leaf showing
  // the text its step reads. Only the record road runs it: the record's
  // bytes are read straight to those texts.
  bool nestedCopy(const ZemRecordPlan& record) {
    if (!record.readsTexts()) return fail("a group or an array is copied");
    plan_.recordOnly_ = true;
    plan_.recordFields_ = static_cast<uint32_t>(record.kinds().size());
    const std::vector<ZemRecordPlan::Node>& nodes = record.nodes();
    // Occurrences of a field share the prototype element of its name.
    std::vector<ZemDcObjectRef> prototypes(nodes.size());
    std::vector<uint32_t> elements(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      const ZemRecordPlan::Node& node = nodes[i];
      const bool top = node.parent == ZemRecordPlan::kNoStep;
      ZemDcObjectRef parent = top ? ZemDcObjectRef(doc_->getRoot()) : prototypes[node.parent];
      auto* up = parent ? static_cast<ZemDcXmlElem*>(parent->cast(ZEMDC_XMLELEM)) : nullptr;
      if (up == nullptr) return fail("a record group has no element");
      const ZemDcXmlName name(vobRawToXmlName(VobUniString(node.item->itemName())), false);
      zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
      VobRc rc;
      prototypes[i] = ZemDcObjectRef(up->getXmlField(rc, id, plan_.setOptions_));
      auto* field = prototypes[i] && !rc.isError()
                        ? static_cast<ZemDcXmlElem*>(prototypes[i]->cast(ZEMDC_XMLELEM))
                        : nullptr;
      if (field == nullptr) return fail("a record field has no element");
      std::u16string made;
      if (!plainElement(*field, made)) return false;
      elements[i] = static_cast<uint32_t>(plan_.elements_.size());
      plan_.elements_.push_back({std::move(made), top ? 0 : elements[node.parent], false, u""});
      if (node.step != ZemRecordPlan::kNoStep &&
          !addLeaf({node.step}, prototypes[i], *field, elements[i]))
        return false;
    }
    return true;
  }

  // The implicit copy by the schema's types of a flat record whose every
  // item the typed mapping writes as a plain element of its name, in
  // record order (zemTypedPlainElements).
  bool typedCopy() {
    const ZemRecordPlan* record = map_.getSrcFmt() ? map_.getSrcFmt()->getPlan() : nullptr;
    if (record == nullptr || !record->flat()) return fail("a record of groups goes by the schema");
    const auto* group = vobPtrCast<VobGroupDef>(const_cast<VobDataDef*>(&map_.getSource()));
    const ZemRef<ZemDcDefinition> root = ZemDcMdrDefinition::get(map_.getTgtFmt());
    std::vector<ZemTypedElement> elements;
    if (group == nullptr || !root ||
        !zemTypedPlainElements(root->getSchTypeDef(), map_.getTgtFmt(), *group, record->kinds(),
                               false, elements, reason_))
      return false;
    plan_.implicitCopy_ = true;
    plan_.setOptions_ = ZemDcAssignment::setOptions(0);
    auto* source = static_cast<ZemDcRawGroup*>(record_->cast(ZEMDC_RAWGROUP));
    plan_.recordFields_ = source->getNumOfFields(plan_.setOptions_);
    if (plan_.recordFields_ != elements.size()) return fail("a record field has no element");
    for (const ZemTypedElement& element : elements) typedTexts_.push_back(element.text);
    const bool namespaces = (doc_->getOptions() & kDocNamespaces) != 0;
    ZemDcXmlElem& top = *doc_->getRoot();
    for (uint32_t i = 0; i < plan_.recordFields_; ++i) {
      if (!isScalar(ZemDcObjectRef(source->getRawFieldAt(i)))) return false;
      const VobUniString text(elements[i].name);
      const ZemDcXmlName name = namespaces
                                    ? ZemDcXmlName(VobUniString(), text, ZemDcUri(VobUniString()))
                                    : ZemDcXmlName(text, false);
      zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
      VobRc rc;
      const ZemDcObjectRef xml(top.getXmlField(rc, id, plan_.setOptions_));
      auto* leaf =
          xml && !rc.isError() ? static_cast<ZemDcXmlElem*>(xml->cast(ZEMDC_XMLELEM)) : nullptr;
      if (leaf == nullptr || leaf->getSchDecl() == nullptr)
        return fail("a record field has no element of the schema");
      if (!addStep({i}, xml)) return false;
    }
    return true;
  }

  // The schema's order of the laid-out elements is theirs: the DOM road's
  // reordering before the write leaves the prototype's children as they
  // are (every run makes all of them, in the same order).
  bool inSchemaOrder() {
    ZemDcXmlElem& root = *doc_->getRoot();
    const ZemSchDecl* decl = root.getSchDecl();
    ZemSchElementDecl* rootDecl = decl ? const_cast<ZemSchDecl*>(decl)->toElementDecl() : nullptr;
    xercesc::DOMElement* element = root.getElement();
    if (rootDecl == nullptr || element == nullptr) return fail("the root has no declaration");
    VobRc rc;
    ZemXmlElemOrdering::reorder(rc, element, rootDecl, &doc_->getSchema());
    if (rc.isError()) return fail("the elements do not fit the schema");
    size_t at = 1;
    for (const xercesc::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling(), ++at)
      if (at >= plan_.elements_.size() || plan_.elements_[at].name != child->getNodeName())
        return fail("the schema orders the elements otherwise");
    if (at != plan_.elements_.size()) return fail("the schema orders the elements otherwise");
    return true;
  }

  // Each action: #source and record fields by position, #target and
  // element fields, and the plain settable assignment.
  bool actions(const std::vector<const ZemMpOp*>& ops) {
    VobRc rc;
    ZemMpVm vm(heap_, rc);
    if (rc.isError()) return fail("no machine");
    size_t at = 0;
    while (at < ops.size()) {
      if (!isVar(ops[at++], kSourceVar)) return fail("an action reads more than a record field");
      std::vector<uint32_t> path;
      while (at < ops.size() && exactly<ZemMpOpGetRawField>(ops[at]) != nullptr)
        path.push_back(exactly<ZemMpOpGetRawField>(ops[at++])->getFieldIndex());
      if (path.empty() || at >= ops.size() || !isVar(ops[at++], kTargetVar))
        return fail("an action reads more than a record field");
      ZemDcObjectRef target = target_;
      size_t steps = 0;
      while (at < ops.size() && exactly<ZemMpOpGetXmlField>(ops[at]) != nullptr) {
        ZemDcObjectRef child;
        exactly<ZemMpOpGetXmlField>(ops[at++])->getField(child, rc, vm, target);
        if (rc.isError() || !child) return fail("a target field is not found");
        target = child;
        ++steps;
      }
      const auto* set = at < ops.size() ? exactly<ZemMpOpSetField>(ops[at++]) : nullptr;
      if (steps == 0 || set == nullptr ||
          set->getAssignment().get() != ZemDcAssignment::getAnyAssignment().get())
        return fail("an action does more than set an element");
      if (!isScalar(sourceField(path)) || !addStep(path, target)) return false;
    }
    return true;
  }

  ZemDcObjectRef sourceField(const std::vector<uint32_t>& path) {
    ZemDcObjectRef field = record_;
    VobRc rc;
    for (uint32_t index : path) field = ZemMpOpGetRawField::childAt(rc, field, index);
    return rc.isError() ? ZemDcObjectRef() : field;
  }

  bool isScalar(const ZemDcObjectRef& field) {
    if (!field || field->canCast(ZEMDC_RAWGROUP) || field->canCast(ZEMDC_ARRAY))
      return fail("a group or an array is copied");
    return true;
  }

  bool addStep(std::vector<uint32_t> source, const ZemDcObjectRef& target) {
    auto* leaf = target ? static_cast<ZemDcXmlElem*>(target->cast(ZEMDC_XMLELEM)) : nullptr;
    if (leaf == nullptr) return fail("a target field is no element");
    const uint32_t index = element(*leaf, 0);
    return index != kNoElement && addLeaf(std::move(source), target, *leaf, index);
  }

  // A step that writes the element at `index`, made from `leaf`.
  bool addLeaf(std::vector<uint32_t> source, const ZemDcObjectRef& target, ZemDcXmlElem& leaf,
               uint32_t index) {
    if (!writesPlainText(leaf.getTypeHandler())) return fail("a value's text needs its element");
    ZemFlatPlan::Step step;
    step.source = std::move(source);
    step.element = index;
    step.type = &leaf.getComplexType();
    step.info = &leaf.getTypeInfo();
    // A run makes one handler per value type: a handler keeps nothing of
    // its field that the next value does not replace. Found by the type,
    // so a map of many actions costs no search of the earlier steps.
    const auto [known, added] = handlerOf_.try_emplace(step.info, plan_.handlers_);
    step.handler = known->second;
    if (added) ++plan_.handlers_;
    step.unknown = target->canCast(ZEMDC_XMLELEMUNKNOWN);
    const auto& handler = contentOf(leaf.getTypeHandler());
    step.plainString = typeid(handler) == typeid(ZemDcXmlStringTypeHandler);
    plan_.elements_[index].assigned = true;
    plan_.steps_.push_back(std::move(step));
    plan_.handlerOptions_ = doc_->getBinOption(plan_.setOptions_ | ZemDcOptions::IN_SET,
                                               ZemDcOptions::OPT_BINARY_BASE64);
    if (plan_.handlerOptions_ & ZemDcOptions::COMPAT_FORMATS)
      return fail("the values take the older text forms");
    return true;
  }

  // The layout index of an element field (made with its parents on first
  // sight); kNoElement with the reason for anything but a plain element.
  uint32_t element(ZemDcXmlElem& field, size_t depth) {
    if (const auto found = index_.find(&field); found != index_.end()) return found->second;
    const bool root = index_.empty();
    if (depth > kMaxDepth) return refuse("the element is too deep");
    uint32_t parent = 0;
    if (!root) {
      ZemDcXmlField* up = field.getXmlParent();
      auto* parentElement = up ? static_cast<ZemDcXmlElem*>(up->cast(ZEMDC_XMLELEM)) : nullptr;
      if (parentElement == nullptr) return refuse("a target element has no parent element");
      parent = element(*parentElement, depth + 1);
      if (parent == kNoElement) return kNoElement;
      if (plan_.elements_[parent].assigned) return refuse("an element holds text and elements");
    }
    std::u16string name;
    if (!plainElement(field, name)) return kNoElement;
    const uint32_t index = static_cast<uint32_t>(plan_.elements_.size());
    plan_.elements_.push_back({std::move(name), parent, false, root ? rootAttributes_ : u""});
    index_.emplace(&field, index);
    return index;
  }

  // An element that occurs once, without namespace or attributes: its
  // name as the DOM road makes it.
  bool plainElement(ZemDcXmlElem& field, std::u16string& name) {
    if (field.canCast(ZEMDC_XMLELEMARRAY) || !field.canCast(ZEMDC_XMLELEMSCALAR))
      return fail("a target element repeats");
    // A typed document handles namespaces; its elements have none.
    if (field.isNsEnabled() && !plan_.typed_) return fail("a target element has a namespace");
    VobRc rc;
    const xercesc::DOMElement* made = madeChildren_.make(field, rc);
    if (rc.isError() || made == nullptr) return fail("a target element cannot be made");
    const XMLCh* uri = made->getNamespaceURI();
    if ((uri != nullptr && *uri != 0) || made->getPrefix() != nullptr)
      return fail("a target element has a namespace");
    name = made->getNodeName();
    const xercesc::DOMNamedNodeMap* attributes = made->getAttributes();
    if (attributes == nullptr || attributes->getLength() == 0) return true;
    if (!plan_.typed_ || &field != doc_->getRoot()) return fail("a target element has attributes");
    return schemaInstance(*attributes);
  }

  // The root's schema instance declaration and no-namespace schema
  // location, as the DOM writer writes them: texts of plain ASCII that no
  // escape changes.
  bool schemaInstance(const xercesc::DOMNamedNodeMap& attributes) {
    std::u16string& written = rootAttributes_;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
      const xercesc::DOMNode* attribute = attributes.item(i);
      const std::u16string_view name = attribute->getNodeName();
      const std::u16string_view value = attribute->getNodeValue();
      if (name != u"xmlns:xsi" && name != u"xsi:noNamespaceSchemaLocation")
        return fail("the root has attributes beyond the schema instance's");
      for (char16_t unit : value)
        if (unit < 0x20 || unit > 0x7E || unit == u'&' || unit == u'<' || unit == u'>' ||
            unit == u'"' || unit == u'\'')
          return fail("a root attribute's value needs escapes");
      written.append(u" ").append(name).append(u"=\"").append(value).append(u"\"");
    }
    return true;
  }

  // The record's fields read straight to their texts, each step copies
  // one of them and its element's handler writes a string value's text as
  // it is and another value's string.
  bool readsTexts() const {
    const ZemRecordPlan* record = map_.getSrcFmt() ? map_.getSrcFmt()->getPlan() : nullptr;
    if (record == nullptr || !record->readsTexts()) return false;
    if (plan_.typed_) return typedReadsTexts(*record);
    // Actions name fields by their items, which are spans of a flat record.
    if (!plan_.implicitCopy_ && !record->flat()) return false;
    const size_t fields = record->kinds().size();
    if (plan_.implicitCopy_ && plan_.recordFields_ != fields) return false;
    return std::all_of(
        plan_.steps_.begin(), plan_.steps_.end(), [&](const ZemFlatPlan::Step& step) {
          return step.plainString && step.source.size() == 1 && step.source[0] < fields;
        });
  }

  // A schema's types write each value through their own handlers: the
  // record's text stands in for it where the type's canonical text of
  // that field's values is the text itself (a decimal's point and zero,
  // an integer's range and a date's form agree).
  bool typedReadsTexts(const ZemRecordPlan& record) const {
    using Form = ZemRecordPlan::TextForm;
    const std::vector<Form> forms = record.textForms();
    if (!record.flat() || plan_.steps_.size() != forms.size() || typedTexts_.size() != forms.size())
      return false;
    for (size_t i = 0; i < forms.size(); ++i) {
      const ZemFlatPlan::Step& step = plan_.steps_[i];
      if (step.source.size() != 1 || step.source[0] != i) return false;
      switch (typedTexts_[i]) {
        case ZemTypedText::STRING:
          if (forms[i] != Form::STRING || !step.plainString) return false;
          break;
        case ZemTypedText::INT:
          if (forms[i] != Form::INT32) return false;
          break;
        case ZemTypedText::DECIMAL:
          if (forms[i] != Form::DECIMAL || !uncutDecimal(step.info)) return false;
          break;
        case ZemTypedText::DATE:
          if (forms[i] != Form::DATE) return false;
          break;
      }
    }
    return true;
  }

  // A decimal type whose digit facets cut no record's text.
  static bool uncutDecimal(const ZemDcXmlTypeInfo* info) {
    constexpr uint32_t kLongestText = 128;
    const auto* decimal = dynamic_cast<const ZemDcXmlDecimalTypeInfo*>(info);
    return decimal != nullptr && decimal->getTotalDigits() >= kLongestText &&
           decimal->getFractionDigits() >= kLongestText;
  }

  // Steps write leaves only, never the root or an element with children.
  bool checkLeaves() {
    if (plan_.elements_.empty() || plan_.elements_[0].assigned)
      return fail("the map writes the root");
    for (size_t i = 1; i < plan_.elements_.size(); ++i)
      if (plan_.elements_[plan_.elements_[i].parent].assigned)
        return fail("an element holds text and elements");
    return true;
  }

  const ZemMap& map_;
  ZemFlatPlan& plan_;
  std::string& reason_;
  VobFastHeapRef heap_;
  ZemDcObjectRef target_;
  ZemDcXmlDocMdr* doc_ = nullptr;
  ZemDcObjectRef record_;
  std::map<const ZemDcXmlElem*, uint32_t> index_;
  ZemFlatMadeChildren madeChildren_;
  // The run's handler of each value type met so far.
  std::map<const ZemDcXmlTypeInfo*, uint32_t> handlerOf_;
  std::u16string rootAttributes_;
  // The typed copy: the built-in type of each record field's element.
  std::vector<ZemTypedText> typedTexts_;
};

std::unique_ptr<ZemFlatPlan> ZemFlatPlan::make(const ZemMap& map, std::string& reason) {
  auto plan = std::make_unique<ZemFlatPlan>();
  try {
    if (ZemFlatPlanBuilder(map, *plan, reason).build()) return plan;
  } catch (const VobError&) {
    reason = "the prototype target failed";
  } catch (const VobRc&) {
    reason = "the prototype target failed";
  }
  return nullptr;
}
