// vobfcbl: turns a COBOL copybook into message-format definitions written
// as one definition file.
#include <cstdio>
#include <new>
#include <string>

#include "support/copy_search.h"
#include "vobcbrun.h"
#include "vobcvtlog.h"
#include "vobtool/cmd_line.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"

namespace {

constexpr const char* kUsage =
    "Usage: vobfcbl [options]\nOptions:\n"
    "\t-i input-file    - input COBOL file.\n"
    "\t-o output-file   - output file with MDR definitions. Optional.\n"
    "\t-f               - Cobol source is freeform.\n"
    "\t-ns namespace    - namespace. Optional.\n"
    "\t-c               - decimal point is comma.\n"
    "\t-d               - copy directory. This option may be specified \n"
    "\t                   multiply times.\n"
    "\t-e               - extension for copybook files. This option may be\n"
    "\t                   specified multiply times. '.cpy' is default\n"
    "\t                   extension.\n"
    "\t-tn              - always generate string for numeric and\n"
    "\t                   numeric-edited items.\n"
    "\t-r               - generate restriction list for level 88 items.\n"
    "\t                   Optional.\n"
    "\t-compat xxx      - backward version compatibility. Optional.\n"
    "\t                   Allowed values:\n"
    "\t        300      - generate string/binary instead of zoned/packed\n"
    "\t                   decimal numbers.\n"
    "\t-?               - print this usage message.\n";

struct Arguments {
  std::string input;
  bool freeFormat = false;
};

// Only 300 is known; the leading number of the value counts.
void readCompat(const std::string& value) {
  int number = 0;
  if (std::sscanf(value.c_str(), "%i", &number) != 1 || number != 300)
    VobCmdError::error("compat", VobCmdError::BadArgument);
  VobCblOptions::instance().compat = 300;
}

Arguments readCommandLine(int argc, char** argv) {
  VobCblOptions& options = VobCblOptions::instance();
  VobCmdLine line(argc, argv);
  VobCmdArg ns("ns", true, true), in("i", true, true), out("o", true, true);
  VobCmdArg comma("c", false, true), freeForm("f", false, true), noDescription("dnd", false, true);
  VobCmdArg dir("d", true, false), ext("e", true, false), textNumbers("tn", false, true);
  VobCmdArg ascii("ta", false, true), compat("compat", true, true), restrictions("r", false, false);
  VobCmdArg help("?", false, true);
  Arguments args;
  std::string value;
  while (!line.eof()) {
    if (ns.read(line, options.namespaceName) || in.read(line, args.input) ||
        out.read(line, options.outputFile) || comma.readBool(line, options.commaIsDecimalPoint) ||
        freeForm.readBool(line, args.freeFormat) ||
        noDescription.readBool(line, options.noDescription))
      continue;
    if (dir.read(line, value)) {
      vobcbl::rAddDir(value);
      continue;
    }
    if (ext.read(line, value)) {
      vobcbl::rAddExtension(value[0] == '.' ? value : "." + value);
      continue;
    }
    if (textNumbers.readBool(line, options.textNumbers) ||
        ascii.readBool(line, options.packedDefaultAsAscii))
      continue;
    if (compat.read(line, value)) {
      readCompat(value);
      continue;
    }
    if (restrictions.readBool(line, options.restrictions)) continue;
    if (help.read(line)) VobCmdError::printUsageAndExit(0);
    std::printf("Error: %s\n", VobUtilityErrorMsg::optUnknownOption(line.peek()).c_str());
    VobCmdError::printUsageAndExit(1);
  }
  return args;
}

int convert(int argc, char** argv) {
  const Arguments args = readCommandLine(argc, argv);
  vobcbl::rAddDir("./");
  vobcbl::rAddExtension(".cpy");
  vobcbl::rAddExtension("");
  if (args.input.empty()) {
    std::fputs("Error: Missed input file.\n", stderr);
    VobCmdError::printUsageAndExit(1);
  }
  VobCblOptions& options = VobCblOptions::instance();
  if (options.outputFile.empty()) options.outputFile = vobCblDefaultOutput(args.input);
  vobcbl::rReadAllDirs();
  return vobCblRun(args.input, args.freeFormat);
}

}  // namespace

int main(int argc, char** argv) {
  VobCmdError::setUsageText(kUsage, "");
  vobcbl::Begin_rFsearch(false);
  vobCblInstallExitHook();
  int result = 1;
  try {
    result = convert(argc, argv);
  } catch (const VobCblFatalStop&) {
    vobCblReportFatalStop();
  } catch (const VobError& error) {
    std::fprintf(stderr, "Error: %s\n", error.getErrorMessage());
  } catch (const VobCvtError&) {
    // The message was written before the throw.
  } catch (const std::bad_alloc&) {
    std::fputs("Out of memory.\n", stderr);
  } catch (...) {
    // Ends with 1 and nothing written, as after a conversion error.
  }
  vobcbl::Close_rFsearch();
  return result;
}
