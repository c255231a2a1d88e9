// ZemXmlFormatHandling: the checks an XML document definition passes before
// it is cached; the XML counterpart of ZemFormatHandling::validate.
#pragma once
#include "vobmf/xml_doc_def.h"
#include "zemmdr_export.h"

class ZemCachedFmtData;

class ZEMMDR_EXPORT ZemXmlFormatHandling {
 public:
  // Refuses contradicting settings with 21002 (the first failing check
  // wins, its rank in the error's position) and returns the prepared data,
  // a ZemCachedXml owned by the caller.
  static ZemCachedFmtData* validate(const VobXmlDocDef& def);
};
