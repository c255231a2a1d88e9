// A fixture set of stored definitions, written through the stanza
// directory and compared after loading by a description of their
// properties (state and value of every holder, restriction contents,
// descriptions, references).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/func_lib_def.h"
#include "vobmf/group_def.h"
#include "vobmf/map_def.h"
#include "vobmf/number_def.h"
#include "vobmf/xml_doc_def.h"

namespace fixtures {

// Name and stored text of each definition, below the namespace "fixtures".
inline const std::vector<std::pair<const char16_t*, const char16_t*>>& definitions() {
  static const std::vector<std::pair<const char16_t*, const char16_t*>> set = {
      {u"name",
       u"<String justify=\"left\" pad=\" \" width=\"20\" defaultValue=\"n/a\">"
       u"<restriction><value>A</value><value>B</value><predicate>len &gt; 0</predicate>"
       u"</restriction></String>"},
      {u"amount",
       u"<Number format=\"text\" presentation=\"explicitDecimal\" pattern=\"#,##0.00\" "
       u"decimalPoint=\".\"><description>Betrag \u00e4</description></Number>"},
      {u"zoned",
       u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"9\" "
       u"signPosition=\"trailingSeparate\" decimalPointLocation=\"2\"/>"},
      {u"packed",
       u"<Number format=\"binary\" presentation=\"packedDecimal\" numberOfDigits=\"7\"/>"},
      {u"counter", u"<Number format=\"binary\" presentation=\"int32\" byteOrder=\"bigEndian\"/>"},
      {u"blob", u"<Binary format=\"text\" presentation=\"base64\" maxLineLength=\"64\"/>"},
      {u"when", u"<DateTime format=\"text\" presentation=\"yyyy-MM-dd\" cutOffYear=\"40\"/>"},
      {u"tagged",
       u"<String><prefix type=\"tagLength\" tag=\"T:\"><length options=\"includesSelf\">"
       u"<definition rdf:parseType=\"Inline\"><Number format=\"text\" "
       u"presentation=\"integer\" width=\"4\"/></definition></length></prefix>"
       u"<escape type=\"binary\" value=\"1B\"/></String>"},
      {u"record",
       u"<Group type=\"delimited\" order=\"ordered\"><delimiter value=\";\" "
       u"position=\"after\"/><items><item definition=\":fixtures:counter\"/>"
       u"<item definition=\":fixtures:name\"><occurs min=\"0\" max=\"9\" "
       u"item=\"counter\"/></item><item name=\"trailer\"><definition "
       u"rdf:parseType=\"Inline\"><Group type=\"fixedWidth\"><items><item "
       u"definition=\":fixtures:when\"/></items></Group></definition></item>"
       u"</items></Group>"},
      {u"choice",
       u"<Variant><items><item definition=\":fixtures:record\"/>"
       u"<item definition=\":fixtures:blob\"/></items></Variant>"},
      {u"orderDoc",
       u"<XmlDocument docName=\"Order\" encoding=\"UTF-8\" validate=\"input\" "
       u"xmlSchema=\":fixtures:'urn:fixtures:order'\" useXmlSchemaTypes=\"no\">"
       u"<additionalXmlSchema>:fixtures:'urn:fixtures:extra'</additionalXmlSchema>"
       u"</XmlDocument>"},
      {u"dtdDoc",
       u"<XmlDocument dtdType=\"dtd\" docName=\"Memo\" formatMargins=\"no\" "
       u"handleNamespaces=\"yes\" namespaceUri=\"urn:memo\" namespacePrefix=\"m\" "
       u"externalDtd=\":fixtures:'memo.dtd'\"><internalDtd>&lt;!ELEMENT Memo ANY&gt;"
       u"</internalDtd></XmlDocument>"},
      {u"inlineDtdDoc",
       u"<XmlDocument docName=\"Note\"><externalDtd rdf:parseType=\"Inline\"><XmlEntity "
       u"systemId=\"note.dtd\" publicId=\"-//Vela//Note\"/></externalDtd></XmlDocument>"},
  };
  return set;
}

// A message map between two of the formats.
constexpr const char16_t* kMap =
    u"<Map source=\":fixtures:record\" target=\":fixtures:name\"><actions>"
    u"<action>name = record.counter</action></actions></Map>";

inline VobId mapId() { return VobMapDefDomain::getInstance().parseId(u":fixtures:toName"); }

// A function library stored beside the formats.
constexpr const char16_t* kLibrary =
    u"<FunctionLibrary><function name=\"concat\" resultType=\"string\" argCount=\"2\">"
    u"<arg name=\"a\" type=\"string\"/><arg name=\"b\"><type>int</type><type>uint</type>"
    u"</arg></function></FunctionLibrary>";

inline VobId libraryId() { return VobFuncLibDefDomain::getInstance().parseId(u":fixtures:funcs"); }

// An XML schema and an XML entity the XML documents refer to.
// The schema document of a target namespace, and its stored definition.
inline std::u16string schemaDocument(const std::u16string& target) {
  return u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + target +
         u"\"><xs:element name=\"Order\"/></xs:schema>";
}
inline std::u16string schemaDefinition(const std::u16string& target) {
  std::u16string escaped;
  for (char16_t c : schemaDocument(target)) escaped += c == u'<' ? u"&lt;" : std::u16string(1, c);
  return u"<XmlSchema namespacePrefix=\"ord\"><document>" + escaped + u"</document></XmlSchema>";
}
constexpr const char16_t* kSchemaTargets[] = {u"urn:fixtures:order", u"urn:fixtures:extra"};
constexpr const char16_t* kEntity =
    u"<XmlEntity systemId=\"memo.dtd\"><value>&lt;!ELEMENT Memo (#PCDATA)&gt;</value>"
    u"</XmlEntity>";

inline VobId schemaId(const std::u16string& target = kSchemaTargets[0]) {
  return VobXmlSchemaDomain::getInstance().parseId(u":fixtures:'" + target + u"'");
}
inline VobId entityId() {
  return VobXmlEntityDomain::getInstance().parseId(u":fixtures:'memo.dtd'");
}

inline VobId idOf(const char16_t* name) {
  return VobDataDefDomain::getInstance().parseId(std::u16string(u":fixtures:") + name);
}

// The namespace and every definition of the set.
inline void store(VobStanzaDir& dir) {
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":fixtures");
  std::unique_ptr<VobStanza> nsStanza = nameSpace.domain().createStanza(nameSpace, "320");
  dir.add(*nsStanza);
  for (const auto& [name, text] : definitions()) {
    const VobId id = idOf(name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
    dir.add(*stanza);
  }
  std::unique_ptr<VobStanza> library = libraryId().domain().createStanza(libraryId(), "320");
  static_cast<VobDefinitionStanza&>(*library).setDefinition(kLibrary);
  dir.add(*library);
  for (const char16_t* target : kSchemaTargets) {
    std::unique_ptr<VobStanza> schema =
        schemaId(target).domain().createStanza(schemaId(target), "320");
    static_cast<VobDefinitionStanza&>(*schema).setDefinition(schemaDefinition(target));
    VobXmlSchemaDomain::completeStanza(*schema, schemaDocument(target).c_str());
    dir.add(*schema);
  }
  std::unique_ptr<VobStanza> entity = entityId().domain().createStanza(entityId(), "320");
  static_cast<VobDefinitionStanza&>(*entity).setDefinition(kEntity);
  dir.add(*entity);
  std::unique_ptr<VobStanza> map = mapId().domain().createStanza(mapId(), "320");
  static_cast<VobDefinitionStanza&>(*map).setDefinition(kMap);
  VobMapDefDomain::completeStanza(*map, idOf(u"record"), idOf(u"name"), false);
  dir.add(*map);
}

// Every stored object of the set: definitions, library, schemas, entity, map.
inline std::vector<VobId> allIds() {
  std::vector<VobId> ids;
  for (const auto& [name, text] : definitions()) ids.push_back(idOf(name));
  ids.push_back(libraryId());
  for (const char16_t* target : kSchemaTargets) ids.push_back(schemaId(target));
  ids.push_back(entityId());
  ids.push_back(mapId());
  return ids;
}

inline void add(std::string& out, const char* name, const VobHolderBase& holder) {
  out += std::string(name) + "[" + std::to_string(holder.state()) + "]=" + holder.print() + " ";
}

// A reference: its holder, and the identifier it names unless inline.
template <typename Ref>
inline void addRef(std::string& out, const char* name, const VobTypeHolder<Ref>& holder) {
  add(out, name, holder);
  if (holder.hasValue() && !holder.value().isInline())
    out += "ref=" + holder.value().idRef().print() + " ";
}

inline void add(std::string& out, const VobRestriction& restriction) {
  out += "restriction(";
  for (const VobRestrictionItem& item : restriction.list())
    out += std::to_string(item.type()) + ":" + vobToLdapString(item.data()) + ";";
  out += ") ";
}

inline std::string describeKind(const VobObjectImpl& object);

// Every property of a loaded definition, with its holder's state.
inline std::string describe(const VobObjectImpl& object) {
  std::string out;
  add(out, "description", object.description());
  return out + describeKind(object);
}

inline std::string describeKind(const VobObjectImpl& object) {
  if (const auto* map = dynamic_cast<const VobMapDefImpl*>(&object)) {
    std::string out = "map " + map->print();
    for (uint32_t i = 0; i < map->numActions(); ++i) out += vobToLdapString(map->actionAt(i)) + ";";
    return out;
  }
  if (const auto* library = dynamic_cast<const VobFuncLibDefImpl*>(&object)) {
    std::string out = "library";
    for (const VobFunctionDefImpl& function : library->funcList()) {
      out += " " + vobToLdapString(function.name()) + " ";
      add(out, "result", function.resultType());
      add(out, "args", function.numArgs());
      for (const VobFuncArgDefImpl& arg : function.argList()) {
        out += vobToLdapString(arg.name()) + " ";
        add(out, "type", arg.valueType());
      }
    }
    return out;
  }
  if (const auto* schema = dynamic_cast<const VobXmlSchemaDefImpl*>(&object))
    return "schema " + vobToLdapString(schema->targetNamespace()) + " " +
           vobToLdapString(schema->namespacePrefix()) + " " + schema->document().print();
  if (const auto* entity = dynamic_cast<const VobXmlEntityDefImpl*>(&object)) {
    std::string out = "entity ";
    add(out, "systemId", entity->systemId());
    add(out, "publicId", entity->publicId());
    add(out, "value", entity->value());
    return out;
  }
  if (const auto* doc = dynamic_cast<const VobXmlDocDefImpl*>(&object)) {
    std::string out = "xmlDoc ";
    add(out, "dtdType", doc->dtdType());
    add(out, "internalDtd", doc->internalDtd());
    addRef(out, "externalDtd", doc->externalDtd());
    if (doc->externalDtd().hasValue() && doc->externalDtd().value().isInline())
      out += "{" + describe(doc->externalDtd().value().inlineObj()->impl()) + "} ";
    add(out, "docName", doc->docName());
    add(out, "encoding", doc->encoding());
    add(out, "validate", doc->validateType());
    add(out, "formatMargins", doc->formatMargins());
    add(out, "handleNamespaces", doc->handleNamespaces());
    add(out, "useXmlSchemaTypes", doc->useXmlSchemaTypes());
    add(out, "writeSchemaLocation", doc->writeSchemaLocation());
    add(out, "preserveXmlSpaces", doc->preserveXmlSpaces());
    addRef(out, "xmlSchema", doc->xmlSchema());
    for (const VobXmlSchemaRef& extra : doc->additionalXmlSchemaList())
      out += "additional " + extra.idRef().print() + " ";
    add(out, "namespaceUri", doc->namespaceUri());
    add(out, "namespacePrefix", doc->namespacePrefix());
    return out + "qname=" + vobToLdapString(doc->getQDocName());
  }
  if (const auto* variant = dynamic_cast<const VobVariantDefImpl*>(&object)) {
    std::string out = "variant";
    for (uint32_t i = 0; i < variant->numTypes(); ++i)
      out += " " + variant->typeAt(i).idRef().print();
    return out;
  }
  if (const auto* group = dynamic_cast<const VobGroupDefImpl*>(&object)) {
    std::string out = "group ";
    add(out, "type", group->type());
    add(out, "order", group->order());
    add(out, "delimiter", group->delimiter());
    add(out, "position", group->delimiterPosition());
    for (uint32_t i = 0; i < group->numItems(); ++i) {
      const VobGroupItem& item = group->itemAt(i);
      out += "item " + vobToLdapString(item.itemName()) + " ";
      add(out, "name", item.name());
      addRef(out, "definition", item.definition());
      add(out, "occurs", item.cardinality());
      add(out, "count", item.cardinalityItem());
      add(out, item.restriction());
      if (item.definition().value().isInline())
        out += "{" + describe(item.definition().value().inlineObj()->impl()) + "} ";
    }
    return out;
  }
  const auto& def = static_cast<const VobPrimitiveDefImpl&>(object);
  std::string out = "type=" + std::to_string(def.typeId()) + " ";
  add(out, "format", def.format());
  add(out, "prefixType", def.prefixType());
  add(out, "length", def.length());
  add(out, "lengthOptions", def.lengthOptions());
  add(out, "pad", def.pad());
  add(out, "width", def.width());
  add(out, "justify", def.justify());
  add(out, "defaultValue", def.defaultValue());
  add(out, "tag", def.tag());
  add(out, "escape", def.escape());
  add(out, "suffix", def.suffix());
  add(out, "byteOrder", def.byteOrder());
  add(out, "codepage", def.codepage());
  add(out, def.restriction());
  if (const auto* number = dynamic_cast<const VobNumberDefImpl*>(&def)) {
    add(out, "text", number->textPresentation());
    add(out, "binary", number->binaryPresentation());
    add(out, "pattern", number->textPattern());
    add(out, "point", number->pointLocation());
    add(out, "digits", number->numberOfDigits());
    add(out, "sign", number->signPosition());
    add(out, "decimalPoint", number->decimalPoint());
    add(out, "groupSeparator", number->groupSeparator());
  }
  if (const auto* binary = dynamic_cast<const VobBinaryDefImpl*>(&def)) {
    add(out, "presentation", binary->textPresentation());
    add(out, "lineLength", binary->maxLineLength());
  }
  if (const auto* date = dynamic_cast<const VobDateTimeDefImpl*>(&def)) {
    add(out, "pattern", date->textPresentation());
    add(out, "cutOff", date->cutOffYear());
  }
  return out;
}

}  // namespace fixtures
