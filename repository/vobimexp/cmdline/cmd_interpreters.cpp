/*
 * Interpreters for the command line, each asked in turn whether it can take what stands at the
 * current position of a VobCmdLine. A true result means the argument was consumed and its value
 * kept; false leaves the position for another interpreter to try. Values stay in the objects,
 * except the usage text, which is handed to VobCmdError. A check() judges what was gathered, so it
 * belongs after the last interpret().
 */
#include "vobcore/impl/namespace_domain.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

// An empty supplier is replaced by emptyArgList, so check() has a message to call in any case.
VobCmdInterpreter::VobCmdInterpreter(ArgListMode mode, Supplier supplier)
    : m_mode(mode), m_supplier(supplier ? supplier : &VobUtilityErrorMsg::emptyArgList) {}

// Takes one plain argument per call. A lone "-" is no switch for VobCmdLine, so it lands in the
// list as well.
bool VobCmdInterpreter::interpret(VobCmdLine& line) {
  if (m_mode == NoArgList || line.isSwitch()) return false;
  m_argList.emplace_back(line.get());
  return true;
}

void VobCmdInterpreter::check() {
  if (m_mode == RequiredArgList && m_argList.empty()) VobCmdError::trace(m_supplier(), true);
}

VobCmdHelpInterpreter::VobCmdHelpInterpreter(const std::string& fullText,
                                             const std::string& shortText) {
  VobCmdError::setUsageText(fullText, shortText);
}

bool VobCmdHelpInterpreter::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY();
  if (!m_help.read(line)) return false;
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Read 'Help' switch" << std::flush;
  forceHelp(0);
}

void VobCmdHelpInterpreter::forceHelp(int code) { VobCmdError::printUsageAndExit(code); }

bool VobCmdFileInterpreter::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY();
  const bool consumed = m_file.read(line, m_fileName);
  if (consumed && trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Read the 'File' switch" << std::flush;
  return consumed;
}

VobCmdNameSpaceInterpreter::VobCmdNameSpaceInterpreter() : m_namespace(VobId::root()) {}

VobCmdNameSpaceInterpreter::VobCmdNameSpaceInterpreter(const VobId& defaultNamespace)
    : m_namespace(defaultNamespace) {}

bool VobCmdNameSpaceInterpreter::interpret(VobCmdLine& line) {
  std::string value;
  if (!m_ns.read(line, value)) return false;
  try {
    const std::u16string text = vobToUnicode(value.c_str(), VOB_NUL_TERMINATED, false);
    // The assignment comes after parsing, so a text that fails to parse leaves the earlier or
    // default namespace in place.
    m_namespace = VobNamespaceDomain::getInstance().parseId(text);
  } catch (const VobError& error) {
    // Only a malformed id is turned into a bad-argument message for "ns"; other errors go on to
    // the caller unchanged.
    if (error.getReturnCode() != VOBRC_INVALID_IDSTR) throw;
    VobCmdError::trace(VobUtilityErrorMsg::optBadArgument("ns") + "\n" + error.getErrorMessage(),
                       false);
  }
  return true;
}

bool VobCmdImportModeInterpreter::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY();
  // Doubles as the result: it stays null unless a switch was read.
  const char* note = nullptr;
  if (m_overwrite.read(line)) {
    m_isOverwrite = true;
    note = "Read 'overwrite' switch";
  } else if (m_verbose.read(line)) {
    m_isVerbose = true;
    note = "Read 'verbose' switch";
  } else if (m_quiet.read(line)) {
    // Clears the flag that the verbose switch sets, so the later of the two on the line wins.
    m_isVerbose = false;
    note = "Read 'q verbose' switch";
  }
  if (note && trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - " << note << std::flush;
  return note != nullptr;
}
