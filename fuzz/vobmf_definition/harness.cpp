// The definition loaders on arbitrary stored definition text, loaded as
// the object model loads a definition entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vobcore/impl/object_impl.h"
#include "vobcore/rdf/helper.h"
#include "vobcore/rdf/model.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// One stored definition of the domain, loaded; refusals are expected.
void loadAs(const VobDomain& domain, const uint8_t* data, size_t size) {
  try {
    const VobId id = domain.parseId(u"ns1:fuzz");
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    std::u16string text;
    vobUtf8ToUtf16(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), text);
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
    VobMfFactory factory;
    factory.init(domain.type(), *stanza);
    // Small, so that inputs of fuzzing size reach the refusal too.
    factory.setMaxRepeats(8);
    std::unique_ptr<Rdf> rdf = factory.parseRdf(*stanza);
    VobCountRef<VobObjectImpl> object = factory.loadRdf(*rdf, *stanza);
    factory.checkError();
    // As the object loader does before sharing it (XML schemas parse here).
    object->validate();
  } catch (const VobError&) {
    // Refused input is the expected outcome.
  }
}

}  // namespace

// Every input is loaded as each kind of definition that has a loader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loadAs(VobDataDefDomain::getInstance(), data, size);
  loadAs(VobFuncLibDefDomain::getInstance(), data, size);
  loadAs(VobMapDefDomain::getInstance(), data, size);
  loadAs(VobXmlEntityDomain::getInstance(), data, size);
  loadAs(VobXmlSchemaDomain::getInstance(), data, size);
  return 0;
}
