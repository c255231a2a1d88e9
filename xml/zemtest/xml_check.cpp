/*
 * Picks one of two parses for a message: a format name is turned into an id and looked up in the
 * format cache, and an XML definition found there goes with the message to the validating parser.
 * Without a name, or with a definition of another kind, control drops to the plain parse at the
 * end.
 */
#include "xml_check.h"

#include <cstring>

#include "vobdom/dom_helpers.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/rtti.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"

xercesc::DOMDocument* zemParseDoc(const void* data, uint32_t length, const char* formatName,
                                  uint32_t options, void* reserved) {
  ZEM_CHECK(reserved == nullptr, "zemtest/xmlcheck");
  zemDomInit();
  if (formatName != nullptr && *formatName != '\0') {
    const VobId id = VobDataDefDomain::getInstance().parseId(
        vobToUnicode(formatName, static_cast<uint32_t>(std::strlen(formatName)), false));
    const ZemCachedFmtPtr format = zemGetFmtCache().getFormat(id, nullptr);
    // A null result means the format isn't an XML one, which raises nothing here.
    const auto* def = vobPtrCast<VobXmlDocDef>(const_cast<VobDataDef*>(&format->getDef()));
    if (def != nullptr)
      return zemParseDocImpl(def, data, length, options & ZemMdrParseOptions::VALIDATE, nullptr,
                             nullptr, nullptr, nullptr, nullptr);
  }
  // No grammar to validate by: the message must be well formed.
  return vobParseDoc(data, length, 0, nullptr);
}
