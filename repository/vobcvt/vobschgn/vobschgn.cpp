// vobschgn: generates a DTD or an XML Schema from stored record formats.
#include <iostream>
#include <memory>
#include <new>

#include "schema_gen_cmd_line.h"
#include "schema_generator.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/connection.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "xml_schema_generator.h"

RAS1_DEFINE_UNIT("vobcvt/vobschgn/vobschgn");

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobCmdLine line(argc, argv);
  VobSchemaGenCmdLine cmdLine(kVobSchemaGenUsage, kVobSchemaGenHint);
  cmdLine.interpret(line);
  const std::string mask = cmdLine.mask();
  const std::string outFile = cmdLine.outputFile();
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - fmtName(" << mask << ") outFile(" << outFile << ") " << std::flush;

  // Declared outside the try block because the closing summary prints it. It holds the number of
  // ids the mask matched, taken before generation starts, not a count of files or types written.
  size_t count = 0;
  try {
    vobInitMsgFormatApi();
    // The repository takes ownership of the directory that connect() returns.
    VobRepository repository(
        std::unique_ptr<VobStanzaDir>(VobConnector(cmdLine.connData()).connect()));
    std::vector<VobId> ids;
    VobUtilityHelper::getIdListByMask(repository, mask, ids);
    count = ids.size();
    // A mask that matches nothing gives no file: an empty schema would
    // look like a result.
    if (count == 0) {
      std::cout << "No definitions were found." << std::endl;
      // The same exit code that the error branches below pass to appExit().
      return 1;
    }
    std::unique_ptr<VobSchemaGenerator> generator;
    // VobXmlSchemaGenerator keeps a reference to its options, not a copy, so they must outlive the
    // generator.
    if (cmdLine.xmlSchemaOptions().xmlSchema)
      generator = std::make_unique<VobXmlSchemaGenerator>(repository, cmdLine.xmlSchemaOptions());
    else
      generator = std::make_unique<VobSchemaDtdGenerator>(repository, cmdLine.dtdOptions());
    // An empty output name means one file per format. This has to be set before process() runs;
    // writeFile() below is for the other case, where a single file was named.
    generator->setFilePerFormat(outFile.empty());
    generator->process(ids);
    if (!outFile.empty()) generator->writeFile(outFile);
  } catch (const VobError& error) {
    // Errors go to standard output like the normal messages: the message first, then the location.
    std::cout << error.getErrorMessage() << std::endl << error.getLocation() << std::endl;
    VobUtilityHelper::appExit(1);
  } catch (const std::bad_alloc&) {
    std::cout << "Out of memory." << std::endl;
    VobUtilityHelper::appExit(1);
  }
  std::cout << std::endl
            << "Schema generation done" << std::endl
            << "  " << count << " definitions were exported" << std::endl;
  return 0;
}
