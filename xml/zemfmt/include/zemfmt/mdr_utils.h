// ZemMdrUtils: small helpers on message-format definitions: the internal
// DTD of an XML document definition and the name by which messages name
// their format.
#pragma once
#include "vobcore/id.h"
#include "vobmf/data_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/uni_string.h"
#include "zemmdr_export.h"

class VobRepInterface;

class ZEMMDR_EXPORT ZemMdrUtils {
 public:
  // The internal DTD holds more than blanks.
  static bool hasInternalDtd(const VobXmlDocDef& def);
  // The internal DTD without surrounding blanks; empty when there is none.
  static VobUniString getInternalDtd(const VobXmlDocDef& def);
  // The identifier relative to the repository's default namespace when it
  // lies there, else its full text.
  static VobUniString getMessageDescriptorName(const VobId& id, VobRepInterface& repository);
  // The same for the definition, with the repository it is attached to.
  static VobUniString getMessageDescriptorName(const VobDataDef& def);
};
