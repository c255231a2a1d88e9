/*
 * Finds the attribute map of an XML document format, with null for formats of other kinds and for
 * documents without attributes.
 */
#include "zemfmt/cached_xml.h"

#include "zemutil/ref_count.h"

ZemCachedXml::~ZemCachedXml() = default;

const ZemAttrMap* ZemCachedXml::getAttrMap(const ZemCachedFmtPtr& format) {
  if (!format) ZemPtrUtils::raiseError(&format, '*');
  if (format->getDef().typeId() != VOB_DEF_XML_DOC) return nullptr;
  const auto* data = dynamic_cast<const ZemCachedXml*>(format->getData());
  if (!data || data->attrMap_.empty()) return nullptr;
  // The map is part of the format's data, so the pointer lasts only as long as the format.
  return &data->attrMap_;
}
