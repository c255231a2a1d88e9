// vobexp: exports a selection of the repository into one XML file.
#include <iostream>
#include <memory>

#include "exporter.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/filters.h"
#include "vobtool/result_list.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

constexpr const char* kUsage =
    "Usage: vobexp [connection] [filter] [options]\n"
    "\n"
    "connection: [-ldif file] [-h host] [-p port] [-ctx record] [-D user] [-w pwd]\n"
    "\n"
    "\t-ldif file   - ldif file. Cannot be used together with -h -p options\n"
    "\t-h host      - host, the ldap server is running on\n"
    "\t-p port      - port, the ldap server is listening on\n"
    "\t-ctx record  - context record\n"
    "\n"
    "\t-D user      - LDAP User ID  for authentication\n"
    "\t-w pwd       - LDAP Password for authentication\n"
    "\n"
    "filter: <[-ns objname] <[{-mf|-mm|-oi|-xe|-fl|-all} objname]> [-s0]>\n"
    "\n"
    "\t-ns          - namespace object\n"
    "\t-mm          - message map object\n"
    "\t-mf          - message format object\n"
    "\t-oi          - object interface object\n"
    "\t-xe          - xml entity object\n"
    "\t-fl          - function library object\n"
    "\t-all         - all supported objects\n"
    "\t-s0          - does not process the subnamespaces\n"
    "\tobjname      - specifies the object name to process.\n"
    "\n"
    "options: [-f file] [-nocompat] [-v|-q] [-?] \n"
    "\n"
    "\t-f file      - writes entries to `file'\n"
    "\t-nocompat    - turns off MDR compatibility mode\n"
    "\t-v           - verbose mode on (default)\n"
    "\t-q           - verbose mode off\n"
    "\t-?           - prints this usage message\n";

// "-?" is listed but not read: it is an unknown option.
class VobExportCmdLineParser : public VobCmdInterpreter {
 public:
  VobExportCmdLineParser() : m_help(kUsage, "") {}

  bool interpret(VobCmdLine& line) override {
    while (!line.eof()) {
      if (m_verbose.read(line)) {
        m_isVerbose = true;
      } else if (m_quiet.read(line)) {
        m_isVerbose = false;
      } else if (!m_noCompat.readBool(line, m_isNoCompat) && !m_conn.interpret(line) &&
                 !m_file.interpret(line) && !m_filter.interpret(line)) {
        line.reportUnknownOption();
      }
    }
    m_conn.check();
    m_filter.check();
    return true;
  }

  const VobConnData& connData() const { return m_conn.getConnData(); }
  const VobFilterList& filters() const { return m_filter.getFilterList(); }
  const std::string& fileName() const { return m_file.getFileName(); }
  bool verbose() const { return m_isVerbose; }
  bool noCompat() const { return m_isNoCompat; }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdFilterInterpreter m_filter;
  VobCmdFileInterpreter m_file;
  VobCmdArg m_verbose{"v", false, true};
  VobCmdArg m_quiet{"q", false, true};
  VobCmdArg m_noCompat{"nocompat", false, true};
  bool m_isVerbose = true;
  bool m_isNoCompat = false;
};

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  std::cout << std::endl;
  VobCmdLine line(argc, argv);
  VobExportCmdLineParser parser;
  parser.interpret(line);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Parsing the command line done." << std::flush;

  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  VobResultBuilder builder(dir.get(), parser.filters());
  VobToolRun::step([&] {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Building the list of entries to process..." << std::flush;
    builder.build();
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Building done" << std::flush;
  });

  VobExporter exporter(*dir, builder.getResult(), parser.fileName());
  exporter.setVerbose(parser.verbose());
  exporter.setNoCompat(parser.noCompat());
  VobToolRun::step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Exporting..." << std::flush;
        exporter.run();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Exporting done" << std::flush;
        exporter.printTotal(std::cout, false);
      },
      [&] { exporter.printTotal(std::cout, true); });
  return 0;
}
