// The kind of type a parser declaration or type information stands for.
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/schema/ComplexTypeInfo.hpp>
#include <xercesc/validators/schema/SchemaElementDecl.hpp>

#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"

// Complex type information wins over a validator. Xerces can supply both for an element with
// simple content, and such an element must stay complex to keep its attributes. With neither, the
// overload without a key supplies the type.
ZemSchTypeDef* ZemSchTypeDef::create(ZemXmlSchema* schema, const xercesc::SchemaElementDecl& decl) {
  const xercesc::ComplexTypeInfo* info = decl.getComplexTypeInfo();
  const xercesc::DatatypeValidator* validator = decl.getDatatypeValidator();
  if (!info && !validator) return ZemSchComplexTypeDef::create(schema);
  if (info) return ZemSchComplexTypeDef::create(schema, static_cast<const void*>(info));
  return ZemSchSimpleTypeDef::create(schema, static_cast<const void*>(validator));
}

ZemSchTypeDef* ZemSchTypeDef::create(ZemXmlSchema* schema, const xercesc::DTDElementDecl& decl) {
  const xercesc::ContentSpecNode* contentNode = decl.getContentSpec();
  // Plain text means character data alone and no attributes. (#PCDATA) gives a simple type; with
  // an ATTLIST, or as (#PCDATA|b)*, the element becomes complex.
  const bool plainText = decl.getModelType() == xercesc::DTDElementDecl::Mixed_Simple &&
                         !decl.hasAttDefs() &&
                         (!contentNode || contentNode->getType() == xercesc::ContentSpecNode::Leaf);
  if (plainText) return ZemSchSimpleTypeDef::create(schema, static_cast<const void*>(&decl));
  return ZemSchComplexTypeDef::create(schema, static_cast<const void*>(&decl));
}

// Gives the base type of a complex type. A complex base is preferred; otherwise the base validator
// is passed on as it is, even when null.
ZemSchTypeDef* ZemSchTypeDef::create(ZemXmlSchema* schema, const xercesc::ComplexTypeInfo& info) {
  if (const xercesc::ComplexTypeInfo* base = info.getBaseComplexTypeInfo())
    return ZemSchComplexTypeDef::create(schema, static_cast<const void*>(base));
  return ZemSchSimpleTypeDef::create(schema,
                                     static_cast<const void*>(info.getBaseDatatypeValidator()));
}
