/*
 * Decides by name alone whether a value must be masked, with one template serving both narrow and
 * UTF-16 names.
 */
#include "handles/secret_name.h"

#include "vobutil/uni_string.h"
#include "zemphf/zem_mh_field_iface.h"

namespace zemphf {

namespace {

// For "list/PASSWORD[0]" the index is cut off, and the last eight characters, folded to lower
// case, match. "Password[" keeps its bracket and fails.
template <typename Char>
bool endsWithPassword(std::basic_string_view<Char> name) {
  // An element of an array is named like the array.
  if (!name.empty() && name.back() == Char(']')) {
    const size_t open = name.rfind(Char('['));
    if (open == std::basic_string_view<Char>::npos) return false;
    name = name.substr(0, open);
  }
  constexpr std::string_view word = "password";
  if (name.size() < word.size()) return false;
  const std::basic_string_view<Char> tail = name.substr(name.size() - word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    Char c = tail[i];
    // Folds ASCII letters only, independent of the locale.
    if (c >= Char('A') && c <= Char('Z')) c = static_cast<Char>(c - Char('A') + Char('a'));
    if (c != static_cast<Char>(word[i])) return false;
  }
  return true;
}

}  // namespace

bool isSecretName(std::u16string_view name) { return endsWithPassword(name); }
bool isSecretName(std::string_view name) { return endsWithPassword(name); }

bool namesSecret(ZemMhFieldIface& field) noexcept {
  try {
    const VobUniString name = field.getName();
    return isSecretName(std::u16string_view(name.data(), name.length()));
  } catch (...) {
    // Errs towards masking, and keeps the noexcept promise.
    return true;
  }
}

}  // namespace zemphf
