// ZemCachedXml: the prepared data of an XML document definition: the
// attribute defaults its parser fills in, keyed by element and attribute
// name. The definition's schema model joins it with the XML Schema support.
#pragma once
#include "zemdom/xml_parser.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/cached_fmt.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemCachedXml : public ZemCachedFmtData {
 public:
  ZemCachedXml() = default;
  ZemCachedXml(const ZemCachedXml&) = default;
  ZemCachedXml& operator=(const ZemCachedXml&) = default;
  ~ZemCachedXml() override;

  ZemAttrMap& getAttrMap() { return attrMap_; }
  const ZemAttrMap& getAttrMap() const { return attrMap_; }
  // The attribute map of a cached XML document definition; null for a
  // record definition, a format without prepared data or an empty map. A
  // null format raises the null-pointer error.
  static const ZemAttrMap* getAttrMap(const ZemCachedFmtPtr& format);

  // The definition's schema model, counted; null until the XML Schema and
  // DTD models of definitions exist (documents then use no schema).
  ZemXmlSchema* getSchema() const { return schema_.get(); }
  void setSchema(ZemXmlSchema* schema) { schema_ = ZemXmlSchemaPtr(schema); }

 private:
  ZemAttrMap attrMap_;
  ZemXmlSchemaPtr schema_;
};
