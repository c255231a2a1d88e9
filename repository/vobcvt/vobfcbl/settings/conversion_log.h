// Conversion settings, the message log with its item contexts, and the
// exception that ends a failed conversion. All three are process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Settings filled from the command line, read by every mapping stage.
struct VobCblOptions {
  bool commaIsDecimalPoint = false;  // "." and "," swap roles in pictures
  bool noDescription = false;
  bool textNumbers = false;           // DISPLAY numbers become strings
  bool packedDefaultAsAscii = false;  // only with compat 300
  std::string namespaceName;
  std::string outputFile;
  int32_t compat = 0;  // 0, or 300 for the older mapping
  bool restrictions = false;

  static VobCblOptions& instance();
};

// Thrown after the error text has been written through the log.
struct VobCvtError {};

class VobCvtContext;

// Writes conversion messages to standard error, each after the text of the
// newest live context (the item being converted).
class VobCvtLog {
 public:
  static VobCvtLog& instance();
  void write(const std::string& text, bool withContext);
  // Composes "\n\t<kind>: <text>\n" and writes it with the context.
  void warning(const std::string& text) { write("\n\tWarning: " + text + "\n", true); }
  void error(const std::string& text) { write("\n\tError: " + text + "\n", true); }
  // Reports the error and ends the conversion.
  [[noreturn]] void fail(const std::string& text);

 private:
  friend class VobCvtContext;
  std::vector<const VobCvtContext*> m_contexts;
};

// A message context; contexts nest strictly.
class VobCvtContext {
 public:
  explicit VobCvtContext(std::string text);
  virtual ~VobCvtContext();
  VobCvtContext(const VobCvtContext&) = delete;
  VobCvtContext& operator=(const VobCvtContext&) = delete;
  virtual const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

// Where an item was declared: its file's path, line and column.
struct VobCblSourcePlace {
  std::string file;
  uint32_t line = 0;
  uint16_t column = 0;
};

// The context of one item: '"FILE.cpy":  12,  8 (NAME) '.
class VobCblItemContext : public VobCvtContext {
 public:
  VobCblItemContext(const char* name, const VobCblSourcePlace* place);
  ~VobCblItemContext() override;

  static std::string textOf(const char* name, const VobCblSourcePlace* place);
};
