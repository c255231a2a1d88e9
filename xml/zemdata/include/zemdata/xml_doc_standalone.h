// ZemDcXmlDocStandalone: the document that the field layer builds by
// itself, without a schema: empty with a named root element, parsed from
// memory, or copied from another one. It writes itself and its elements.
#pragma once
#include <cstdint>

#include "zemdata/xml_doc.h"

class ZEM_EXPORT ZemDcXmlDocStandalone : public ZemDcXmlDoc {
 public:
  // A copy: deep copy of the DOM document, a new root element field.
  ZemDcXmlDocStandalone(const ZemDcXmlDocStandalone& other, const VobFastHeapRef& heap);
  // An empty document whose root element has the name; the DOM element is
  // made on first need. An invalid name sets 20306 and leaves no root.
  ZemDcXmlDocStandalone(VobRc& rc, const VobFastHeapRef& heap, const ZemDcXmlName& rootName,
                        uint32_t options);
  // A document parsed from the text (length in bytes); parse errors are
  // raised.
  ZemDcXmlDocStandalone(VobRc& rc, const VobFastHeapRef& heap, const void* text, uint32_t length,
                        const char* encodingName, uint32_t options, ZemEncoding* encoding);

  // A copy on the heap that getFastHeapToClone chooses.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // The DOM document as XML text.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  void writeElement(VobRc& rc, ZemDcXmlElem& element, ZemDataBuffer& out,
                    const ZemEncoding& encoding, uint32_t options) override;
  // None.
  ZemRef<ZemDcDefinition> getXmlDocDef() const override;
  const ZemCachedFmt* getCachedFmt() const override { return nullptr; }
  // The definition of a whole document.
  ZemRef<ZemDcDefinition> getDef() const override;
  ZemRef<ZemDcDefinition> getDef(const ZemDcXmlTypedField& field) const override;

 private:
  // The root identifier and a single element field over any element.
  void makeRoot(const ZemDcXmlName& name);
};
