// VobMfRdfWriter: turns a message-format definition object into the RDF
// resource tree of its stored text and fills the directory stanza the
// definition is stored with ("definition", "mdrtype", "compatver" and the
// searchable attributes of its domain). A property is written only when
// it was set explicitly, in a fixed order per resource; an inline
// definition is nested as a typed resource, a stored one is written as its
// identifier's text. The writer has no state and never changes the object.
#pragma once

#include <cstdint>
#include <memory>

#include "vobcore/holder.h"
#include "vobcore/rdf/model.h"
#include "vobtool_export.h"

class VobBinaryDef;
class VobDataDef;
class VobDataDefRef;
class VobDateTimeDef;
class VobFreeForm;
class VobFuncLibDef;
class VobGroupDef;
class VobGroupItem;
class VobMapDef;
class VobNumberDef;
class VobObject;
class VobPrimitiveDef;
class VobPrimitiveDefRef;
class VobRange;
class VobRawDefImpl;
class VobRestriction;
class VobStanza;
class VobStringDef;
class VobSyntaxObject;
class VobVariantDef;
class VobXmlDocDef;
class VobXmlEntityDef;
class VobXmlEntityRef;
class VobXmlSchemaDef;
class VobXmlSchemaRef;

class VOBTOOL_EXPORT VobMfRdfWriter {
 public:
  using Resource = std::unique_ptr<RdfResource>;
  using Value = std::unique_ptr<RdfValue>;

  // The stanza of a definition of the five stored domains, owning the free
  // form from then on; null (the form still the caller's) for another
  // domain. A failure after the stanza was made destroys it and the form.
  std::unique_ptr<VobStanza> fillStanza(const VobObject* object, VobFreeForm* fform) const;

  std::unique_ptr<VobStanza> makeStanza(const VobDataDef* def, VobFreeForm* fform) const;
  std::unique_ptr<VobStanza> makeStanza(const VobMapDef* def, VobFreeForm* fform) const;
  std::unique_ptr<VobStanza> makeStanza(const VobXmlEntityDef* def, VobFreeForm* fform) const;
  std::unique_ptr<VobStanza> makeStanza(const VobXmlSchemaDef* def, VobFreeForm* fform) const;
  std::unique_ptr<VobStanza> makeStanza(const VobFuncLibDef* def, VobFreeForm* fform) const;

  // Any kind of data definition, with "description" last when the
  // definition is inline or unnamed.
  Resource makeDataDef(const VobDataDef* def) const;
  Resource makeVariant(const VobVariantDef* def) const;
  Resource makeGroup(const VobGroupDef* def) const;
  Resource makePrimitive(const VobPrimitiveDef* def) const;
  Resource makeString(const VobStringDef* def) const;
  Resource makeNumber(const VobNumberDef* def) const;
  Resource makeDateTime(const VobDateTimeDef* def) const;
  Resource makeBinary(const VobBinaryDef* def) const;
  Resource makeXmlDoc(const VobXmlDocDef* def) const;
  Resource makeXmlEntity(const VobXmlEntityDef* def) const;
  Resource makeXmlSchema(const VobXmlSchemaDef* def) const;

  // Shared values: a literal or an anonymous resource.
  Value makeRange(const VobRange& range) const;
  // Null for a restriction without items.
  Resource makeRestriction(const VobRestriction& restriction) const;
  Value makeSyntaxObject(const VobSyntaxObject& object) const;
  Value makePrimitiveRef(const VobPrimitiveDefRef& ref) const;
  Value makeDataDefRef(const VobDataDefRef& ref) const;
  Value makeXmlEntityRef(const VobXmlEntityRef& ref) const;
  Value makeXmlSchemaRef(const VobXmlSchemaRef& ref) const;
  Resource makeItem(const VobGroupItem& item) const;
  // One property per set bit of the value-type mask ("any" for -1).
  void addValueType(RdfResource& resource, const VobTypeHolder<int32_t>& mask, int32_t code) const;

 private:
  void makeRawDef(const VobRawDefImpl& def, RdfResource& resource) const;
};
