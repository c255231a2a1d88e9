// The connector configuration of connectors.ldif, in the LDIF file store
// or in the test slapd, as the default directory of the process (PYLDIR).
#pragma once

#include <memory>
#include <string>

namespace slapd_test {
struct SlapdSettings;
}

namespace yix_test {

enum class Backend { File, Slapd };

struct ConfigurationSettings {
  // The key prompt command line of the security settings.
  std::string keyPrompt;
  std::string library = "yixsecaes";
  // The key @ENC:text@ values are enciphered with; empty leaves them plain.
  std::string cipherKey;
  // Makes the dictionary layout's enciphered password fail authentication.
  bool tamperPassword = false;
  // The cn of the location layout's sales connector.
  std::string salesCn = "Sales";
  // The LDIF text to load, by path; empty is connectors.ldif.
  std::string ldifFile;
  // The slapd to hold it; none is the fixture's shared server.
  const slapd_test::SlapdSettings* server = nullptr;
};

// The folder of the prompt scripts.
std::string promptFolder();

// A prompt that writes key on its standard error (the key is kept in a
// file of its own, never on a command line).
class KeyFile {
 public:
  explicit KeyFile(const std::string& key);
  ~KeyFile();
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;
  std::string prompt() const;

 private:
  std::string folder_;
};

class ConnectorDirectory {
 public:
  virtual ~ConnectorDirectory() = default;
  // The directory settings text the process now uses (PYLDIR).
  virtual const std::string& settings() const = 0;
};

// Puts the configuration into the back end and makes it the process's
// default directory; throws std::runtime_error when that fails.
std::unique_ptr<ConnectorDirectory> makeConnectorDirectory(Backend backend,
                                                           const ConfigurationSettings& settings);

// The configuration without security (a prompt that writes nothing).
std::unique_ptr<ConnectorDirectory> makePlainConnectorDirectory(Backend backend);

const char* backendName(Backend backend);

}  // namespace yix_test
