// Option interpreters: each owns a group of switches and consumes them from
// the command line in the tool's loop; after the loop each checks what it
// has seen. The base also collects non-switch arguments when its mode says
// so. Interpreters are held by value, never deleted through the base.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobtool/cmd_line.h"
#include "vobtool_export.h"

class VOBTOOL_EXPORT VobCmdInterpreter {
 public:
  enum ArgListMode : int32_t { NoArgList = 0, OptionalArgList = 1, RequiredArgList = 2 };
  using Supplier = std::string (*)();
  using ArgList = std::vector<std::string>;

  // A non-switch argument joins the list (unless NoArgList); true when taken.
  virtual bool interpret(VobCmdLine& line);
  // RequiredArgList with an empty list: the supplier's message, the usage
  // text and exit 1.
  virtual void check();

  ArgListMode argListMode() const { return m_mode; }
  const ArgList& argList() const { return m_argList; }
  void setArgList(const ArgList& list) { m_argList = list; }

 protected:
  // No supplier: VobUtilityErrorMsg::emptyArgList.
  explicit VobCmdInterpreter(ArgListMode mode = NoArgList, Supplier supplier = nullptr);
  VobCmdInterpreter(const VobCmdInterpreter&) = default;
  VobCmdInterpreter& operator=(const VobCmdInterpreter&) = default;
  ~VobCmdInterpreter() = default;

 private:
  ArgListMode m_mode;
  ArgList m_argList;
  Supplier m_supplier;
};

// "-?": the full usage text and exit 0.
class VOBTOOL_EXPORT VobCmdHelpInterpreter : public VobCmdInterpreter {
 public:
  // Sets the process-wide usage texts at once.
  VobCmdHelpInterpreter(const std::string& fullText, const std::string& shortText);
  bool interpret(VobCmdLine& line) override;
  [[noreturn]] void forceHelp(int code);

 private:
  VobCmdArg m_help{"?", false, true};
};

// "-f <file>".
class VOBTOOL_EXPORT VobCmdFileInterpreter : public VobCmdInterpreter {
 public:
  VobCmdFileInterpreter() = default;
  bool interpret(VobCmdLine& line) override;
  const std::string& getFileName() const { return m_fileName; }

 private:
  VobCmdArg m_file{"f", true, true};
  std::string m_fileName;
};

// "-ns <namespace>".
class VOBTOOL_EXPORT VobCmdNameSpaceInterpreter : public VobCmdInterpreter {
 public:
  VobCmdNameSpaceInterpreter();
  explicit VobCmdNameSpaceInterpreter(const VobId& defaultNamespace);
  // A value that is no namespace identifier: "ERROR: " with the bad-argument
  // message and the repository's message, exit 1, no usage text.
  bool interpret(VobCmdLine& line) override;
  const VobId& get() const { return m_namespace; }

 private:
  VobCmdArg m_ns{"ns", true, true};
  VobId m_namespace;
};

// "-o", "-v" and "-q" of the importing tools: overwrite, verbose on, verbose
// off (the one read last wins). Each may be given once.
class VOBTOOL_EXPORT VobCmdImportModeInterpreter : public VobCmdInterpreter {
 public:
  VobCmdImportModeInterpreter() = default;
  bool interpret(VobCmdLine& line) override;
  bool overwrite() const { return m_isOverwrite; }
  bool verbose() const { return m_isVerbose; }

 private:
  VobCmdArg m_overwrite{"o", false, true};
  VobCmdArg m_verbose{"v", false, true};
  VobCmdArg m_quiet{"q", false, true};
  bool m_isOverwrite = false;
  bool m_isVerbose = true;
};
