#include "vobtool/tool_run.h"

#include <iostream>
#include <new>

#include "vobmf/msg_format_module.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/importer.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

void VobToolRun::step(const std::function<void()>& body,
                      const std::function<void()>& totalsWithError, int errorCode) {
  try {
    body();
    return;
  } catch (const VobError& error) {
    std::cout << VobUtilityHelper::makeErrorMsg(error) << std::endl;
  } catch (const std::bad_alloc&) {
    std::cout << "Out of memory." << std::endl;
    VobUtilityHelper::appExit(1);
  }
  if (totalsWithError) {
    // The totals are best effort: the directory may be what failed.
    try {
      totalsWithError();
    } catch (const VobError& error) {
      std::cout << VobUtilityHelper::makeErrorMsg(error) << std::endl;
    }
  }
  VobUtilityHelper::appExit(errorCode);
}

void VobToolRun::parse(int argc, char** argv, VobCmdInterpreter& parser) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  std::cout << std::endl;
  VobCmdLine line(argc, argv);
  parser.interpret(line);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Parsing the command line done." << std::flush;
}

VobStanzaDir* VobToolRun::connect(const VobConnData& data) {
  VOB_TRACE_ENTRY();
  VobStanzaDir* dir = nullptr;
  step([&] {
    VobMsgFormatModule::install();
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Connecting..." << std::flush;
    dir = VobConnector(data).connect();
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Connecting done" << std::flush;
  });
  return dir;
}

void VobToolRun::import(VobImporter& importer, const std::function<void()>& go) {
  VOB_TRACE_ENTRY();
  step(
      [&] {
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing..." << std::flush;
        go();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Importing done" << std::flush;
        importer.printTotal(std::cout, false);
      },
      [&] { importer.printTotal(std::cout, true); });
}
