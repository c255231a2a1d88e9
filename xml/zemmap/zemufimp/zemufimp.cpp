// zemufimp: stores the definitions of user function libraries, so that
// conversion maps can call their functions.
#include <memory>

#include "func_lib_import_cmd_line.h"
#include "func_lib_importer.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("ZEMUFIMP");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  ZemFuncLibImportCmdLineParser parser(kZemFuncLibImportUsage);
  VobToolRun::parse(argc, argv, parser);

  std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  std::unique_ptr<ZemFuncLibImporter> importer;
  VobToolRun::step(
      [&] { importer = std::make_unique<ZemFuncLibImporter>(std::move(dir), parser); });
  VobToolRun::import(*importer, [&] { importer->go(); });
  return 0;
}
