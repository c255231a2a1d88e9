// A repository tool's command line: a cursor over the argument vector
// (VobCmdLine), one switch a tool or interpreter recognises (VobCmdArg) and
// the reporter that prints "ERROR: " lines and the usage text and ends the
// process (VobCmdError). A command-line error never returns to the tool.
#pragma once

#include <cstdint>
#include <string>

#include "vobtool_export.h"

class VOBTOOL_EXPORT VobCmdLine {
 public:
  // Borrows the vector, which must outlive the line; starts at argument 1.
  VobCmdLine(int argc, const char* const* argv);
  // The same over main's own vector, whose texts scrubPrevious may overwrite.
  VobCmdLine(int argc, char** argv);

  bool eof() const { return m_pos == m_argc; }
  // Each of the following at the end of the line reports
  // "Internal error: Eof reached" and ends the process with 1.
  const char* peek() const;
  const char* get();
  // A lone "-" is a value (standard input), not a switch.
  bool isSwitch() const;
  // The current argument without its "-" when it is a switch, else empty.
  std::string peekSwitch() const;
  // The current argument when it is no switch, else empty.
  std::string peekParam() const;
  void skip();
  // Overwrites the argument just consumed with '*' in the process's own
  // vector, so that a secret leaves the process list (/proc/PID/cmdline)
  // as soon as it was read; does nothing over a borrowed const vector.
  void scrubPrevious();
  // Reports the current argument as an unknown option; ends the process.
  [[noreturn]] void reportUnknownOption() const;
  // When the arguments ask for help ("-?" or "--help" anywhere, or "-h"
  // alone: where -h names a host it needs a value), prints the full usage
  // text and ends the process with 0. Every parser calls it first.
  void answerHelp() const;

 private:
  void requireArgument() const;

  int32_t m_pos = 1;
  int32_t m_argc;
  const char* const* m_argv;
  char** m_writable = nullptr;
};

class VOBTOOL_EXPORT VobCmdArg {
 public:
  VobCmdArg(const std::string& option, bool takesValue, bool onceOnly);

  bool hit() const { return m_hit; }
  const std::string& option() const { return m_option; }
  // True when the current argument was this switch and it was consumed
  // (with its value when it takes one); false, consuming nothing, else.
  bool read(VobCmdLine& line, std::string& value);
  bool read(VobCmdLine& line);
  // Sets flag to true when read; never to false.
  bool readBool(VobCmdLine& line, bool& flag);
  // The value must be a whole decimal number ("%d%n" over the whole text).
  bool read(VobCmdLine& line, int32_t& value);

 private:
  std::string m_option;
  bool m_takesValue;
  bool m_onceOnly;
  bool m_hit = false;
};

class VOBTOOL_EXPORT VobCmdError {
 public:
  enum Kind : int32_t {
    AlreadyDefined = 0,
    MissedOption = 1,
    MissedArgument = 2,
    BadArgument = 3,
    UnknownOption = 4,
    PlainMessage = 5
  };

  // "ERROR: " and the message; then the usage text (withUsage) and exit 1.
  [[noreturn]] static void trace(const std::string& message, bool withUsage);
  // Kinds 0 to 5 never return; any other kind returns at once.
  static void error(const std::string& text, int32_t kind);
  static void setUsageText(const std::string& fullText, const std::string& shortText);
  // Code 0, or no short text: the full text; else the short one.
  [[noreturn]] static void printUsageAndExit(int code);
};

// Whether the whole text is one signed decimal number (leading white space
// allowed); the number goes to value.
VOBTOOL_EXPORT bool vobScanWholeNumber(const std::string& text, int32_t& value);
