// Test support: a repository in an LDIF directory file, as the tests over
// stored definitions read it (PYLDIR names it): the root "dc=test" and the
// context "ctx" that names one namespace, in a folder of the process's own
// that goes at exit, or in a folder a fixture program is given.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vela_test {

inline constexpr const char* kContextDn = "cn=ctx,dc=Context,dc=Vela,dc=test";

// The entries of the context that names the namespace, below "dc=test".
inline std::string contextEntries(const std::string& nameSpace) {
  return "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
         "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
         "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
         "commonroot: dc=test\nnamespace: " +
         nameSpace + "\n\n";
}

// Writes the directory file at path: the root, the context and the further
// entries (LDIF); gives the URL of the context, the one PYLDIR takes.
inline std::string writeDirectoryFile(const std::string& path, const std::string& nameSpace,
                                      const std::string& moreEntries = "") {
  std::ofstream(path) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
                      << contextEntries(nameSpace) << moreEntries;
  return "file://" + path + "/" + kContextDn;
}

// Names the directory at the URL as the process's repository (before the
// first use of the shared connection).
inline void useDirectory(const std::string& url, const char* credentials = nullptr) {
  setenv("PYLDIR", url.c_str(), 1);
  setenv("PYLNODENAME", "none", 1);
  setenv("PYLCTIME", "0", 1);
  if (credentials)
    setenv("PYLAUTH", credentials, 1);
  else
    unsetenv("PYLAUTH");
}

// A fresh folder "/tmp/<prefix>-XXXXXX", removed with its content when
// this goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { std::filesystem::remove_all(path_); }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vela_test
