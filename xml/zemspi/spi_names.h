// Names as the service functions receive them: texts of the process code
// page turned into repository identifiers, and definitions found from a
// namespace.
#pragma once

#include <string>
#include <string_view>

#include "vobcore/count_ref.h"
#include "vobcore/id.h"

class VobDataDef;
class VobObject;
class VobRepInterface;
class VobRepository;

namespace zemspi {

// Between the process code page and UTF-16; a text that does not convert
// raises VOBRC_INVALID_MBCHAR or VOBRC_INVALID_WCHAR.
std::u16string toUtf16(std::string_view text);
std::string toNative(const std::u16string& text);

// The namespace the text names, made absolute; the repository's root
// namespace for an empty text.
VobId namespaceId(VobRepository& repository, std::string_view name);
// A message-format identifier from its text.
VobId formatId(std::string_view name);

// A message-format definition found from the namespace (a relative name
// in the namespace, then in its enclosing scopes). Another kind of object
// raises the cast error; `held` keeps the object alive.
const VobDataDef& findDefinition(VobRepInterface& repository, const VobId& nameSpace,
                                 const VobId& format, VobCountRef<VobObject>& held);

}  // namespace zemspi
