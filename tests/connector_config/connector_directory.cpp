/*
 * Builds the connector configuration from an LDIF template and makes it the process's default
 * directory, either as a file in a new temporary folder or as entries added to a slapd. Both back
 * ends start from the same expanded text, in which placeholders are replaced and marked values
 * enciphered when a key is given. PYLDIR is set as the last step of each constructor, so an
 * exception thrown before it leaves the earlier setting in place. The file store goes with its
 * object, while slapd entries stay on the server and PYLDIR keeps its last value.
 */
#include "connector_directory.h"

#include <ldap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_free_form.h"
#include "slapd_test/slapd_server.h"
#include "value_cipher.h"

namespace yix_test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // expanded again. `from` must not be empty, as it would match without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string tampered(std::string text) {
  // A character inside the ciphertext, away from the nonce and the padding.
  const size_t at = text.size() / 2;
  // An 'A' becomes 'B' and anything else becomes 'A', so the result differs from the input in
  // exactly one character and keeps its length.
  text[at] = text[at] == 'A' ? 'B' : 'A';
  return text;
}

// The LDIF text below root, comments left out, values enciphered.
std::string instantiate(const std::string& root, const ConfigurationSettings& settings) {
  std::string text;
  std::istringstream lines(readFile(settings.ldifFile.empty()
                                        ? std::string(VELA_TEST_DATA_DIR) + "/connectors.ldif"
                                        : settings.ldifFile));
  // Only a '#' in the first column marks a comment. Blank lines are kept here, apart from those at
  // the very top, which are cut next.
  for (std::string line; std::getline(lines, line);)
    if (line.empty() || line[0] != '#') text += line + "\n";
  while (text.front() == '\n') text.erase(0, 1);
  replaceAll(text, "@ROOT@", root);
  // The bare value of the root's first component: "dc=yixfile,dc=test" has its comma at 10, so
  // substr(3, 7) gives "yixfile". The root must start with a three-character prefix such as "dc=".
  replaceAll(text, "@RDN@", root.substr(3, root.find(',') - 3));
  replaceAll(text, "@KEYPROMPT@", settings.keyPrompt);
  replaceAll(text, "@LIBRARY@", settings.library);
  replaceAll(text, "@SALES@", settings.salesCn);
  const yixsec::Key key = yixsec::deriveKey(settings.cipherKey);
  // Each marker runs from "@ENC:" to the next '@', so the plain text cannot hold an '@' itself.
  // For "@ENC:abc@" at 0, end is 8, plain is the 3 characters from 5, and all 9 characters are
  // replaced.
  for (size_t at = text.find("@ENC:"); at != std::string::npos; at = text.find("@ENC:", at)) {
    const size_t end = text.find('@', at + 5);
    const std::string plain = text.substr(at + 5, end - at - 5);
    std::string value = plain;
    if (!settings.cipherKey.empty()) {
      value = *yixsec::encipher(key, plain);
      // Only the value with this plain text is damaged; the others still decipher. Without a
      // cipher key the flag has no effect.
      if (settings.tamperPassword && plain == "dictionary password") value = tampered(value);
    }
    text.replace(at, end + 1 - at, value);
    // Steps over the new value, so its characters are not searched for markers.
    at += value.size();
  }
  return text;
}

// One entry to add. Attributes keep the order of their first appearance, and the values of a
// repeated name are gathered under it.
struct Record {
  std::string dn;
  std::vector<std::pair<std::string, std::vector<std::string>>> attributes;
};

// Reads just the plain "name: value" form: continuation lines are not joined and base64 values are
// not decoded. A "dn" line starts a new record; blank lines are merely skipped.
std::vector<Record> records(const std::string& ldif) {
  std::vector<Record> result;
  std::istringstream lines(ldif);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // The first ": " splits the line, so a value may contain another one. "cn: Sales" has it at 2,
    // which gives "cn" and, from 4, "Sales".
    const size_t colon = line.find(": ");
    const std::string name = line.substr(0, colon);
    const std::string value = line.substr(colon + 2);
    if (name == "dn") {
      result.push_back(Record{value, {}});
      continue;
    }
    // Attributes belong to the latest "dn" line, so one must come before them.
    auto& attributes = result.back().attributes;
    auto found = std::find_if(attributes.begin(), attributes.end(),
                              [&](const auto& a) { return a.first == name; });
    if (found == attributes.end())
      attributes.emplace_back(name, std::vector<std::string>{value});
    else
      found->second.push_back(value);
  }
  return result;
}

struct DirDeleter {
  void operator()(pylDirInterface* dir) const { pylDirInterface::deleteInterface(dir); }
};

// The root name can be fixed because each object writes to a folder of its own, which its
// destructor removes.
class FileDirectory : public ConnectorDirectory {
 public:
  explicit FileDirectory(const ConfigurationSettings& settings) {
    char folder[] = "/tmp/yixcfgXXXXXX";
    if (!::mkdtemp(folder)) throw std::runtime_error("mkdtemp");
    folder_ = folder;
    const std::string root = "dc=yixfile,dc=test";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before PYLDIR names it.
    std::ofstream(folder_ + "/connectors.ldif") << instantiate(root, settings);
    settings_ = "file://" + folder_ + "/connectors.ldif/cn=ctx," + root;
    ::setenv("PYLDIR", settings_.c_str(), 1);
  }
  ~FileDirectory() override { std::filesystem::remove_all(folder_); }
  const std::string& settings() const override { return settings_; }

 private:
  std::string folder_;
  std::string settings_;
};

// Each entry added through the directory layer, which names the `entry`
// attribute "dictionaryentry" on the server.
class SlapdDirectory : public ConnectorDirectory {
 public:
  explicit SlapdDirectory(const ConfigurationSettings& settings) {
    const slapd_test::SlapdSettings& server =
        settings.server ? *settings.server : slapd_test::SlapdServer::shared();
    // The shared server outlives test processes and keeps their entries: the
    // start time keeps a later process with the same id from meeting them.
    static const std::string run =
        std::to_string(::getpid()) + "t" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    static int count = 0;
    // The counter separates the directories made within one process, as `run` separates processes:
    // the second one gets "dc=yix<run>x2" above the server's base.
    const std::string root = "dc=yix" + run + "x" + std::to_string(++count) + "," + server.baseDn;
    const std::vector<Record> entries = records(instantiate(root, settings));
    // The root and the context entry first, straight through the LDAP
    // client: the directory layer needs them to open.
    addDirectly(server, entries[0]);
    addDirectly(server, entries[1]);
    settings_ = server.url + "/cn=ctx," + root;
    std::unique_ptr<pylDirInterface, DirDeleter> dir(
        pylDirInterface::makeInterface(nullptr, nullptr, settings_.c_str()));
    if (!dir || !dir->bindAs(nullptr, server.rootDn.c_str(), server.rootPassword.c_str()))
      throw std::runtime_error("cannot open " + settings_);
    // The entries go in file order, and a server takes an entry only under an existing parent, so
    // the LDIF must list parents before their children.
    for (size_t i = 2; i < entries.size(); ++i) add(*dir, entries[i]);
    ::setenv("PYLDIR", settings_.c_str(), 1);
  }
  const std::string& settings() const override { return settings_; }

 private:
  static void addDirectly(const slapd_test::SlapdSettings& server, const Record& record) {
    LDAP* ld = nullptr;
    if (ldap_initialize(&ld, server.url.c_str()) != LDAP_SUCCESS)
      throw std::runtime_error("cannot reach " + server.url);
    // Owns the handle from here on, so the connection is also closed when a later step throws.
    std::unique_ptr<LDAP, void (*)(LDAP*)> session(
        ld, [](LDAP* l) { ldap_unbind_ext_s(l, nullptr, nullptr); });
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    berval password{static_cast<ber_len_t>(server.rootPassword.size()),
                    const_cast<char*>(server.rootPassword.data())};
    if (ldap_sasl_bind_s(ld, server.rootDn.c_str(), LDAP_SASL_SIMPLE, &password, nullptr, nullptr,
                         nullptr) != LDAP_SUCCESS)
      throw std::runtime_error("cannot bind to " + server.url);
    std::vector<std::vector<char*>> values;
    values.reserve(record.attributes.size());
    // Sized in full beforehand, because modPointers keeps addresses of its elements and growth
    // would move them.
    std::vector<LDAPMod> mods(record.attributes.size());
    std::vector<LDAPMod*> modPointers;
    for (size_t i = 0; i < record.attributes.size(); ++i) {
      auto& texts = values.emplace_back();
      for (const std::string& v : record.attributes[i].second)
        texts.push_back(const_cast<char*>(v.c_str()));
      // The client library finds the end of a value list, and of the modification list below, by a
      // null pointer.
      texts.push_back(nullptr);
      mods[i].mod_op = LDAP_MOD_ADD;
      mods[i].mod_type = const_cast<char*>(record.attributes[i].first.c_str());
      mods[i].mod_values = texts.data();
      modPointers.push_back(&mods[i]);
    }
    modPointers.push_back(nullptr);
    const int rc = ldap_add_ext_s(ld, record.dn.c_str(), modPointers.data(), nullptr, nullptr);
    if (rc != LDAP_SUCCESS)
      throw std::runtime_error("cannot add " + record.dn + ": " + ldap_err2string(rc));
  }

  static void add(pylDirInterface& dir, const Record& record) {
    std::string objectClass;
    // The name is compared as written, so the LDIF must spell it in lower case. The entry takes
    // its class through the constructor, first value only, and the loop below leaves the attribute
    // out.
    for (const auto& [name, values] : record.attributes)
      if (name == "objectclass") objectClass = values.front();
    pylFreeForm entry(record.dn.c_str(), objectClass.c_str(), false);
    for (const auto& [name, values] : record.attributes) {
      if (name == "objectclass") continue;
      std::vector<const char*> texts;
      for (const std::string& value : values) texts.push_back(value.c_str());
      texts.push_back(nullptr);
      entry.addAttr(name.c_str(), texts.data());
    }
    if (dir.add(nullptr, entry) != 1) throw std::runtime_error("cannot add " + record.dn);
  }

  std::string settings_;
};

}  // namespace

std::string promptFolder() { return std::string(VELA_TEST_DATA_DIR) + "/prompts"; }

KeyFile::KeyFile(const std::string& key) {
  char folder[] = "/tmp/yixkeyXXXXXX";
  if (!::mkdtemp(folder)) throw std::runtime_error("mkdtemp");
  folder_ = folder;
  std::ofstream(folder_ + "/key") << key;
  ::chmod((folder_ + "/key").c_str(), 0600);
}

KeyFile::~KeyFile() { std::filesystem::remove_all(folder_); }

// The command names the file, so it works only while this KeyFile exists.
std::string KeyFile::prompt() const { return promptFolder() + "/write_key.sh " + folder_ + "/key"; }

// The file back end does not look at settings.server.
std::unique_ptr<ConnectorDirectory> makeConnectorDirectory(Backend backend,
                                                           const ConfigurationSettings& settings) {
  if (backend == Backend::File) return std::make_unique<FileDirectory>(settings);
  return std::make_unique<SlapdDirectory>(settings);
}

std::unique_ptr<ConnectorDirectory> makePlainConnectorDirectory(Backend backend) {
  ConfigurationSettings settings;
  // The cipher key stays empty as well, so @ENC:text@ values are stored as plain text.
  settings.keyPrompt = promptFolder() + "/write_nothing.sh";
  return makeConnectorDirectory(backend, settings);
}

const char* backendName(Backend backend) { return backend == Backend::File ? "File" : "Slapd"; }

}  // namespace yix_test
