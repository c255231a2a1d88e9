// yixSecurityLibrary: the deciphering of sign-on values. A key prompt
// program (an absolute path, arguments split at blanks, run without a
// shell) writes the operator's key to its standard error; the security
// library named by bare name, entry "YIX_SecurityEntryPoint", is
// initialised with it and deciphers each value. The key is never traced
// and is wiped once the library has it.
#pragma once

#include <memory>

#include "yixshr/kstring.h"
#include "yixshr_export.h"

class yixDynamicLib;

// The security library's function table.
struct yixSecurityFunctions {
  // 1 on success.
  int (*initialise)(int version, const char* key);
  // Deciphers in (zero-terminated) into out (strlen(in)+1 bytes, its last
  // byte zero); returns the characters processed, strlen(in) on success.
  int (*decrypt)(const char* in, char* out);
};

class YIXSHR_EXPORT yixSecurityLibrary {
 public:
  yixSecurityLibrary(const char* promptCommand, const char* libraryPath);
  ~yixSecurityLibrary();
  yixSecurityLibrary(const yixSecurityLibrary&) = delete;
  yixSecurityLibrary& operator=(const yixSecurityLibrary&) = delete;

  // Set when the key could not be obtained or the library not initialised.
  bool failed() const { return error_; }
  // With no key in is copied; with a key but no library false and out
  // untouched; else the library's result. out holds strlen(in)+1 bytes.
  bool Decrypt(const char* in, char* out);
  bool TerminateDecryptDLL();

 private:
  bool GetUserKeyValue(const KString& promptCommand);
  bool InitialiseDecryptDLL(const KString& libraryPath);
  void wipeKey();

  KString key_;
  bool haveKey_ = false;
  std::unique_ptr<yixDynamicLib> library_;
  const yixSecurityFunctions* functions_ = nullptr;
  bool error_ = false;
};
