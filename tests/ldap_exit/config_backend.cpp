// The two back ends of the test configuration.
#include "config_backend.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "slapd_test/slapd_server.h"

namespace ldap_exit_test {

namespace {

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A file that cannot be opened yields an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileBackEnd : public ConfigBackEnd {
 public:
  FileBackEnd() {
    // A writable array, because mkdtemp puts the final name over the X characters in place.
    char name[] = "/tmp/pylldapXXXXXX";
    if (!::mkdtemp(name)) throw std::runtime_error("no temporary folder");
    folder_ = name;
    root_ = "dc=lxfile,dc=test";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test reads it.
    std::ofstream(file()) << configFor(root_);
  }
  ~FileBackEnd() override { std::filesystem::remove_all(folder_); }
  std::string settings() const override { return "file://" + file() + "/cn=ctx," + root_; }
  std::string file() const override { return folder_ + "/config.ldif"; }

 private:
  std::string folder_;
};

class SlapdBackEnd : public ConfigBackEnd {
 public:
  SlapdBackEnd() : server_(slapd_test::SlapdServer::shared()) {
    // Back ends share one server, so the process id and this count keep their subtrees apart: the
    // second one in process 4711 gets "dc=lx4711n2" below the base.
    static int count = 0;
    root_ =
        "dc=lx" + std::to_string(::getpid()) + "n" + std::to_string(++count) + "," + server_.baseDn;
    if (slapd_test::ldapModify(server_, configFor(root_), true) != 0)
      throw std::runtime_error("the configuration did not load into slapd");
  }
  std::string settings() const override { return server_.url + "/cn=ctx," + root_; }
  std::string user() const override { return server_.rootDn; }
  std::string password() const override { return server_.rootPassword; }

 private:
  const slapd_test::SlapdSettings& server_;
};

}  // namespace

std::string configFor(const std::string& root) {
  // Takes the value of the first component, which must start with "dc=": "dc=lxfile,dc=test" gives
  // "lxfile". The entry's dc attribute has to match its name.
  const std::string rdn = root.substr(3, root.find(',') - 3);
  std::string text = readFile(std::string(VELA_TEST_DATA_DIR) + "/data/config.ldif");
  text = replaceAll(text, "dc: RDN", "dc: " + rdn);
  return replaceAll(text, "ROOT", root);
}

std::unique_ptr<ConfigBackEnd> ConfigBackEnd::make(BackEndKind kind) {
  if (kind == BackEndKind::File) return std::make_unique<FileBackEnd>();
  return std::make_unique<SlapdBackEnd>();
}

const char* kindName(BackEndKind kind) { return kind == BackEndKind::File ? "File" : "Slapd"; }

}  // namespace ldap_exit_test
