// A repository tool made of the framework's pieces, for the tests that
// check switches, usage texts and exit codes from outside the process.
// The first argument names the tool's shape; the rest is its command line.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/filters.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr const char* kUsage = "usage: harness [-f file] [-n number] [-v] [-?]";
constexpr const char* kHint = "try -? for help";

// -f, -n (number, once only), -v and -? with the full usage only.
class SwitchTool : public VobCmdInterpreter {
 public:
  explicit SwitchTool(const char* shortText) : m_help(kUsage, shortText) {}
  bool interpret(VobCmdLine& line) override {
    if (line.eof() && m_forceHelp) m_help.forceHelp(1);
    while (!line.eof()) {
      if (m_number.read(line, m_value) || m_verbose.readBool(line, m_isVerbose) ||
          m_help.interpret(line) || m_file.interpret(line))
        continue;
      line.reportUnknownOption();
    }
    m_file.check();
    return true;
  }
  void print() const {
    std::cout << "file=" << m_file.getFileName() << " number=" << m_value
              << " verbose=" << m_isVerbose << std::endl;
  }
  bool m_forceHelp = false;

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdFileInterpreter m_file;
  VobCmdArg m_number{"n", true, true};
  VobCmdArg m_verbose{"v", false, false};
  int32_t m_value = 0;
  bool m_isVerbose = false;
};

// Required non-switch arguments beside the namespace switch.
class FileListTool : public VobCmdInterpreter {
 public:
  FileListTool() : VobCmdInterpreter(RequiredArgList), m_help(kUsage, "") {}
  bool interpret(VobCmdLine& line) override {
    while (!line.eof()) {
      if (m_help.interpret(line) || m_ns.interpret(line) || VobCmdInterpreter::interpret(line))
        continue;
      line.reportUnknownOption();
    }
    VobCmdInterpreter::check();
    return true;
  }
  void print() const {
    std::cout << "ns=" << m_ns.get().print();
    for (const std::string& arg : argList()) std::cout << " arg=" << arg;
    std::cout << std::endl;
  }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdNameSpaceInterpreter m_ns;
};

class SelectTool : public VobCmdInterpreter {
 public:
  SelectTool() : m_help(kUsage, "") {}
  bool interpret(VobCmdLine& line) override {
    while (!line.eof()) {
      if (m_help.interpret(line) || m_conn.interpret(line) || m_filter.interpret(line)) continue;
      line.reportUnknownOption();
    }
    m_conn.check();
    m_filter.check();
    return true;
  }
  void print() const {
    std::cout << m_conn.getConnData();
    for (const VobFilter& filter : m_filter.getFilterList()) {
      std::cout << "filter path=";
      for (const std::u16string& rdn : filter.namespaceFilter.getNamespaceRdns())
        std::cout << "[" << vobToLdapString(rdn) << "]";
      const VobMask* mask = filter.namespaceFilter.getMask();
      std::cout << " mask=" << (mask ? mask->masks().front() : "")
                << " all=" << filter.dataFilter.doesMatchAll()
                << " sub=" << filter.dataFilter.withSubNamespaces() << std::endl;
    }
  }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdFilterInterpreter m_filter;
};

template <typename Tool>
int run(Tool& tool, int argc, const char* const* argv) {
  VobCmdLine line(argc, argv);
  tool.interpret(line);
  tool.print();
  return 0;
}

// The connection switches over main's own vector; prints what the process
// list shows of it afterwards and whether the password read is the one in
// HARNESS_EXPECTED_PASSWORD (the password itself is never printed).
int connection(int argc, char** argv) {
  VobCmdLine line(argc, argv);
  VobCmdConnectionInterpreter conn;
  while (!line.eof())
    if (!conn.interpret(line)) line.reportUnknownOption();
  conn.check();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string shown(std::istreambuf_iterator<char>(in), {});
  for (char& c : shown)
    if (c == '\0') c = ' ';
  std::cout << "cmdline=" << shown << std::endl;
  const char* expected = std::getenv("HARNESS_EXPECTED_PASSWORD");
  std::cout << "password "
            << (expected && conn.getConnData().password == expected ? "matches" : "differs")
            << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* shape = argv[1];
  // The shape takes the program name's place: the tool's line starts after it.
  if (std::strcmp(shape, "switches") == 0 || std::strcmp(shape, "hinted") == 0) {
    SwitchTool tool(std::strcmp(shape, "hinted") == 0 ? kHint : "");
    tool.m_forceHelp = std::strcmp(shape, "hinted") == 0;
    return run(tool, argc - 1, argv + 1);
  }
  if (std::strcmp(shape, "files") == 0) {
    FileListTool tool;
    return run(tool, argc - 1, argv + 1);
  }
  if (std::strcmp(shape, "select") == 0) {
    SelectTool tool;
    return run(tool, argc - 1, argv + 1);
  }
  if (std::strcmp(shape, "connection") == 0) return connection(argc - 1, argv + 1);
  if (std::strcmp(shape, "kind9") == 0) {
    VobCmdError::error("ignored", 9);
    std::cout << "went on" << std::endl;
    return 0;
  }
  return 2;
}
