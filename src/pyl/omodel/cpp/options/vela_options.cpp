#include <new>

#include "frame/forwarding.h"
#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "options/impl_options.h"
#include "pylo/vela_options.h"
#include "values/value_access.h"

PYLO_TRACE_UNIT("PYLOOPTS");

namespace {

template <class Impl>
Impl* copyOf(const Impl* source) {
  return source ? new (std::nothrow) Impl(*source) : new (std::nothrow) Impl;
}

template <class Impl>
void assign(Impl* target, const Impl* source) {
  if (target && source && target != source) *target = *source;
}

}  // namespace

// The members the get and retrieve options share.
#define PYLO_COMMON_GET_MEMBERS(Class)                                                       \
  PYLO_FORWARD(Class, setOperation, Vela::Operation, setOperation(value))                    \
  PYLO_FORWARD(Class, setSelector, Vela::GetSelector, setSelector(value))                    \
  PYLO_FORWARD(Class, setMsgId, const VelaMsgId&, setMsgId(value))                           \
  PYLO_FORWARD(Class, setCorrelId, const VelaMsgId&, setCorrelId(value))                     \
  PYLO_FORWARD(Class, setTheme, const VelaTheme&, setTheme(*value))                          \
  PYLO_FORWARD(Class, setUseTheme, bool, setUseTheme(value))                                 \
  PYLO_FORWARD(Class, setAnyTheme, bool, setAnyTheme(value))                                 \
  PYLO_FORWARD(Class, setCloseTheme, bool, setCloseTheme(value))                             \
  PYLO_FORWARD(Class, setRetainTheme, bool, setRetainTheme(value))                           \
  PYLO_FORWARD(Class, setWaitInterval, int, setWaitInterval(value))                          \
  PYLO_FORWARD(Class, setWaitIndefinite, bool, setWaitIndefinite(value))                     \
  PYLO_FORWARD(Class, setNoEms, bool, setNoEms(value))                                       \
  PYLO_FORWARD(Class, setNoNotification, bool, setNoNotification(value))                     \
  PYLO_FORWARD(Class, setSyncpointDef, const VelaSyncpointDef&, setSyncpoint(syncOf(value))) \
  PYLO_FORWARD(Class, setApiProfileName, const char*, setApiProfile(value))                  \
  PYLO_FORWARD(Class, setErrorProfileName, const char*, setErrorProfile(value))

// The members the store and exception options share.
#define PYLO_COMMON_PUT_MEMBERS(Class)                                                       \
  PYLO_FORWARD(Class, setSelector, Vela::PutSelector, setSelector(value))                    \
  PYLO_FORWARD(Class, setNewTheme, bool, setNewTheme(value))                                 \
  PYLO_FORWARD(Class, setUseTheme, bool, setUseTheme(value))                                 \
  PYLO_FORWARD(Class, setCloseTheme, bool, setCloseTheme(value))                             \
  PYLO_FORWARD(Class, setRetainTheme, bool, setRetainTheme(value))                           \
  PYLO_FORWARD(Class, setNoSyncAllowed, bool, setNoSyncAllowed(value))                       \
  PYLO_FORWARD(Class, setSyncpointDef, const VelaSyncpointDef&, setSyncpoint(syncOf(value))) \
  PYLO_FORWARD(Class, setApiProfileName, const char*, setApiProfile(value))

// Construction, copy and trace of a value option class.
#define PYLO_OPTION_VALUE(Class, Impl)                                                     \
  Class::Class(const Class& other) : VelaTraceable(other), m_impl(copyOf(other.m_impl)) {} \
  Class& Class::operator=(const Class& other) {                                            \
    assign(m_impl, other.m_impl);                                                          \
    return *this;                                                                          \
  }                                                                                        \
  void Class::trace(VelaTraceStream& stream) const { traceHandle(stream, #Class, this, m_impl); }

// ---- VelaGetOptions

VelaGetOptions::VelaGetOptions() : m_impl(new (std::nothrow) VelaImplGetOptions) {
  PYLO_TRACE("VelaGetOptions::VelaGetOptions");
  PYLO_TRACE_THIS();
}

VelaGetOptions::VelaGetOptions(const VelaClientRequest& request)
    : m_impl(new (std::nothrow) VelaImplGetOptions) {
  PYLO_TRACE("VelaGetOptions::VelaGetOptions");
  PYLO_TRACE_ARGS(this, args << "request="; request.trace(args); args << "; ");
  if (!m_impl) return;
  m_impl->setMsgId(request.msgId());
  m_impl->setCorrelId(request.correlId());
  m_impl->setTheme(*request.theme());
  m_impl->setUseTheme(true);
}

VelaGetOptions::~VelaGetOptions() {
  PYLO_TRACE("VelaGetOptions::~VelaGetOptions");
  PYLO_TRACE_THIS();
  delete m_impl;
}

PYLO_OPTION_VALUE(VelaGetOptions, VelaImplGetOptions)
PYLO_COMMON_GET_MEMBERS(VelaGetOptions)
PYLO_FORWARD(VelaGetOptions, setTermSupported, bool, setTermSupported(value))
PYLO_FORWARD(VelaGetOptions, setSuppressErrorProfile, bool, setSuppressErrorProfile(value))
PYLO_FORWARD(VelaGetOptions, allowNative, bool, setAllowNative(value))
PYLO_FORWARD(VelaGetOptions, setSignal, unsigned long, setSignal(value))
PYLO_FORWARD(VelaGetOptions, setSecurityDef, const VelaSecurityDef&, setSecurityDef(value))
PYLO_FORWARD(VelaGetOptions, setILSData, const VelaILSData&,
             setILSData(VelaImplAccess::impl(value)))
PYLO_FORWARD(VelaGetOptions, setSubjectStyle, Vela::Style, setSubjectStyle(value))

void VelaGetOptions::unsetSignal() {
  if (m_impl) m_impl->useSignal(false);
}

// ---- VelaRetrieveOptions

VelaRetrieveOptions::VelaRetrieveOptions() : m_impl(new (std::nothrow) VelaImplRetrieveOptions) {
  PYLO_TRACE("VelaRetrieveOptions ctor");
  PYLO_TRACE_THIS();
}

VelaRetrieveOptions::~VelaRetrieveOptions() {
  PYLO_TRACE("VelaRetrieveOptions dtor");
  PYLO_TRACE_THIS();
  delete m_impl;
}

PYLO_OPTION_VALUE(VelaRetrieveOptions, VelaImplRetrieveOptions)
PYLO_COMMON_GET_MEMBERS(VelaRetrieveOptions)

// ---- VelaStoreOptions

VelaStoreOptions::VelaStoreOptions() : m_impl(new (std::nothrow) VelaImplStoreOptions) {
  PYLO_TRACE("VelaStoreOptions ctor");
  PYLO_TRACE_THIS();
}

VelaStoreOptions::~VelaStoreOptions() {
  PYLO_TRACE("VelaStoreOptions dtor");
  PYLO_TRACE_THIS();
  delete m_impl;
}

PYLO_OPTION_VALUE(VelaStoreOptions, VelaImplStoreOptions)
PYLO_COMMON_PUT_MEMBERS(VelaStoreOptions)

// ---- VelaExceptionOptions

VelaExceptionOptions::VelaExceptionOptions()
    : m_impl(new (std::nothrow) VelaImplExceptionOptions) {}

VelaExceptionOptions::~VelaExceptionOptions() { delete m_impl; }

PYLO_OPTION_VALUE(VelaExceptionOptions, VelaImplExceptionOptions)
PYLO_COMMON_PUT_MEMBERS(VelaExceptionOptions)
PYLO_FORWARD(VelaExceptionOptions, setServiceName, const char*, setServiceName(value))
PYLO_FORWARD(VelaExceptionOptions, setTheme, const VelaTheme&, setTheme(*value))
PYLO_FORWARD(VelaExceptionOptions, setErrorProfileName, const char*, setErrorProfile(value))
PYLO_FORWARD(VelaExceptionOptions, setNoEms, bool, setNoEms(value))
PYLO_FORWARD(VelaExceptionOptions, setNoNotification, bool, setNoNotification(value))
PYLO_FORWARD(VelaExceptionOptions, setNoTransformation, bool, setNoTransformation(value))
PYLO_FORWARD(VelaExceptionOptions, setTermSupported, bool, setTermSupported(value))
PYLO_FORWARD(VelaExceptionOptions, setSuppressErrorProfile, bool, setSuppressErrorProfile(value))
PYLO_FORWARD(VelaExceptionOptions, setIncrementRetryCount, bool, setIncrementRetryCount(value))

// ---- VelaReportOptions

VelaReportOptions::VelaReportOptions() : m_impl(new (std::nothrow) VelaImplReportOptions) {}

VelaReportOptions::~VelaReportOptions() { delete m_impl; }

PYLO_OPTION_VALUE(VelaReportOptions, VelaImplReportOptions)
PYLO_FORWARD(VelaReportOptions, setErrorProfileName, const char*, setErrorProfile(value))
PYLO_FORWARD(VelaReportOptions, setDefaultActions, unsigned long,
             setDefaultActions(static_cast<uint32_t>(value)))
PYLO_FORWARD(VelaReportOptions, setNoEms, bool, setNoEms(value))
PYLO_FORWARD(VelaReportOptions, setNoNotification, bool, setNoNotification(value))
PYLO_FORWARD(VelaReportOptions, setNoTransformation, bool, setNoTransformation(value))
PYLO_FORWARD(VelaReportOptions, setNoAlert, bool, setNoAlert(value))
PYLO_FORWARD(VelaReportOptions, setSyncpointDef, const VelaSyncpointDef&,
             setSyncpoint(syncOf(value)))
PYLO_FORWARD(VelaReportOptions, setTheme, const VelaTheme&, setTheme(*value))
