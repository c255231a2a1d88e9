// Defaults given as bytes: "\h" and two hexadecimal digits a byte, as the
// copybook importer writes HIGH-VALUES, LOW-VALUES and X'..' literals. A
// record holds those bytes whatever its code page; read as characters,
// they would change with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vobmf_export.h"

// The bytes of a text made only of such escapes, at least one; none for
// any other text (characters, other escapes, a digit missing).
VOBMF_EXPORT std::optional<std::string> vobByteImage(std::u16string_view text);
