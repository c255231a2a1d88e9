// vobdel: removes the repository entries that the filters select.
#include <iostream>
#include <memory>

#include "deleter.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/filters.h"
#include "vobtool/result_list.h"
#include "vobtool/tool_run.h"
#include "vobtool/usage_text.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

const std::string kUsage = std::string("Usage: vobdel [connection] [filter] [options] \n\n") +
                           kVobUsageConnection + kVobUsageFilter +
                           "options: [-v|-q] [-?]\n"
                           "\n"
                           "\t-v           - verbose mode on (default)\n"
                           "\t-q           - verbose mode off\n"
                           "\t-?           - prints this usage message\n";

// No arguments print the usage text (exit 1); "-?", "--help" or "-h" alone
// print it with exit 0.
class VobDeleteCmdLineParser : public VobCmdInterpreter {
 public:
  VobDeleteCmdLineParser() : m_help(kUsage, "") {}

  // Switches may come in any order, so each argument is offered to the readers in turn, and only
  // one that -v, -q, the connection and the filter all refuse is reported as unknown.
  bool interpret(VobCmdLine& line) override {
    line.answerHelp();
    if (line.eof()) m_help.forceHelp(1);
    while (!line.eof()) {
      if (m_verbose.read(line)) {
        // -v and -q are separate arguments that write one flag, so the later one wins: "-v -q"
        // ends quiet.
        m_isVerbose = true;
      } else if (m_quiet.read(line)) {
        m_isVerbose = false;
      } else if (!m_conn.interpret(line) && !m_filter.interpret(line)) {
        line.reportUnknownOption();
      }
    }
    // The checks wait until the loop has ended, because a connection or filter may be spread over
    // several arguments with other switches between them.
    m_conn.check();
    m_filter.check();
    return true;
  }

  const VobConnData& connData() const { return m_conn.getConnData(); }
  const VobFilterList& filters() const { return m_filter.getFilterList(); }
  bool verbose() const { return m_isVerbose; }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdFilterInterpreter m_filter;
  VobCmdArg m_verbose{"v", false, true};
  VobCmdArg m_quiet{"q", false, true};
  bool m_isVerbose = true;
};

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobDeleteCmdLineParser parser;
  VobToolRun::parse(argc, argv, parser);

  // Owned here and declared before the builder and the deleter, which both work on this directory,
  // so it is destroyed after them.
  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  VobResultBuilder builder(dir.get(), parser.filters());
  // This step passes no totals callback: no deleter exists yet whose totals could be printed.
  VobToolRun::step([&] { builder.build(); });

  // The list is complete before the first removal.
  VobDeleter deleter(builder.getResult(), *dir);
  deleter.setVerbose(parser.verbose());
  VobToolRun::step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Deleting..." << std::flush;
        deleter.deleteAll();
        // A file store is written here: its failure is the delete's.
        dir->disconnect();
        // Reached only when both the removals and the disconnect returned without raising, so
        // "successfully" is not printed over a store that failed to be written.
        deleter.printTotal(std::cout, false);
      },
      [&] { deleter.printTotal(std::cout, true); });
  return 0;
}
