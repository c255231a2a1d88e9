// What the tests of the repository tools share: the repository's base
// entries (the root below dc=test and its context record), an LDIF store
// holding only them, the path of a built tool and a file's bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace harness {

inline constexpr const char* kContext = "cn=ctx,dc=Context,dc=Vela,dc=test";
inline constexpr const char* kBase =
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: ns1\nversion: 320\n";

inline void writeEmptyStore(const std::string& path) {
  std::ofstream(path) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n" << kBase << "\n";
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

#ifdef VOB_TOOLS_BIN
inline std::string toolPath(const char* name) {
  std::string path = VOB_TOOLS_BIN "/";
  path += name;
  return path;
}
#endif

}  // namespace harness
