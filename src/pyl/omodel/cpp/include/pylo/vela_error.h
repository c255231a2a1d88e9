// The last failure of a session: a primary and, when the messaging layer
// gave one, a secondary result.
//
// Copies share one implementation (the last copy frees it), so a copy taken
// before the session's resetError keeps the error. A session fills its
// error in place, so every copy also sees the session's next failure.
// Copy assignment shares too, as copy construction does: it does not copy
// the fields into the target's own implementation.
#pragma once

#include "pylo/vela_frame.h"

class VelaImplError;
class VelaImplAccess;

class PYLO_EXPORT VelaError : public VelaTraceable {
 public:
  // An empty error: status none.
  VelaError();
  VelaError(const VelaError& other);
  VelaError& operator=(const VelaError& other);
  virtual ~VelaError();

  bool anyError() const;
  Vela::ErrorStatus status() const;
  // Fields of one result; a result that is not set reads as 0.
  Vela::CompCode compCode(Vela::ErrorSubclass which) const;
  int returnCode(Vela::ErrorSubclass which) const;
  int reason(Vela::ErrorSubclass which) const;
  int operationType(Vela::ErrorSubclass which) const;
  int position(Vela::ErrorSubclass which) const;
  Vela::ErrorType errorType(Vela::ErrorSubclass which) const;
  // "Data(...) Module (file:line) Build(...) Function(...)"; null when none.
  const char* additionalInfo(Vela::ErrorSubclass which) const;
  // The result as text; null when there is no error. The text stays valid
  // in this error until its next call.
  const char* errorText(Vela::ErrorSubclass which, Vela::ErrorFormat format) const;

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  // Adopts impl with the reference the caller held.
  explicit VelaError(VelaImplError* impl);

  VelaImplError* m_impl;
};
