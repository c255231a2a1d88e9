// vobschim: stores XML Schema documents and DTDs read from files as
// definitions of a namespace.
#include <memory>

#include "schema_file_importer.h"
#include "schema_import_cmd_line.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBSCHIM");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobXmlSchemaImportCmdLineParser parser(kVobSchemaImportUsage);
  VobToolRun::parse(argc, argv, parser);

  std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  std::unique_ptr<VobXmlSchemaFileImporter> importer;
  VobToolRun::step(
      [&] { importer = std::make_unique<VobXmlSchemaFileImporter>(std::move(dir), parser); });
  VobToolRun::import(*importer, [&] { importer->go(); });
  return 0;
}
