// Loading one stored message format the way the object model does: a
// factory for the domain, the definition text parsed, the loaders' reports
// raised together at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vobcore/rdf/helper.h"
#include "vobcore/rdf/model.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace loader_test {

struct Loaded {
  VobCountRef<VobObjectImpl> object;
  uint32_t code = 0;  // of the error raised, 0 when none
  std::string text;   // the error's detail
};

// Loads the text as the entry of "ns1:fmt" in the domain, at most
// `maxRepeats` occurrences of a repeated property in a resource.
inline Loaded loadIn(const VobDomain& domain, const std::string& xml, const char* version,
                     uint32_t maxRepeats = RdfErrorHandler::kDefaultMaxRepeats) {
  const VobId id = domain.parseId(u"ns1:fmt");
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, version);
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
      vobToUnicode(xml.c_str(), VOB_NUL_TERMINATED, false));
  Loaded loaded;
  try {
    VobMfFactory factory;
    factory.init(domain.type(), *stanza);
    factory.setMaxRepeats(maxRepeats);
    std::unique_ptr<Rdf> rdf = factory.parseRdf(*stanza);
    loaded.object = factory.loadRdf(*rdf, *stanza);
    factory.checkError();
  } catch (const VobErrorFull& error) {
    loaded.code = error.getReturnCode();
    loaded.text = error.what();
  }
  return loaded;
}

inline Loaded load(const std::string& xml, const char* version = "320") {
  return loadIn(VobDataDefDomain::getInstance(), xml, version);
}

}  // namespace loader_test
