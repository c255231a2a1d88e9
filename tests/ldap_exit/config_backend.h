// The test configuration in a back end of its own: an LDIF file in a new
// folder, or a new subtree of the shared slapd. PYLDIR names it.
#pragma once

#include <memory>
#include <string>

namespace ldap_exit_test {

enum class BackEndKind { File, Slapd };

class ConfigBackEnd {
 public:
  virtual ~ConfigBackEnd() = default;
  // The PYLDIR settings that reach the configuration.
  virtual std::string settings() const = 0;
  // The directory user and password the connection binds as, empty for none.
  virtual std::string user() const { return {}; }
  virtual std::string password() const { return {}; }
  // The LDIF file of a file back end, empty for a server.
  virtual std::string file() const { return {}; }
  // The configuration's root entry.
  const std::string& root() const { return root_; }

  static std::unique_ptr<ConfigBackEnd> make(BackEndKind kind);

 protected:
  std::string root_;
};

// The configuration text with the root put in.
std::string configFor(const std::string& root);

const char* kindName(BackEndKind kind);

}  // namespace ldap_exit_test
