// zemtest: tries messages and definitions of the conversion family from the
// command line (see README.md).
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "msg_processor.h"
#include "test_error.h"
#include "test_options.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"
#include "zemfmt/gen_filler.h"

namespace {

// The error and each secondary error in turn.
void printError(const VobError& error) {
  for (const VobError* current = &error; current != nullptr; current = current->getSecondary())
    std::cerr << "Error: " << std::endl
              << current->getErrorMessage() << std::endl
              << "Location: " << std::endl
              << current->getLocation() << std::endl
              << std::endl;
}

void printFailure(const std::string& message) {
  std::cerr << "Error:" << std::endl << message << std::endl;
}

// The DOM setup and the install of the format module come before the processor is built, and the
// processor's result becomes the exit code.
int run(const ZemTestOptions& options) {
  zemDomInit();
  VobMsgFormatModule::install();
  ZemMsgProcessor processor(options);
  return processor.run();
}

}  // namespace

// Exit codes are 0 for help, 1 for a usage error, 2 for a failure caught during the run, and
// otherwise what run() returns.
int main(int argc, char** argv) {
  ZemTestOptions options;
  try {
    options.parse(std::vector<std::string>(argv + 1, argv + argc));
    // Help is answered ahead of check(), so asking for it doesn't depend on the other options
    // passing.
    if (options.help) {
      std::cout << kZemTestUsage;
      return 0;
    }
    options.check();
  } catch (const ZemTestUsageError& error) {
    std::cerr << error.text << std::endl;
    return 1;
  }
  try {
    return run(options);
  } catch (const ZemTestError& error) {
    printFailure(error.message());
  } catch (const ZemGenError& error) {
    printFailure(error.what());
  } catch (const VobError& error) {
    printError(error);
  } catch (const std::bad_alloc&) {
    std::cerr << "Out of memory." << std::endl;
  } catch (const std::exception& error) {
    // This handler has to follow the one for std::bad_alloc, which derives from std::exception:
    // handlers are tried in order, and the first match wins.
    printFailure(error.what());
  }
  return 2;
}
