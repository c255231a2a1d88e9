// The base of the test documents that an XML Schema describes: a standalone
// document that owns its schema, whose root element field has the schema's
// declaration of the document element.
#pragma once
#include <stdexcept>

#include "schema/tests/grammar_schema.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/schema_decl.h"

class SchemaDocBase : public ZemDcXmlDocStandalone {
 protected:
  using ZemDcXmlDocStandalone::ZemDcXmlDocStandalone;

  // Takes the schema; the root element field gets its declaration of the
  // global element `root`.
  void adoptSchema(GrammarSchema* schema, const char16_t* root) {
    zemauto_ptr<ZemXmlSchema> owned(schema);
    setSchema(owned);
    const xercesc::XMLElementDecl* parsed = schema->parserElement(root);
    if (!parsed) throw std::runtime_error("root not declared by the test schema");
    ZemSchElementDecl* decl = ZemSchElementDecl::create(schema, *parsed);
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(getHeap(), *getRootId()));
    zemauto_ptr<ZemDcXmlElem> field(
        new (getHeap()) ZemDcXmlElemScalar(id.get(), this, this, nullptr, decl, getHeap()));
    field->setFastHeap(getHeap());
    setRoot(id, field);
  }
};
