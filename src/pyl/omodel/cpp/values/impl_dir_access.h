// Directory credentials with their own copies of user id and password; the
// password is wiped when dropped and never traced.
#pragma once

#include "pyl/pyl.h"
#include "pylo/vela_frame.h"

class VelaImplDirAccess {
 public:
  VelaImplDirAccess();
  VelaImplDirAccess(const VelaImplDirAccess& other);
  VelaImplDirAccess& operator=(const VelaImplDirAccess& other);
  ~VelaImplDirAccess();

  bool setUserId(const char* userId);
  bool setPassword(const char* password);
  const char* userId() const { return m_data.UserId; }
  const char* password() const { return m_data.Password; }
  bool any() const { return m_data.UserId || m_data.Password; }
  PYLDIRACCESSOPT_1* record() const { return const_cast<PYLDIRACCESSOPT_1*>(&m_data); }
  void trace(VelaTraceStream& stream) const;

 private:
  PYLDIRACCESSOPT_1 m_data{};
};
