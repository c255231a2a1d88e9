#include "wub_command_line.h"

#include <memory>
#include <new>

#include "wub_file_transfer_driver.h"
#include "wub_global_parameters.h"

namespace {

// The run's steps, each while the one before succeeded; the client ends
// whenever the document was made.
WUB_Status runDriver(WUB_FileTransferDriver& driver, int argc, char** argv, int32_t* returnCode) {
  WUB_Status status = driver.convertStdinParms(&argc, &argv);
  if (status == WUB_Success) status = driver.parseCommandLineParms(argc, argv);
  if (status == WUB_Success) status = driver.validateParms();
  if (status == WUB_Success) status = driver.constructMessage();
  if (status != WUB_Success) return status;
  status = driver.sendRequest();
  if (status == WUB_Success) status = driver.parseResults(returnCode);
  driver.terminateVelaClient();
  return status;
}

struct UsageDrop {
  void operator()(WUB_GlobalParameters* parms) const { parms->dropUsage(); }
};

}  // namespace

int WUB_CommandLineProcessing(int argc, char** argv, std::FILE* out, std::FILE* in) {
  // The settings live for the run; their last user deletes them.
  std::unique_ptr<WUB_GlobalParameters, UsageDrop> global;
  std::unique_ptr<WUB_FileTransferDriver> driver;
  try {
    global.reset(new WUB_GlobalParameters);
    global->addUsage();
    driver.reset(new WUB_FileTransferDriver(out, in));
  } catch (const std::bad_alloc&) {
    std::fprintf(out, "Unable to Allocate Storage - fatal error\n");
    return WUB_NoMemory;
  }
  int32_t returnCode = WUB_Success;
  WUB_Status status = runDriver(*driver, argc, argv, &returnCode);
  driver.reset();
  if (returnCode != WUB_Success) return returnCode;
  return status;
}
