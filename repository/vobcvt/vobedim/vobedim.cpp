// vobedim: imports the definitions of a message-editor INI file.
#include <memory>

#include "qel_cmd_line.h"
#include "qel_importer.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBEDIM");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobQelImporterCmdLine cmdLine(kVobQelUsage);
  // Without -u and -D the check raises: a repository error, no totals.
  VobToolRun::step([&] { VobToolRun::parse(argc, argv, cmdLine); });

  std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(cmdLine.connData()));
  std::unique_ptr<VobQelImporter> importer;
  VobToolRun::step([&] { importer = std::make_unique<VobQelImporter>(std::move(dir), cmdLine); });
  VobToolRun::import(*importer, [&] { importer->go(); });
  return 0;
}
