// vobdtdim: stores DTD files as XML entity definitions of a namespace.
#include <iostream>
#include <memory>

#include "dtd_import.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/tool_run.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDTDIM");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobDTDImportCmdLineParser parser(kVobDtdImportUsage);
  VobToolRun::parse(argc, argv, parser);

  const std::unique_ptr<VobStanzaDir> dir(VobToolRun::connect(parser.connData()));
  VobDTDFileImporter importer(dir.get(), parser);
  VobToolRun::step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing..." << std::flush;
        importer.go();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing done" << std::flush;
        importer.printTotal(std::cout, false);
      },
      [&] { importer.printTotal(std::cout, true); });
  return 0;
}
