// Identifier text as users and stored definitions write it: the first byte
// picks the domain, the rest is UTF-8 text. An identifier that parses must
// print as text that parses back to the same identifier (the root prints
// as the empty text, which names nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/namespace_scope_domain.h"
#include "vobcore/impl/uri_based_domain.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// A concrete domain over one of the abstract bases; only its identifiers
// are used, it makes no entries.
template <typename Base>
class TextOnlyDomain : public Base {
 public:
  explicit TextOnlyDomain(VobDomainType type) : Base(type) {}
  VobId newId() const override { return VobDomainNamedIdImpl::create(*this); }
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override { return nullptr; }
  std::unique_ptr<VobStanza> createStanza(const VobId&, const char*) const override {
    return nullptr;
  }
  std::u16string parentConnectorDn(const VobDomain&) const override { return u"dc=Fuzz,"; }
};

const VobDomain& domainFor(uint8_t selector) {
  // Domains live until the process ends.
  static const auto* format =
      new TextOnlyDomain<VobNamespaceScopeDomain>(VOB_DOMAIN_MESSAGE_FORMAT);
  static const auto* schema = new TextOnlyDomain<VobUriBasedDomain>(VOB_DOMAIN_XML_SCHEMA);
  static const VobGenDomain* generic = [] {
    auto* domain = new VobGenDomain("Dictionary");
    domain->setStanzaInfo("Dictionary", "320", 0, nullptr, 0, nullptr, nullptr);
    domain->registerInstance();
    return domain;
  }();
  switch (selector % 4) {
    case 0:
      return VobNamespaceDomain::getInstance();
    case 1:
      return *format;
    case 2:
      return *schema;
    default:
      return *generic;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const VobDomain& domain = domainFor(data[0]);
  std::u16string text;
  if (!vobUtf8ToUtf16(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1),
                      text))
    return 0;
  VobId id;
  try {
    id = domain.parseId(text);
  } catch (const VobError&) {
    return 0;  // refused text is the expected outcome
  }
  const std::u16string printed = id.toString();
  if (id.isSystem()) return 0;
  try {
    const VobId back = domain.parseId(printed);
    if (back != id || back.toString() != printed) std::abort();
  } catch (const VobError&) {
    std::abort();  // a printed identifier must read back
  }
  (void)id.print();
  (void)id.entryDn();
  return 0;
}
