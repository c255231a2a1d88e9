/*
 * Obtains a key from a prompt program, hands it to a dynamically loaded library and decrypts
 * strings through that library's functions. The constructor runs the prompt first and loads the
 * library second, and a failure of either sets error_. A prompt that ran but gave no key is no
 * failure: no library is loaded, and Decrypt copies its input unchanged.
 */
#include <cstring>
#include <string>

#include "common/yix_trace.h"
#include "security/key_prompt.h"
#include "yixshr/yix_dynamic_lib.h"
#include "yixshr/yix_security_library.h"

namespace {
constexpr const char* kEntryPoint = "YIX_SecurityEntryPoint";
constexpr int kInterfaceVersion = 1;
}  // namespace

yixSecurityLibrary::yixSecurityLibrary(const char* promptCommand, const char* libraryPath) {
  if (!GetUserKeyValue(promptCommand)) {
    error_ = true;
  } else if (!InitialiseDecryptDLL(libraryPath)) {
    error_ = true;
    library_.reset();
    functions_ = nullptr;
  }
  // From here on only haveKey_ tells that there was a key; the library received it in initialise,
  // and decrypt is not given it again.
  wipeKey();
}

yixSecurityLibrary::~yixSecurityLibrary() {
  TerminateDecryptDLL();
  wipeKey();
}

void yixSecurityLibrary::wipeKey() {
  // Must precede Empty, after which the length needed for wiping is gone.
  if (!key_.IsEmpty())
    explicit_bzero(const_cast<char*>(static_cast<const char*>(key_)), key_.GetLength());
  key_.Empty();
}

bool yixSecurityLibrary::GetUserKeyValue(const KString& promptCommand) {
  std::string key;
  const bool started = yixRunKeyPrompt(promptCommand, key);
  if (started) {
    // Through a KString of the same length: assignment then copies into
    // the block, so no second copy is left behind unwiped.
    key_ = KString('\0', static_cast<int>(key.size()));
    if (!key.empty())
      std::memcpy(const_cast<char*>(static_cast<const char*>(key_)), key.data(), key.size());
    if (key.empty()) key_.Empty();
    haveKey_ = !key_.IsEmpty();
    yixTrace("Got user supplied key.");
  }
  explicit_bzero(key.data(), key.size());
  return started;
}

bool yixSecurityLibrary::InitialiseDecryptDLL(const KString& libraryPath) {
  if (!haveKey_) return true;
  library_ = std::make_unique<yixDynamicLib>(libraryPath, kEntryPoint);
  functions_ = static_cast<const yixSecurityFunctions*>(library_->getResult());
  if (!functions_ || !functions_->initialise || !functions_->decrypt) {
    functions_ = nullptr;
    yixTraceError("ERROR: Failed to load Security library.");
    return false;
  }
  // Only a result of 1 counts as success. On any other the constructor drops the library and its
  // functions.
  if (functions_->initialise(kInterfaceVersion, key_) == 1) {
    yixTrace("Decryption DLL successfully loaded.");
    return true;
  }
  yixTraceError("ERROR: Failed to initialise Security DLL.");
  return false;
}

// The caller's out needs room for strlen(in) + 1 bytes.
bool yixSecurityLibrary::Decrypt(const char* in, char* out) {
  if (!in || !out) return false;
  const size_t length = std::strlen(in);
  if (!haveKey_) {
    std::memcpy(out, in, length + 1);
    return true;
  }
  if (!functions_) {
    yixTraceError("ERROR: Unable to decrypted text - No security functions loaded.");
    return false;
  }
  std::string buffer(length + 1, '\0');
  const int processed = functions_->decrypt(in, buffer.data());
  // Ends the text within the buffer whatever the library wrote there, which bounds the copy to
  // out.
  buffer[length] = '\0';
  std::memcpy(out, buffer.c_str(), std::strlen(buffer.c_str()) + 1);
  explicit_bzero(buffer.data(), buffer.size());
  // Success means that exactly the input's length was processed; out has been written by then in
  // either case.
  if (processed >= 0 && static_cast<size_t>(processed) == length) return true;
  yixTraceError("ERROR: Library function failed to decrypted text.");
  return false;
}

bool yixSecurityLibrary::TerminateDecryptDLL() {
  library_.reset();
  functions_ = nullptr;
  return true;
}
