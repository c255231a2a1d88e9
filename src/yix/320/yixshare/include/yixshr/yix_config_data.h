// The values of one configuration element: name/value pairs, looked up in
// the element's own pairs and, when asked, in those of its parents up to
// the connector. Built only by the loaders; read-only afterwards, so many
// threads may read it at once.
#pragma once

#include <cstdint>

#include "yixshr/klist.h"
#include "yixshr/kstring.h"
#include "yixshr_export.h"

class yixConfigBuilder;

class YIXSHR_EXPORT yixNameValue {
 public:
  yixNameValue(const char* name, const char* value) : name(name), value(value) {}
  virtual ~yixNameValue() = default;

  KString name;
  KString value;
};

class YIXSHR_EXPORT yixConfigData {
 public:
  ~yixConfigData();
  yixConfigData(const yixConfigData&) = delete;
  yixConfigData& operator=(const yixConfigData&) = delete;

  // Names compare case-insensitively, the first pair of a name wins; out is
  // written only when found.
  bool getValueForName(const char* name, bool acceptInherited, KString* out) const;
  // The found text's leading sign and digits as a number ("7x" is 7, "abc"
  // is 0 and found).
  bool getNumericForName(const char* name, bool acceptInherited, int* out) const;

 private:
  friend class yixConfigBuilder;
  friend class yixConfigElementBase;

  explicit yixConfigData(yixConfigData* parent) : parent_(parent) {}
  void setNameValuePair(const char* name, const char* value);
  void clearNameValues();
  void addReference() { ++references_; }
  // True when the last reference went.
  bool dropReference() { return --references_ == 0; }

  int32_t references_ = 0;
  yixConfigData* parent_;
  KList* pairs_ = nullptr;
};
