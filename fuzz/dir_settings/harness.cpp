// The directory settings text parser on arbitrary bytes: whatever it
// accepts, every text it hands out is a part of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pylldci/settings/pyl_dir_settings.h"

namespace {

void checkPart(const std::optional<std::string>& part, const std::string& input) {
  if (!part) return;
  if (input.find(*part) == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  pylldci::DirSettings settings;
  pylldci::DirConnectionType type = pylldci::parseDirSettings(input.c_str(), settings);
  if (type == pylldci::kConnectUnknown &&
      (settings.ldapUrl || settings.dnsName || settings.filePath)) {
    std::abort();
  }
  checkPart(settings.ldapUrl, input);
  checkPart(settings.dnsName, input);
  checkPart(settings.filePath, input);
  return 0;
}
