// What the repository tests share: one private copy of the repository
// LDIF file per process (the LDIF store is process-wide, and writes go
// back to the file), its directory URLs, and environment settings undone
// at the end of a test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace repository_test {

// The private copy, made on first use and removed at process exit.
inline const std::string& ldifPath() {
  static const std::string path = [] {
    char folder[] = "/tmp/vobcore-repo-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string copy = std::string(folder) + "/repository.ldif";
    std::filesystem::copy_file(
        std::string(VELA_TEST_DATA_DIR) + "/tests/repository/repository.ldif", copy);
    static const struct Remover {
      std::string dir;
      ~Remover() { std::filesystem::remove_all(dir); }
    } remover{folder};
    return copy;
  }();
  return path;
}

// The LDIF directory, with the context record named when given.
inline std::string ldifUrl(const std::string& context = "cn=ctx1") {
  std::string url = "file://" + ldifPath();
  if (!context.empty()) url += "/" + context + ",dc=Context,dc=Vela,dc=example,dc=com";
  return url;
}

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

}  // namespace repository_test
