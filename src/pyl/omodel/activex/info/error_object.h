// A read-only view of an error: a session's (sharing its state, so a
// later failure of the session shows through it) or an exception's.
#pragma once

#include "pylo/vela_error.h"
#include "server/module.h"

namespace pylx {

class CVelaError : public com::ObjectRoot, public com::Dispatch<IVelaError> {
 public:
  IUnknown* findInterface(REFIID iid);
  VelaError& inner() { return inner_; }

  HRESULT get_AnyError(VARIANT_BOOL* out) override;
  HRESULT get_Status(VELAERRORSTATUS* out) override;
  HRESULT get_CompCode(VELAERRORSUBCLASS which, VELAERRORCOMPCODE* out) override;
  HRESULT get_ReturnCode(VELAERRORSUBCLASS which, int32_t* out) override;
  HRESULT get_Reason(VELAERRORSUBCLASS which, int32_t* out) override;
  HRESULT get_OperationType(VELAERRORSUBCLASS which, VELAERROROPERATIONTYPE* out) override;
  HRESULT get_Position(VELAERRORSUBCLASS which, int32_t* out) override;
  HRESULT get_ErrorType(VELAERRORSUBCLASS which, VELAERRORTYPE* out) override;
  HRESULT get_ErrorText(VELAERRORSUBCLASS which, VELAERRORFORMAT format, BSTR* out) override;
  HRESULT get_AdditionalInfo(VELAERRORSUBCLASS which, BSTR* out) override;

 private:
  VelaError inner_;
};

// The obsolete interface: the same members with plain integers.
class CVelaError1 : public com::TearOffRoot<CVelaError>, public com::Dispatch<IVelaError1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT get_AnyError(VARIANT_BOOL* out) override { return owner().get_AnyError(out); }
  HRESULT get_Status(int32_t* out) override;
  HRESULT get_CompCode(int32_t which, int32_t* out) override;
  HRESULT get_ReturnCode(int32_t which, int32_t* out) override;
  HRESULT get_Reason(int32_t which, int32_t* out) override;
  HRESULT get_OperationType(int32_t which, int32_t* out) override;
  HRESULT get_Position(int32_t which, int32_t* out) override;
  HRESULT get_ErrorType(int32_t which, int32_t* out) override;
  HRESULT get_ErrorText(int32_t which, int32_t format, BSTR* out) override;
  HRESULT get_AdditionalInfo(int32_t which, BSTR* out) override;
};

}  // namespace pylx
