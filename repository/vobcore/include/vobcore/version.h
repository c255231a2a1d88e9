// The version every stored definition carries: 300, 310 or 320; any other
// number read or given is kept as it is.
#pragma once

#include <string>

#include "vobcore_export.h"

class VOBCORE_EXPORT VobVersion {
 public:
  VobVersion() = default;
  explicit VobVersion(int code) : m_code(code) {}
  // Decimal text (leading blanks and a sign allowed); no digits, 0 or a
  // number out of range give 320.
  explicit VobVersion(const char* text) { init(text); }
  explicit VobVersion(const std::string& text) { init(text.c_str()); }
  explicit VobVersion(const std::u16string& text);

  int code() const { return m_code; }
  int compare(const VobVersion& other) const { return m_code - other.m_code; }
  bool operator==(const VobVersion& other) const { return m_code == other.m_code; }
  bool operator<(const VobVersion& other) const { return m_code < other.m_code; }
  bool operator>=(const VobVersion& other) const { return m_code >= other.m_code; }
  std::u16string toString() const;

  static VobVersion curVersion() { return VobVersion(); }
  static const VobVersion& v300();
  static const VobVersion& v310();
  static const VobVersion& v320();

 private:
  void init(const char* text);
  int m_code = 320;
};
