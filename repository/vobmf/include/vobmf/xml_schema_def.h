// XML schema definitions. Of the class only the reading of a schema
// document's target namespace exists so far; the XML schema domain writes
// it into the entry.
#pragma once

#include <string>

#include "vobcore/object.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobXmlSchemaDef : public VobObject {
  VOB_RTTI_DECLARE(VobXmlSchemaDef);

 public:
  // The "targetNamespace" of the document's root element ("" when absent).
  // A document that does not parse, or whose root is not "schema", raises
  // VOBRC_XMLSCHEMA_ERROR. External entities are never read.
  static std::u16string getTargetNamespace(const std::u16string& document);

 protected:
  explicit VobXmlSchemaDef(VobObjectImpl& impl) : VobObject(impl) {}
};
