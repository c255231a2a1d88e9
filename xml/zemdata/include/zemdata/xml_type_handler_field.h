// ZemDcXmlTypeHandlerField: how a value handler reaches the field it
// serves. Elements, attributes and XML list items implement it; the
// handler reads and writes the field only through these operations.
#pragma once

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"

class ZemDcField;
class ZemDcXmlElem;
class ZemDcXmlDoc;

class ZEM_EXPORT ZemDcXmlTypeHandlerField {
 public:
  ZemDcXmlTypeHandlerField() = default;
  ZemDcXmlTypeHandlerField(const ZemDcXmlTypeHandlerField&) = default;
  ZemDcXmlTypeHandlerField& operator=(const ZemDcXmlTypeHandlerField&) = default;

  // The field object (a list item gives its list field).
  virtual ZemDcField* getField() = 0;
  // The element field: the element itself, or the parent of an attribute.
  virtual ZemDcXmlElem* getXmlElem() = 0;
  // Removes the field's value from the document.
  virtual void emptyField(VobRc& rc) = 0;
  virtual void setFieldText(VobRc& rc, const VobUniString& text) = 0;
  virtual VobUniString getFieldText(VobRc& rc) = 0;
  // The document field, or null for a field without document.
  virtual ZemDcXmlDoc* getXmlDoc() = 0;

 protected:
  virtual ~ZemDcXmlTypeHandlerField() = default;
};
