// Which fields hold secrets: a field named "Password" in any case, or whose
// name ends in it ("TargetPassword"), after any path, prefix or array index.
// The trace shows such a field's value masked.
#pragma once

#include <string_view>

#include "zemphf/zem_access.h"

class ZemMhFieldIface;

namespace zemphf {

// What the trace shows in place of a secret value.
inline constexpr const char* SECRET_MASK = ZemFieldAccess::SECRET_MASK;

bool isSecretName(std::u16string_view name);
bool isSecretName(std::string_view name);

// Whether the field's own name marks a secret; a name that cannot be read
// counts as one.
bool namesSecret(ZemMhFieldIface& field) noexcept;

}  // namespace zemphf
