#include "spi_names.h"

#include "vobcore/accessor_error.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/namespace_object.h"
#include "vobcore/repository.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"

namespace zemspi {

std::u16string toUtf16(std::string_view text) {
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), true);
}

std::string toNative(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), true);
}

VobId namespaceId(VobRepository& repository, std::string_view name) {
  if (name.empty()) return repository.root().id();
  const VobId id = VobNamespaceDomain::getInstance().parseId(toUtf16(name));
  return id.isRelative() ? id.compose(VobId::root()) : id;
}

VobId formatId(std::string_view name) {
  return VobDataDefDomain::getInstance().parseId(toUtf16(name));
}

const VobDataDef& findDefinition(VobRepInterface& repository, const VobId& nameSpace,
                                 const VobId& format, VobCountRef<VobObject>& held) {
  held = repository.get(nameSpace, format);
  const VobDataDef* def = vobPtrCast<VobDataDef>(held.get());
  if (!def) VobAccessorError::badCast(*held, VobDataDef::rttiClassInfo());
  return *def;
}

}  // namespace zemspi
