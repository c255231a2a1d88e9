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
#include "vobtool/usage_text.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

const std::string kUsage = std::string("Usage: vobexp [connection] [filter] [options]\n\n") +
                           kVobUsageConnection + kVobUsageFilter +
                           "options: [-f file] [-nocompat] [-v|-q] [-?] \n"
                           "\n"
                           "\t-f file      - writes entries to `file'\n"
                           "\t-nocompat    - turns off MDR compatibility mode\n"
                           "\t-v           - verbose mode on (default)\n"
                           "\t-q           - verbose mode off\n"
                           "\t-?           - prints this usage message\n";

// "-?", "--help" or "-h" alone print the usage (exit 0).
class VobExportCmdLineParser : public VobCmdInterpreter {
 public:
  VobExportCmdLineParser() : m_help(kUsage, "") {}

  // Without arguments the loop is skipped and the connection and filter checks alone judge the
  // defaults.
  bool interpret(VobCmdLine& line) override {
    line.answerHelp();
    while (!line.eof()) {
      if (m_verbose.read(line)) {
        m_isVerbose = true;
      } else if (m_quiet.read(line)) {
        // Shares its flag with -v, so the later of the two counts: "-q -v" ends verbose.
        m_isVerbose = false;
      } else if (!m_noCompat.readBool(line, m_isNoCompat) && !m_conn.interpret(line) &&
                 !m_file.interpret(line) && !m_filter.interpret(line)) {
        // Reached only when -v, -q and the four readers of the condition above all refused the
        // argument. The && chain stops at the first reader that takes it, so no argument is read
        // twice.
        line.reportUnknownOption();
      }
    }
    // Run after the last argument, since only then is it known which connection and filter
    // switches were given together.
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
  // Inverted on its way to the writer: false here makes the exporter pass true as the writer's
  // second argument, and -nocompat makes it false.
  bool m_isNoCompat = false;
};

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobExportCmdLineParser parser;
  VobToolRun::parse(argc, argv, parser);

  // Must outlive the builder and the exporter, which use the directory without owning it; the
  // order of declaration ensures that.
  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  VobResultBuilder builder(dir.get(), parser.filters());
  // The list gets a step of its own, without a totals callback, because the exporter that prints
  // totals is made from the finished list.
  VobToolRun::step([&] {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Building the list of entries to process..." << std::flush;
    builder.build();
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Building done" << std::flush;
  });

  // The exporter keeps references to the directory and the list, so both have to live until the
  // totals callbacks below have run.
  VobExporter exporter(*dir, builder.getResult(), parser.fileName());
  exporter.setVerbose(parser.verbose());
  // Both setters come before run(), which copies the flags into the writer as it creates it; a
  // later change would not reach that writer.
  exporter.setNoCompat(parser.noCompat());
  VobToolRun::step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Exporting..." << std::flush;
        exporter.run();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Exporting done" << std::flush;
        // Printed inside the step, after run() has returned, so a document that could not be
        // written does not get the success line.
        exporter.printTotal(std::cout, false);
      },
      [&] { exporter.printTotal(std::cout, true); });
  return 0;
}
