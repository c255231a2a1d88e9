/*
 * A cursor over argv that the interpreters share: peek functions look at the current argument,
 * while get() and skip() move past it. Access goes through requireArgument(), so reaching the end
 * is reported in one place. The class also hides passwords, in the trace and in argv itself, and
 * answers help requests without moving the cursor.
 */
#include "vobtool/cmd_line.h"

#include <cstring>

#include "vobtool/tool_messages.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

VobCmdLine::VobCmdLine(int argc, const char* const* argv) : m_argc(argc), m_argv(argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  if (trc.on(VOB_TRACE_DETAIL)) {
    // The value of -w is a password: it never reaches the trace.
    std::string all;
    for (int i = 0; i < argc; ++i) {
      // For "tool -w abc" the element at index 2 is masked, because the one before it is exactly
      // "-w".
      const bool secret = i > 1 && argv[i - 1] && std::string(argv[i - 1]) == "-w";
      all += (i ? " " : "") + std::string(secret ? "********" : argv[i] ? argv[i] : "");
    }
    trc.os(__LINE__) << "Detail - Command Line: " << all << std::flush;
  }
}

// Only this constructor sets m_writable; with a const argv, scrubPrevious() has nothing it may
// overwrite and returns.
VobCmdLine::VobCmdLine(int argc, char** argv)
    : VobCmdLine(argc, const_cast<const char* const*>(argv)) {
  m_writable = argv;
}

// Overwrites the argument just consumed, at m_pos - 1, keeping its length and terminator. The
// caller must have copied the value first.
void VobCmdLine::scrubPrevious() {
  if (!m_writable || m_pos < 2 || m_pos > m_argc || !m_writable[m_pos - 1]) return;
  char* text = m_writable[m_pos - 1];
  std::memset(text, '*', std::strlen(text));
}

void VobCmdLine::requireArgument() const {
  if (eof()) VobCmdError::trace(VobUtilityErrorMsg::eofReached(), false);
}

const char* VobCmdLine::peek() const {
  requireArgument();
  // A null element reads as an empty argument, so callers can index the result.
  return m_argv[m_pos] ? m_argv[m_pos] : "";
}

const char* VobCmdLine::get() {
  const char* argument = peek();
  ++m_pos;
  return argument;
}

// A lone "-" counts as a plain value; this lets it stand as an argument, as in "-w -".
bool VobCmdLine::isSwitch() const {
  const char* argument = peek();
  return argument[0] == '-' && argument[1] != '\0';
}

std::string VobCmdLine::peekSwitch() const { return isSwitch() ? std::string(peek() + 1) : ""; }

std::string VobCmdLine::peekParam() const { return isSwitch() ? "" : std::string(peek()); }

void VobCmdLine::skip() {
  requireArgument();
  ++m_pos;
}

void VobCmdLine::reportUnknownOption() const {
  // Past the end there is nothing to name: the end itself is reported.
  VobCmdError::error(peek(), VobCmdError::UnknownOption);
  VobCmdError::trace(VobUtilityErrorMsg::optUnknownOption(peek()), true);
}

void VobCmdLine::answerHelp() const {
  const auto is = [&](int i, const char* text) {
    return m_argv[i] && std::string(m_argv[i]) == text;
  };
  // "-h" is also the host switch, so it asks for help only as the sole argument; "-?" and "--help"
  // do so anywhere.
  bool asked = m_argc == 2 && is(1, "-h");
  for (int i = 1; i < m_argc && !asked; ++i) asked = is(i, "-?") || is(i, "--help");
  if (asked) VobCmdError::printUsageAndExit(0);
}
