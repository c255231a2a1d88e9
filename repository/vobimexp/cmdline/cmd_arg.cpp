/*
 * Matches one command line switch and reads its value, if it takes one. A switch that belongs to
 * another argument is left in place and gives false, so several arguments can be tried in turn at
 * the same position. A repeated, incomplete or malformed one ends the program through
 * VobCmdError::error(), which is why no code here handles a return from it.
 */
#include <cctype>
#include <cstdint>

#include "oslayer/ascii_text.h"
#include "vobtool/cmd_line.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

VobCmdArg::VobCmdArg(const std::string& option, bool takesValue, bool onceOnly)
    : m_option(option), m_takesValue(takesValue), m_onceOnly(onceOnly) {
  VOB_TRACE_ENTRY(<< "option(" << option << ") ");
}

bool VobCmdArg::read(VobCmdLine& line, std::string& value) {
  VOB_TRACE_ENTRY(<< "option(" << m_option << ") ");
  const std::string peeked = line.peekSwitch();
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - Handle switch=" << m_option << " Peeked switch=" << peeked
                     << std::flush;
  if (peeked != m_option) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Do not handle this switch" << std::flush;
    return false;
  }
  if (m_hit && m_onceOnly) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Duplicated switch" << std::flush;
    VobCmdError::error(m_option, VobCmdError::AlreadyDefined);
  }
  line.skip();
  if (!m_takesValue) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Switch does not require an attribute" << std::flush;
    m_hit = true;
    return true;
  }
  // The switch itself is already consumed, so the end of the line here means that its value is
  // missing.
  if (line.eof()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Eof reached before argument" << std::flush;
    VobCmdError::error(m_option, VobCmdError::MissedArgument);
  }
  std::string param = line.peekParam();
  // An empty parameter counts as missing too, so value is never set to an empty text.
  if (param.empty()) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Missing argument" << std::flush;
    VobCmdError::error(m_option, VobCmdError::MissedArgument);
  }
  // A password's value is never traced.
  if (trc.on(VOB_TRACE_DETAIL) && m_option != "w")
    trc.os(__LINE__) << "Detail - Param=" << param << std::flush;
  value = std::move(param);
  line.skip();
  m_hit = true;
  return true;
}

bool VobCmdArg::read(VobCmdLine& line) {
  std::string scratch;
  return read(line, scratch);
}

bool VobCmdArg::readBool(VobCmdLine& line, bool& flag) {
  const bool consumed = read(line);
  // The flag is only ever raised, so a default of true survives when the switch is absent.
  if (consumed) flag = true;
  return consumed;
}

bool VobCmdArg::read(VobCmdLine& line, int32_t& value) {
  std::string text;
  const bool consumed = read(line, text);
  // consumed is tested first because text stays empty when the switch was not this one.
  if (consumed && !vobScanWholeNumber(text, value))
    VobCmdError::error(m_option, VobCmdError::BadArgument);
  return consumed;
}

bool vobScanWholeNumber(const std::string& text, int32_t& value) {
  size_t pos = 0;
  while (pos < text.size() && osl::isAsciiSpace(static_cast<unsigned char>(text[pos]))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  // Blank text or a lone sign is no number. White space is skipped only at the front, so "5 " and
  // "- 5" fail in the loop below.
  if (pos == text.size()) return false;
  // Out of the 32-bit range is no number, as a text of other characters.
  int64_t number = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return false;
    number = number * 10 + (text[pos] - '0');
    // Tested at each digit, so a long text cannot overflow the 64-bit sum. 2147483648 has to pass
    // here because -2147483648 is valid; without the minus it is refused by the range test below.
    if (number > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) number = -number;
  if (number > INT32_MAX || number < INT32_MIN) return false;
  value = static_cast<int32_t>(number);
  return true;
}
