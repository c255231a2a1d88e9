// comregsvr [-u] NAME: registers (or with -u unregisters) the COM server
// libNAME.so, found by its bare name as the layer loads servers.
#include <cstdio>
#include <cstring>
#include <string>

#include "com/client.h"

namespace {

constexpr const char* kUsage = "usage: comregsvr [-u] NAME\n";

bool isHelp(const char* arg) {
  return !std::strcmp(arg, "-?") || !std::strcmp(arg, "-h") || !std::strcmp(arg, "--help");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && isHelp(argv[1])) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bool unregister = false;
  int at = 1;
  if (at < argc && std::strcmp(argv[at], "-u") == 0) {
    unregister = true;
    ++at;
  }
  // A server's name never begins with '-': such a word is an option.
  if (at < argc && argv[at][0] == '-') {
    std::fprintf(stderr, "comregsvr: unknown option '%s'\n%s", argv[at], kUsage);
    return 2;
  }
  if (at + 1 != argc) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* name = argv[at];
  std::string error;
  const HRESULT hr = com::registerServerByName(name, unregister, &error);
  if (FAILED(hr)) {
    std::fprintf(stderr, "comregsvr: %s of %s failed (0x%08X)%s%s\n",
                 unregister ? "DllUnregisterServer" : "DllRegisterServer", name,
                 static_cast<unsigned>(hr), error.empty() ? "" : ": ", error.c_str());
    return 1;
  }
  std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", name);
  return 0;
}
