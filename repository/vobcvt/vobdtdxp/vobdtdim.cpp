// vobdtdim: stores DTD files as XML entity definitions of a namespace.
#include <memory>

#include "dtd_import.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDTDIM");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobDTDImportCmdLineParser parser(kVobDtdImportUsage);
  // Parsing comes first, so a faulty command line ends the run before any store is opened.
  VobToolRun::parse(argc, argv, parser);

  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  // Declared after the directory and the parser, so it is destroyed before both.
  VobDTDFileImporter importer(dir.get(), parser);
  VobToolRun::import(importer, [&] { importer.go(); });
  return 0;
}
