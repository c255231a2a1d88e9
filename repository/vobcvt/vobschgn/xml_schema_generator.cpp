/*
 * Builds an XML Schema in memory as one DOM document and serialises it on request. addFormat()
 * adds a format's global element and passes its definition to addType(); group items and variant
 * alternatives lead back to addType(), so nested definitions are walked recursively.
 * VobSchemaTypeNames is the memory of that walk: it decides whether a named type still has to be
 * written, and under which name. A type attribute can therefore be filled in only after addType()
 * has run for the definition.
 */
#include "xml_schema_generator.h"

#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <sstream>

#include "vobcore/accessor_error.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/raw_names.h"
#include "vobdom/xml_checks.h"
#include "vobmf/byte_image.h"
#include "vobmf/data_def.h"
#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"

namespace {

// An upper bound above this is written as unbounded and a lower bound above it is lowered to it,
// so the written range gets wider, not narrower: 2000 to 3000 occurrences become minOccurs 1000
// and maxOccurs unbounded, while an upper bound of 1000 stays 1000.
constexpr int32_t kMaxOccursWritten = 1000;

std::u16string unicode(const std::string& text) {
  return vobToUnicode(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

std::u16string decimal(int32_t value) { return vobToUString(value); }

// Element and type names as the DTD generator converts them, so that a
// stored name that is no NCName (a leading digit, a '$') still gives a
// valid schema that agrees with the format's DTD.
std::u16string xmlName(const std::u16string& name) {
  const VobUniString converted = vobRawToXmlName(VobUniString(name));
  return std::u16string(converted.data(), converted.length());
}

}  // namespace

// Registration happens before the caller writes the type. A group that contains itself by name
// thus finds its own entry on the second visit, which ends the recursion.
bool VobSchemaTypeNames::isKnown(const VobObject& def) {
  if (m_typeNames.count(def.id().toString())) return true;
  registerType(def);
  return false;
}

std::u16string VobSchemaTypeNames::typeName(const VobObject& def) const {
  const auto found = m_typeNames.find(def.id().toString());
  return found == m_typeNames.end() ? std::u16string() : found->second;
}

// Clashes are looked for between stored names; the result is converted to an XML name afterwards.
// If ITEM is taken, a second ITEM in scope A within scope B becomes _ITEM, then A_ITEM, then
// BA_ITEM: scopes are put in front from the innermost outwards, stopping before the root.
void VobSchemaTypeNames::registerType(const VobObject& def) {
  const VobId id = def.id();
  std::u16string name = def.name();
  if (m_namesInUse.count(name)) {
    name = u"_" + name;
    for (VobId scope = id.scope(); !scope.isNull() && !scope.isRoot(); scope = scope.scope())
      name = scope.name() + name;
  }
  m_namesInUse[name] = id.toString();
  m_typeNames[id.toString()] = xmlName(name);
}

void VobSchemaTypeNames::clear() {
  m_namesInUse.clear();
  m_typeNames.clear();
}

VobXmlSchemaGenerator::VobXmlSchemaGenerator(VobRepository& repository,
                                             const VobXmlSchemaOptions& options)
    : VobSchemaGenerator(repository), m_options(options) {
  // Runs before the document exists: when a constructor throws, the destructor does not run, and a
  // document created earlier would not be released.
  checkEncoding();
  createDocument();
}

// An encoding no converter knows is refused before any format is reported
// as exported: the file is written only after the last one.
void VobXmlSchemaGenerator::checkEncoding() const {
  if (m_options.encoding.empty()) return;
  std::ostringstream unused;
  VobStdOutputStream stream(unused);
  // Constructing the writer is the whole test; nothing is written through it.
  VobCnvWriter probe(stream, m_options.encoding.c_str(), false);
}

VobXmlSchemaGenerator::~VobXmlSchemaGenerator() {
  if (m_document) m_document->release();
}

void VobXmlSchemaGenerator::createDocument() {
  m_document = zemCreateDoc(u"xs:schema");
  m_root = m_document->getDocumentElement();
  m_root->setAttribute(u"xmlns:xs", xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA);
  if (m_options.targetNamespace.empty()) return;
  const std::u16string target = unicode(m_options.targetNamespace);
  m_root->setAttribute(u"targetNamespace", target.c_str());
  // Type references rely on this declaration. With the prefix po it is xmlns:po and qualify()
  // gives po:Name; without a prefix the target becomes the default namespace, so a plain Name
  // refers to it.
  const std::u16string declaration =
      m_options.prefix.empty() ? u"xmlns" : u"xmlns:" + unicode(m_options.prefix);
  m_root->setAttribute(declaration.c_str(), target.c_str());
  if (m_options.qualified) m_root->setAttribute(u"elementFormDefault", u"qualified");
}

std::u16string VobXmlSchemaGenerator::qualify(const std::u16string& name) const {
  return m_options.prefix.empty() ? name : unicode(m_options.prefix) + u":" + name;
}

xercesc::DOMElement* VobXmlSchemaGenerator::append(xercesc::DOMElement* parent,
                                                   const char16_t* name) {
  xercesc::DOMElement* element = m_document->createElement(name);
  parent->appendChild(element);
  return element;
}

void VobXmlSchemaGenerator::addFormat(const VobGroupDef& group) {
  xercesc::DOMElement* element = append(m_root, u"xs:element");
  element->setAttribute(u"name", xmlName(group.name()).c_str());
  addAnnotation(element, group, true, true);
  // Must come before the type attribute is set, as it registers the name typeName() looks up; for
  // an unregistered definition that would be empty. If the format was already reached as an item
  // of another one, its type is not written again.
  addType(m_root, group, true);
  element->setAttribute(u"type", qualify(m_typeNames.typeName(group)).c_str());
}

void VobXmlSchemaGenerator::reset() {
  // Document and names are emptied together: a name left behind would make isKnown() answer true
  // for a type the document no longer holds.
  zemCleanNode(m_root, false);
  m_typeNames.clear();
}

void VobXmlSchemaGenerator::write(VobOutputStream& stream) {
  vobWriteNode(m_document, stream, 0x121,
               m_options.encoding.empty() ? nullptr : m_options.encoding.c_str());
}

// A global type goes under the root whatever parent is passed, because named types must be
// children of xs:schema, and it is skipped when known. An inline type is nested in parent without
// a name and written anew at each use.
void VobXmlSchemaGenerator::addType(xercesc::DOMElement* parent, const VobDataDef& def,
                                    bool global) {
  if (global) {
    if (m_typeNames.isKnown(def)) return;
    parent = m_root;
  }
  if (def.isPrimitiveDef())
    addSimpleType(parent, def, global);
  else
    addComplexType(parent, def, global);
}

void VobXmlSchemaGenerator::addComplexType(xercesc::DOMElement* parent, const VobDataDef& def,
                                           bool global) {
  xercesc::DOMElement* complexType = append(parent, u"xs:complexType");
  if (global) complexType->setAttribute(u"name", m_typeNames.typeName(def).c_str());
  addAnnotation(complexType, def, global, false);
  if (def.typeId() == VOB_DEF_VARIANT) return addChoice(complexType, def);
  const auto* group =
      static_cast<const VobGroupDef*>(VobGroupDef::rttiClassInfo().constPtrCast(&def));
  if (!group) VobAccessorError::badCast(def, VobGroupDef::rttiClassInfo());
  // A group without items keeps a complexType without a sequence, which means empty content.
  if (group->numItems() == 0) return;
  xercesc::DOMElement* sequence = append(complexType, u"xs:sequence");
  bool allOnce = true;
  for (uint32_t i = 0; i < group->numItems(); ++i) {
    const VobGroupItem& item = group->itemAt(i);
    addItemElement(sequence, item);
    const VobRange& range = item.cardinality().value();
    allOnce = allOnce && range.ubound() == 1 && range.lbound() == 1;
  }
  // The choice depends on the range of each item, hence the rename after the loop. An unordered
  // group with a 0..1 item among 1..1 items stays an xs:sequence.
  if (allOnce && group->order().value() == VobGroupDefScope::UNORDERED)
    m_document->renameNode(sequence, nullptr, u"xs:all");
}

void VobXmlSchemaGenerator::addChoice(xercesc::DOMElement* complexType, const VobDataDef& def) {
  // One of the alternatives, each an element named after its definition.
  const auto& variant = static_cast<const VobVariantDef&>(def);
  if (variant.numTypes() == 0) return;
  xercesc::DOMElement* choice = append(complexType, u"xs:choice");
  for (uint32_t i = 0; i < variant.numTypes(); ++i) {
    const VobDataDefRef& ref = variant.typeAt(i);
    VobCountRef<VobObject> held;
    const VobDataDef& alternative = vobDtdResolve(ref, held);
    xercesc::DOMElement* element = append(choice, u"xs:element");
    element->setAttribute(u"name", xmlName(alternative.name()).c_str());
    // A definition referred to by name gets a type attribute below; an inline one gets its type
    // nested in the element. XML Schema forbids both on one element.
    addType(element, alternative, !ref.isInline());
    if (!ref.isInline())
      element->setAttribute(u"type", qualify(m_typeNames.typeName(alternative)).c_str());
  }
}

void VobXmlSchemaGenerator::addItemElement(xercesc::DOMElement* parent, const VobGroupItem& item) {
  xercesc::DOMElement* element = append(parent, u"xs:element");
  element->setAttribute(u"name", xmlName(item.itemName()).c_str());
  VobCountRef<VobObject> held;
  const VobDataDef& def = vobDtdResolve(item.definition().value(), held);
  const bool inlineDef = item.definition().value().isInline();
  addType(element, def, !inlineDef);
  if (!inlineDef) element->setAttribute(u"type", qualify(m_typeNames.typeName(def)).c_str());
  if (def.isPrimitiveDef()) {
    const auto& primitive = static_cast<const VobPrimitiveDef&>(def);
    if (primitive.defaultValue().hasValue() && vobByteImage(primitive.defaultValue().value())) {
      // Bytes (HIGH-VALUES, X'..') are characters only in the code page a
      // record is read in, which a schema does not know.
      VobUtilityErrorMsg::warning(
          ("The default value of " + vobToMbcs(item.itemName().c_str(), VOB_NUL_TERMINATED, false) +
           " is given as bytes, whose characters depend on the record's code page: no "
           "default written.")
              .c_str());
    } else if (primitive.defaultValue().hasValue()) {
      VobRc rc;
      VobUniString text;
      VobDataDef::scanString(rc, primitive.defaultValue().value(), text);
      if (rc.isError())
        vobRaise(
            VOB_RC(VOBRC_INVALID_VALUE), 0, VobError::ERROR,
            {"VobXmlSchemaGenerator::addItemElement", __LINE__, "vobcvt/vobschgn/vobschbs", "1.0"},
            rc.getMsg() ? rc.getMsg() : "");
      // A record's default may hold bytes (LOW-VALUES) no XML text has:
      // leaving it out keeps the schema readable and claims no other default.
      char reason[128];
      if (vobCheckXmlText(text.data(), static_cast<uint32_t>(text.length()), reason))
        element->setAttribute(u"default", text.toUString().c_str());
      else
        VobUtilityErrorMsg::warning(("The default value of " +
                                     vobToMbcs(item.itemName().c_str(), VOB_NUL_TERMINATED, false) +
                                     " holds a character an XML Schema cannot hold (" + reason +
                                     "): no default written.")
                                        .c_str());
    }
  }
  const VobRange& range = item.cardinality().value();
  // Both attributes default to 1 in XML Schema and are written only when they differ: 1..1 gives
  // neither, 0..1 gives just minOccurs 0, and 0..5 gives minOccurs 0 and maxOccurs 5.
  if (range.lbound() != 1)
    element->setAttribute(u"minOccurs",
                          decimal(std::min(range.lbound(), kMaxOccursWritten)).c_str());
  if (range.ubound() != 1) {
    element->setAttribute(u"maxOccurs", range.isUnbounded() || range.ubound() > kMaxOccursWritten
                                            ? u"unbounded"
                                            : decimal(range.ubound()).c_str());
  }
}

// addFormat() and addComplexType() call this before adding other children, since xs:annotation has
// to come first. A format's element passes true, true and gets only the id; a named complex type
// passes true, false and gets the id and its description; an inline one gets the description, or
// no annotation when that is empty.
void VobXmlSchemaGenerator::addAnnotation(xercesc::DOMElement* node, const VobObject& def,
                                          bool withId, bool forElement) {
  const std::u16string description =
      def.description().hasValue() ? def.description().value() : std::u16string();
  if (!withId && description.empty()) return;
  xercesc::DOMElement* annotation = append(node, u"xs:annotation");
  if (withId)
    append(annotation, u"xs:documentation")
        ->appendChild(m_document->createTextNode(def.id().toString().c_str()));
  if (!forElement && !description.empty())
    append(annotation, u"xs:documentation")
        ->appendChild(m_document->createTextNode(description.c_str()));
}
