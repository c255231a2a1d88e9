// vobfcbl: turns a COBOL copybook into message-format definitions written
// as one definition file.
#include <cstdio>
#include <new>
#include <string>

#include "run/run_sequence.h"
#include "settings/conversion_log.h"
#include "support/copy_search.h"
#include "vobtool/cmd_line.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"

// Runs the converter as a console program: main opens the copybook search, calls convert under a
// set of catch clauses, then closes the search and returns the exit code. convert reads the
// switches, settles the input and output names and hands over to vobCblRun. Most settings travel
// through the shared VobCblOptions instance, which has to be filled before vobCblRun starts.
// Directories and extensions are registered while the switches are read, so the search must be
// open by then.
RAS1_DEFINE_UNIT("VOBFCBL");

namespace {

constexpr const char* kUsage =
    "Usage: vobfcbl [options]\nOptions:\n"
    "\t-i input-file    - input COBOL file.\n"
    "\t-o output-file   - output file with MDR definitions. Optional.\n"
    "\t                   The input file's name with .mdr by default.\n"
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
  // The %i conversion also takes hex and octal: "0x12c" is accepted as 300, while "0300" is octal
  // for 192 and is refused. Text with no leading number makes sscanf return something other than 1
  // and is refused too.
  int number = 0;
  if (std::sscanf(value.c_str(), "%i", &number) != 1 || number != 300)
    VobCmdError::error("compat", VobCmdError::BadArgument);
  VobCblOptions::instance().compat = 300;
}

// Formats a switch value for the trace; the leading space parts it from the label, as in "Detail -
// Input filename switch optArg(a.cbl)".
std::string optArg(const std::string& value) { return " optArg(" + value + ")"; }

// Each pass of the loop offers the current argument to the switches in turn; the first one that
// recognises it stores its value and ends the chain.
Arguments readCommandLine(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  // A "Detail - " line for every switch taken.
  auto detail = [&trc](const char* label, const std::string& shown) {
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - " << label << shown << std::flush;
  };
  VobCblOptions& options = VobCblOptions::instance();
  VobCmdLine line(argc, argv);
  line.answerHelp();
  // The second argument is true for the switches that carry a value and false for the bare flags.
  // -d and -e pass false as the third, and both may be given repeatedly.
  VobCmdArg ns("ns", true, true), in("i", true, true), out("o", true, true);
  VobCmdArg comma("c", false, true), freeForm("f", false, true), noDescription("dnd", false, true);
  VobCmdArg dir("d", true, false), ext("e", true, false), textNumbers("tn", false, true);
  VobCmdArg ascii("ta", false, true), compat("compat", true, true), restrictions("r", false, false);
  VobCmdArg help("?", false, true);
  Arguments args;
  // Scratch for -d, -e and -compat; each branch uses it up before a later read overwrites it.
  std::string value;
  while (!line.eof()) {
    if (ns.read(line, options.namespaceName)) {
      detail("Namespace switch", optArg(options.namespaceName));
    } else if (in.read(line, args.input)) {
      detail("Input filename switch", optArg(args.input));
    } else if (out.read(line, options.outputFile)) {
      detail("Output filename switch", optArg(options.outputFile));
    } else if (comma.readBool(line, options.commaIsDecimalPoint)) {
      detail("Decimal point is comma switch", "");
    } else if (freeForm.readBool(line, args.freeFormat)) {
      detail("Free format switch", "");
    } else if (noDescription.readBool(line, options.noDescription)) {
      detail("Debug No Description switch", "");
    } else if (dir.read(line, value)) {
      detail("Copy directory switch", optArg(value));
      vobcbl::rAddDir(value);
    } else if (ext.read(line, value)) {
      detail("Copy extension switch", optArg(value));
      // Extensions from -e are registered with their dot: "cpy" and ".cpy" both become ".cpy".
      vobcbl::rAddExtension(value[0] == '.' ? value : "." + value);
    } else if (textNumbers.readBool(line, options.textNumbers)) {
      detail("Text numbers as strings switch", "");
    } else if (ascii.readBool(line, options.packedDefaultAsAscii)) {
      detail("Packed decimaldefault value as ASCII switch", "");
    } else if (compat.read(line, value)) {
      detail("-compat switch: ", value);
      readCompat(value);
    } else if (restrictions.readBool(line, options.restrictions)) {
      detail("-r switch: ", options.restrictions ? "1" : "0");
    } else if (help.read(line)) {
      // Asking for help ends with 0, an unknown argument below with 1, so a calling script can
      // tell them apart.
      VobCmdError::printUsageAndExit(0);
    } else {
      if (trc.on(VOB_TRACE_ERROR))
        trc.os(__LINE__) << "!!! Error - Illegal argument." << std::flush;
      std::printf("Error: %s\n", VobUtilityErrorMsg::optUnknownOption(line.peek()).c_str());
      VobCmdError::printUsageAndExit(1);
    }
  }
  return args;
}

int convert(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "");
  const Arguments args = readCommandLine(argc, argv);
  // The current folder and the default extensions are added after the user's own from -d and -e,
  // and apply whether or not any were given.
  vobcbl::rAddDir("./");
  vobcbl::rAddExtension(".cpy");
  vobcbl::rAddExtension("");
  // Has to precede the default output name, which is derived from the input name.
  if (args.input.empty()) {
    std::fputs("Error: Missed input file.\n", stderr);
    VobCmdError::printUsageAndExit(1);
  }
  VobCblOptions& options = VobCblOptions::instance();
  if (options.outputFile.empty()) {
    options.outputFile = vobCblDefaultOutput(args.input);
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Detail - Output filename is generated from input: " << options.outputFile
                       << std::flush;
    // A file of that name that is no definition file is the user's; only
    // an output named with -o replaces it.
    if (!vobCblMayReplaceUnnamed(options.outputFile)) {
      std::fprintf(stderr,
                   "Error: %s exists and is no definition file; name it with -o to replace it.\n",
                   options.outputFile.c_str());
      return 1;
    }
  }
  vobcbl::rReadAllDirs();
  return vobCblRun(args.input, args.freeFormat);
}

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "VOBFCBL ");
  // One trace line for how the run ended.
  auto traced = [&trc](const char* text, const char* detail = "") {
    if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << text << detail << std::flush;
  };
  VobCmdError::setUsageText(kUsage, "");
  vobcbl::Begin_rFsearch(false);
  vobCblInstallExitHook();
  // Starts as failure: the catch clauses leave it alone, so the exit code is 1 unless convert
  // returns a value of its own.
  int result = 1;
  try {
    result = convert(argc, argv);
  } catch (const VobCblFatalStop&) {
    traced("Cobol parser's C exception catched. Exiting.");
    vobCblReportFatalStop();
  } catch (const VobError& error) {
    traced("VobError catched: ", error.getErrorMessage());
    std::fprintf(stderr, "Error: %s\n", error.getErrorMessage());
  } catch (const VobCvtError&) {
    // The message was written before the throw.
    traced("VobCvtError catched.");
  } catch (const std::bad_alloc&) {
    std::fputs("Out of memory.\n", stderr);
  } catch (...) {
    // Ends with 1 and nothing written, as after a conversion error.
    traced("Unknown exception catched");
  }
  // The last clause above catches whatever the others do not, so an exception from convert does
  // not skip this close.
  vobcbl::Close_rFsearch();
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Exit(" << result << ")" << std::flush;
  return result;
}
