// What interpreting a received message found, and the parts of an
// exception it carried. Every getter hands out a new object over the same
// information; the message information keeps its session alive, and so do
// the request and response objects it hands out.
#pragma once

#include "com/ptr.h"
#include "pylo/vela_message_info.h"
#include "server/module.h"

namespace pylx {

// Empty values of the information classes, filled by assignment.
#define PYLX_INFO_VALUE(Name, Base)          \
  class Name : public Base {                 \
   public:                                   \
    Name() = default;                        \
    Name(const Base& other) : Base(other) {} \
    Name& operator=(const Base& other) {     \
      Base::operator=(other);                \
      return *this;                          \
    }                                        \
  };
PYLX_INFO_VALUE(PylxConfig, VelaConfig)
PYLX_INFO_VALUE(PylxSystemConfig, VelaSystemConfig)
PYLX_INFO_VALUE(PylxExcErrorData, VelaExcErrorData)
PYLX_INFO_VALUE(PylxExceptionInfo, VelaExceptionInfo)
#undef PYLX_INFO_VALUE

class CVelaMessageInfo : public com::ObjectRoot, public com::Dispatch<IVelaMessageInfo> {
 public:
  IUnknown* findInterface(REFIID iid);
  VelaMessageInfo& inner() { return inner_; }
  void setSession(IUnknown* session) { session_ = com::Ptr<IUnknown>(session); }

  HRESULT get_Workflow(IVelaWorkflow** out) override;
  HRESULT get_Theme(int32_t* out) override;
  HRESULT get_Exception(IVelaExceptionInfo** out) override;
  HRESULT get_BeRequest(IVelaBeRequest** out) override;
  HRESULT get_ClientResponse(IVelaClientResponse** out) override;
  HRESULT get_HasTheme(VARIANT_BOOL* out) override;
  HRESULT get_HasMessage(VARIANT_BOOL* out) override;
  HRESULT get_HasWorkflow(VARIANT_BOOL* out) override;
  HRESULT get_HasException(VARIANT_BOOL* out) override;

 protected:
  ~CVelaMessageInfo() override { session_.reset(); }

 private:
  VelaMessageInfo inner_;
  com::Ptr<IUnknown> session_;
};

class CVelaExceptionInfo : public com::ObjectRoot, public com::Dispatch<IVelaExceptionInfo> {
 public:
  IUnknown* findInterface(REFIID iid);
  PylxExceptionInfo& inner() { return inner_; }

  HRESULT get_ErrorData(IVelaExcErrorData** out) override;
  HRESULT get_Timestamp(IVelaTimestamp** out) override;
  HRESULT get_VelaConfig(IVelaConfig** out) override;
  HRESULT get_SystemConfig(IVelaSystemConfig** out) override;
  HRESULT get_UserData(VARIANT* out) override;
  HRESULT get_UserDataAsString(BSTR* out) override;
  HRESULT get_HasErrorData(VARIANT_BOOL* out) override;
  HRESULT get_HasTimestamp(VARIANT_BOOL* out) override;
  HRESULT get_HasVelaConfig(VARIANT_BOOL* out) override;
  HRESULT get_HasSystemConfig(VARIANT_BOOL* out) override;
  HRESULT get_HasUserData(VARIANT_BOOL* out) override;

 private:
  PylxExceptionInfo inner_;
};

class CVelaExcErrorData : public com::ObjectRoot, public com::Dispatch<IVelaExcErrorData> {
 public:
  IUnknown* findInterface(REFIID iid);
  PylxExcErrorData& inner() { return inner_; }

  HRESULT get_Error(IVelaError** out) override;
  HRESULT get_CallType(int32_t* out) override;
  HRESULT get_QueueName(BSTR* out) override;

 private:
  PylxExcErrorData inner_;
};

class CVelaConfig : public com::ObjectRoot, public com::Dispatch<IVelaConfig> {
 public:
  IUnknown* findInterface(REFIID iid);
  PylxConfig& inner() { return inner_; }

  HRESULT get_ElementType(VELAAPPTYPE* out) override;
  HRESULT get_ElementName(BSTR* out) override;
  HRESULT get_ComponentName(BSTR* out) override;
  HRESULT get_QueueName(BSTR* out) override;
  HRESULT get_ServiceName(BSTR* out) override;
  HRESULT get_NodeName(BSTR* out) override;

 private:
  PylxConfig inner_;
};

class CVelaSystemConfig : public com::ObjectRoot, public com::Dispatch<IVelaSystemConfig> {
 public:
  IUnknown* findInterface(REFIID iid);
  PylxSystemConfig& inner() { return inner_; }

  HRESULT get_EnvType(VELAENVTYPE* out) override;
  HRESULT get_EnvOS(VELAENVOS* out) override;
  HRESULT get_DomainName(BSTR* out) override;
  HRESULT get_ProgramName(BSTR* out) override;
  HRESULT get_UserId(BSTR* out) override;
  HRESULT get_ThreadId(int32_t* out) override;
  HRESULT get_ProcessId(int32_t* out) override;

 private:
  PylxSystemConfig inner_;
};

}  // namespace pylx
