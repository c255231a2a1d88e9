// vobimp: loads a repository export file into the repository.
#include <iostream>
#include <memory>

#include "vobcore/stanza/stanza_dir.h"
#include "vobcore/version.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/export_file.h"
#include "vobtool/tool_run.h"
#include "vobtool/usage_text.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

const std::string kUsage = std::string("Usage: vobimp [connection] [options]\n\n") +
                           kVobUsageConnection +
                           "options: [-f file] [-nocompat|-compat xxx][-o] [-v|-q] [-?]\n"
                           "\n"
                           "\t-f file      - imports entries from the `file'\n"
                           "\t-compat xxx  - forces MDR compatibility mode\n"
                           "\t-nocompat    - turns off MDR compatibility mode\n"
                           "\t-o           - overwrites the existing entries\n"
                           "\t-v           - verbose mode on (default)\n"
                           "\t-q           - verbose mode off\n"
                           "\t-?           - prints this usage message\n";

// "-?", "--help" or "-h" alone print the usage (exit 0). Once "-nocompat"
// was read, "-compat" is one too.
class VobMDRImportCmdLineParser : public VobCmdInterpreter {
 public:
  VobMDRImportCmdLineParser() : m_help(kUsage, "") {}

  // Each turn of the loop offers one argument to the readers in order. The connection and file
  // readers come last and see only what the import's own switches left.
  bool interpret(VobCmdLine& line) override {
    // Filled only by -compat, whose text is turned into a version as soon as it is read.
    std::string version;
    line.answerHelp();
    while (!line.eof()) {
      // readBool() sets the flag itself, so nothing is left to do for this argument.
      if (m_overwrite.readBool(line, m_isOverwrite)) continue;
      if (m_verbose.read(line)) {
        m_isVerbose = true;
      } else if (m_quiet.read(line)) {
        m_isVerbose = false;
      } else if (m_noCompat.read(line)) {
        // -nocompat counts as a given version too: it forces the default-constructed one. After
        // "-compat x -nocompat" the earlier version is replaced by that default.
        m_compatGiven = true;
        m_version = VobVersion();
      } else if (!m_noCompat.hit() && m_compat.read(line, version)) {
        m_compatGiven = true;
        m_version = VobVersion(version);
      } else if (!m_conn.interpret(line) && !m_file.interpret(line)) {
        line.reportUnknownOption();
      }
    }
    m_conn.check();
    return true;
  }

  const VobConnData& connData() const { return m_conn.getConnData(); }
  const std::string& fileName() const { return m_file.getFileName(); }
  bool overwrite() const { return m_isOverwrite; }
  bool verbose() const { return m_isVerbose; }
  bool compatGiven() const { return m_compatGiven; }
  const VobVersion& version() const { return m_version; }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdFileInterpreter m_file;
  VobCmdArg m_overwrite{"o", false, true};
  VobCmdArg m_verbose{"v", false, true};
  VobCmdArg m_quiet{"q", false, true};
  VobCmdArg m_compat{"compat", true, true};
  VobCmdArg m_noCompat{"nocompat", false, true};
  bool m_isOverwrite = false;
  bool m_isVerbose = true;
  // Tells "no switch given" from -nocompat, since both leave m_version default-constructed.
  // Without this flag main could not know whether to force a version.
  bool m_compatGiven = false;
  VobVersion m_version;
};

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobMDRImportCmdLineParser parser;
  VobToolRun::parse(argc, argv, parser);

  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  // Works on the directory owned above, so it is declared after it and destroyed before it.
  VobImportFile importer(dir.get());
  importer.setOvrMode(parser.overwrite());
  importer.setVerboseMode(parser.verbose());
  // Called only when a switch was given; otherwise the importer is left without a forced version.
  // It has to come before read(), which prepares the entries.
  if (parser.compatGiven()) importer.forceVersion(parser.version());
  VobToolRun::step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing..." << std::flush;
        // The whole file is prepared before the first entry is written.
        importer.read(parser.fileName());
        // Not reached when read() raises, so a file that fails in preparation writes no entry.
        importer.store();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing done" << std::flush;
        // Shares the step with read() and store(), so the success totals appear only after both
        // have returned.
        importer.printTotal(std::cout, false);
      },
      [&] { importer.printTotal(std::cout, true); });
  return 0;
}
