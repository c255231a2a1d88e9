// ZemDcXmlDocMdr: the XML document of a message whose format is a stored
// XML document definition. Its root element's name, namespace, schema and
// parse and write options come from the definition; it parses and writes
// through the definition (its document type declaration included) and
// hands out the definition bridge's definitions of its fields.
#pragma once
#include <cstdint>

#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/uni_string.h"
#include "zemdata/xml_doc.h"
#include "zemfmt/cached_fmt.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemDcXmlDocMdr : public ZemDcXmlDoc {
 public:
  // An empty document of the format; failures go to rc.
  ZemDcXmlDocMdr(VobRc& rc, const VobFastHeapRef& heap, const ZemCachedFmtPtr& format,
                 uint32_t options);
  // The message parsed by the format; failures go to rc.
  ZemDcXmlDocMdr(VobRc& rc, const ZemCachedFmtPtr& format, const void* data, uint32_t length,
                 const char* codePage, uint32_t options, ZemEncoding* encoding);
  ZemDcXmlDocMdr(const ZemDcXmlDocMdr& other);
  ~ZemDcXmlDocMdr() override;

  // The document options of the definition: namespaces (0x1) unless 0x200
  // is asked or the definition does not handle them, white space kept
  // (0x40), definitions older than version 320 (0x10).
  static uint32_t updateOpt(uint32_t options, const ZemCachedFmtPtr& format);
  // Adds one schema to the xsi:schemaLocation list or, without a target
  // namespace, makes it the no-namespace location.
  static void addSchemaLoc(VobUniString& list, VobUniString& noNamespace,
                           const VobXmlSchemaDef& schema);

  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  void writeElement(VobRc& rc, ZemDcXmlElem& element, ZemDataBuffer& out,
                    const ZemEncoding& encoding, uint32_t options) override;
  // The bridge's definition of the whole document.
  ZemRef<ZemDcDefinition> getXmlDocDef() const override;
  const ZemCachedFmt* getCachedFmt() const override { return format_.get(); }
  ZemRef<ZemDcDefinition> getDef() const override;
  ZemRef<ZemDcDefinition> getDef(const ZemDcXmlTypedField& field) const override;
  // The stored definition of the document.
  const VobXmlDocDef& getDocDef() const;

 protected:
  void unreferenced() override;

 private:
  // Root element, namespace declaration and schema locations.
  void init(VobRc& rc);
  void writeSchemaLocations(VobRc& rc);
  static void addSchemaLoc(VobUniString& list, const VobXmlDocDef& def, const VobUniString& uri,
                           const VobUniString& location);

  ZemCachedFmtPtr format_;
  bool initialising_ = false;
};
