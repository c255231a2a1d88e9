// A theme: the messaging layer's handle of one conversation's routing
// context. 0 is the null theme. Copies are values.
#pragma once

#include "pylo/vela_frame.h"

class VelaImplTheme;
class VelaImplAccess;

class PYLO_EXPORT VelaTheme : public VelaTraceable {
 public:
  VelaTheme();
  explicit VelaTheme(unsigned long handle);
  VelaTheme(const VelaTheme& other);
  VelaTheme& operator=(const VelaTheme& other);
  virtual ~VelaTheme();

  bool isNull() const;
  void setNull();
  bool operator==(const VelaTheme& other) const;
  bool operator!=(const VelaTheme& other) const;
  operator unsigned long() const;
  unsigned long operator*() const;

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplTheme* m_impl;
};
