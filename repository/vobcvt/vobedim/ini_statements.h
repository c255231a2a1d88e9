// The statement lines of a message-editor INI file: definition lines
// (QUEUE, FORMAT, DEFSTRUCT) and field lines (INT, CHAR, STRUCT,
// BREAKOUT). Every other line, and a statement line whose operands do not
// fit, is passed over silently. The file is outside input: a line, the
// number of statements and the nesting of included structures are bounded,
// and an error that ends the run names the file and the line.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "qel_name.h"

class VobStringTokenizer;
class VobQelMsgDefStatement;
class VobQelFieldStatement;

struct VobQelIniLimits {
  static constexpr size_t kMaxLineLength = 65536;
  static constexpr size_t kMaxStatements = 200000;
  static constexpr int kMaxStructDepth = 64;
};

// An invalid statement line; caught per line.
struct VobQelIniFileError {};
// A number beyond 32 bits: no statement to skip silently, since its value
// would be cut.
struct VobQelIniRangeError {
  std::string word;
};

// Raises VOBRC_INTERNAL_ERROR (or the given code) with the text and where
// in the file it happened.
[[noreturn]] void vobQelRaiseAt(const std::string& source, int32_t line, const std::string& text,
                                bool internal = true);

class VobQelStatementHandler {
 public:
  virtual ~VobQelStatementHandler() = default;
  virtual void onMsgDef(std::unique_ptr<VobQelMsgDefStatement> def) = 0;
  virtual void onField(std::unique_ptr<VobQelFieldStatement> field) = 0;
};

// Gathers the dotted paths of included fields, expanding included
// structures through the definitions found by name.
class VobQelFilterCollector {
 public:
  virtual ~VobQelFilterCollector() = default;
  virtual const VobQelMsgDefStatement& findMsgDef(const VobQelName& name, const std::string& source,
                                                  int32_t line) = 0;
  void addField(const std::string& name) { m_paths.push_back(m_prefix + name); }
  void addStruct(const VobQelFieldStatement& field, const std::string& source);
  const std::vector<std::string>& paths() const { return m_paths; }

 protected:
  void resetPaths() { m_prefix.clear(), m_paths.clear(), m_depth = 0; }

 private:
  std::string m_prefix;
  std::vector<std::string> m_paths;
  int m_depth = 0;
};

class VobQelIniFileStatement {
 public:
  enum Kind : int32_t { QUEUE = 0, FORMAT, DEFSTRUCT, INT, CHAR, STRUCT, BREAKOUT };

  virtual ~VobQelIniFileStatement() = default;
  // Hands this statement over to the handler.
  virtual void execute(std::unique_ptr<VobQelIniFileStatement> self,
                       VobQelStatementHandler& handler) = 0;
  virtual void collectFilters(VobQelFilterCollector& collector,
                              const std::string& source) const = 0;
  virtual void parse(VobStringTokenizer& tokenizer) = 0;

  Kind kind() const { return m_kind; }
  int32_t lineNum() const { return m_lineNum; }

  // The statement of the tokenizer's line; throws VobQelIniFileError.
  static std::unique_ptr<VobQelIniFileStatement> create(VobStringTokenizer& tokenizer,
                                                        int32_t lineNum);
  // Every statement of the file (source names it in errors), in order.
  static void parseFile(const char* fname, VobQelStatementHandler& handler);
  static void parseStream(std::istream& in, const std::string& source,
                          VobQelStatementHandler& handler);

 protected:
  // True when only blanks or a trailing "*" comment remain.
  static bool noMoreOperands(VobStringTokenizer& tokenizer);

 private:
  Kind m_kind = QUEUE;
  int32_t m_lineNum = 0;
};

class VobQelFieldStatement : public VobQelIniFileStatement {
 public:
  void execute(std::unique_ptr<VobQelIniFileStatement> self,
               VobQelStatementHandler& handler) override;
  void collectFilters(VobQelFilterCollector& collector, const std::string& source) const override;
  void parse(VobStringTokenizer& tokenizer) override;
  // name=="value" for CHAR, name==value otherwise.
  std::string discriminatorText() const;

  std::string name;
  int32_t number = 0;
  bool include = false;
  bool m_isDiscr = false;
  std::string value;
};

class VobQelMsgDefStatement : public VobQelIniFileStatement {
 public:
  void execute(std::unique_ptr<VobQelIniFileStatement> self,
               VobQelStatementHandler& handler) override;
  void collectFilters(VobQelFilterCollector& collector, const std::string& source) const override;
  void parse(VobStringTokenizer& tokenizer) override;

  VobQelName name;
  std::vector<std::unique_ptr<VobQelFieldStatement>> fields;
};
