#include "importer/codepage_check.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "cwo/nls1.h"
#include "vobcore/id.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/rdf/model.h"
#include "vobcore/stanza/stanza.h"
#include "vobtool/importer.h"
#include "vobutil/code_page.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"

namespace {

// The property of a record format's code page; "native" names none.
constexpr std::u16string_view kCodepage = u"codepage";

bool isNative(const std::u16string& name) { return vobToUpper(name) == u"NATIVE"; }

bool isKnown(const std::u16string& name) {
  try {
    return vobGetCodePage(name.c_str()) != nullptr;
  } catch (const VobErrorFull&) {
    // Too long for any name the catalog holds.
    return false;
  }
}

// The record engine binds single-byte pages only; the catalog is compiled
// in, so the answer is the same on every machine.
bool isMultibyte(const std::string& name) {
  NLS1_CodepageInfo info{};
  return NLS1_GetCodepageId(name.c_str(), &info) > 0 && info.maxBytes != 1;
}

// Inline definitions are resources inside their group's resource; the
// parse that made the model bounds their depth.
void collect(const RdfResource& resource, std::set<std::u16string>& names) {
  for (const RdfProperty* property : resource.properties()) {
    const RdfValue* value = property->value();
    if (!value) continue;
    if (value->isResource()) {
      collect(*value->toResource(), names);
    } else if (value->isLiteral() && property->type().name() == kCodepage) {
      const std::u16string& name = value->toLiteral()->value();
      if (!name.empty() && !isNative(name)) names.insert(name);
    }
  }
}

}  // namespace

namespace vobtool {

void warnOfUnusableCodepages(const VobStanza& stanza) {
  const VobId id = stanza.id();
  const VobDomainType type = id.domain().type();
  if (type == VOB_DOMAIN_NAMESPACE || type == VOB_DOMAIN_GENERIC) return;
  std::set<std::u16string> names;
  try {
    const std::unique_ptr<VobRdfFactory> factory = VobRdfFactory::get(id.domain(), stanza);
    if (!factory) return;
    const std::unique_ptr<Rdf> rdf = factory->parseRdf(stanza);
    for (const RdfResource* resource : rdf->resources()) collect(*resource, names);
  } catch (const VobErrorFull&) {
    // A definition that does not parse is named by the load check.
    return;
  }
  for (const std::u16string& name : names) {
    const std::string text = vobToMbcs(name.data(), static_cast<uint32_t>(name.size()), false);
    const char* refusal = !isKnown(name)      ? "Unsupported codepage: \""
                          : isMultibyte(text) ? "Multibyte codepages are not supported: \""
                                              : nullptr;
    if (!refusal) continue;
    VobImpError::error(
        VOBRC_NLS_ERROR, "VOBRC_NLS_ERROR",
        refusal + text + "\" in '" + id.print() + "': no record of it can be converted.",
        VobImpError::Warning);
  }
}

}  // namespace vobtool
