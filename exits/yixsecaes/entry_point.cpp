// The security library's entry "YIX_SecurityEntryPoint": a table of
// initialise(1, key) and decrypt(in, out). The key lives only as the
// derived AES key, for the process.
#include <cstring>
#include <mutex>
#include <optional>

#include "value_cipher.h"
#include "yixsecaes_export.h"

namespace {

struct Functions {
  int (*initialise)(int version, const char* key);
  int (*decrypt)(const char* in, char* out);
};

std::mutex keyMutex;
std::optional<yixsec::Key> currentKey;

int initialise(int version, const char* key) {
  if (version != 1 || !key || !*key) return 0;
  try {
    yixsec::Key derived = yixsec::deriveKey(key);
    std::lock_guard lock(keyMutex);
    currentKey = derived;
    explicit_bzero(derived.data(), derived.size());
    return 1;
  } catch (...) {
    return 0;
  }
}

// The input's length on success; the caller's buffer holds strlen(in)+1
// bytes, and a deciphered text is never longer than its Base64 form.
int decrypt(const char* in, char* out) {
  if (!in || !out) return 0;
  try {
    std::optional<yixsec::Key> key;
    {
      std::lock_guard lock(keyMutex);
      key = currentKey;
    }
    if (!key) return 0;
    const size_t length = std::strlen(in);
    std::optional<std::string> plain = yixsec::decipher(*key, std::string_view(in, length));
    explicit_bzero(key->data(), key->size());
    if (!plain || plain->size() > length || plain->find('\0') != std::string::npos) return 0;
    std::memcpy(out, plain->c_str(), plain->size() + 1);
    explicit_bzero(plain->data(), plain->size());
    return static_cast<int>(length);
  } catch (...) {
    return 0;
  }
}

const Functions kFunctions = {initialise, decrypt};

}  // namespace

extern "C" YIXSECAES_EXPORT const void* YIX_SecurityEntryPoint() { return &kFunctions; }
