// The content of each state array of the small values and options: a plain
// record per class, taken from the object, visited by the stream, and put
// back into the object.
#include "pylo/pylx_state.h"
#include "pylx/state_records.h"
#include "values/impl_dir_access.h"
#include "values/impl_log_info.h"

namespace {

using namespace pylx;

struct TimestampFields {
  uint32_t seconds = 0, milliseconds = 0;
  void visit(StateStream& s) {
    s.ui4(seconds);
    s.ui4(milliseconds);
  }
};

struct SubjectFields {
  std::string name;
  int32_t style = 0;
  void visit(StateStream& s) {
    s.text(name, kSubjectBytes);
    s.integer(style);
  }
};

struct SyncOnly {
  SyncFields sync;
  void visit(StateStream& s) { sync.visit(s); }
};

struct AccessFields {
  SecretText userId, password;
  void visit(StateStream& s) {
    s.text(userId.text, kMaxText);
    s.text(password.text, kMaxText);
  }
  static constexpr size_t kMaxText = 4096;
};

struct HandleFields {
  uint32_t handle = 0;
  void visit(StateStream& s) { s.ui4(handle); }
};

struct LogFields {
  uint32_t severity = 0, format = 0;
  std::string text;
  std::vector<uint8_t> data;
  void visit(StateStream& s) {
    if (!s.full()) return;
    s.ui4(severity);
    s.ui4(format);
    s.text(text, pylx::kMaxStateBytes);
    s.bytes(data);
  }
};

struct ExceptionOptionsFields {
  OptionsFields common;
  std::string service;
  void visit(StateStream& s) {
    common.visit(s);
    s.text(service, kProfileBytes);
  }
};

struct GetOnlyFields {
  GetOptionsFields get;
  uint32_t signal = 0;
  SecurityFields security;
  void visit(StateStream& s) {
    get.visit(s);
    if (!s.full()) return;
    s.ui4(signal);
    security.visit(s);
  }
};

}  // namespace

// ---- small values

long pylxWriteState(const VelaTimestamp& object, unsigned int version, VARIANT& out) {
  TimestampFields f{static_cast<uint32_t>(object.seconds()),
                    static_cast<uint32_t>(object.milliseconds())};
  return writeFields(f, version, out);
}
long pylxReadState(VelaTimestamp& object, const VARIANT& in) {
  TimestampFields f;
  return readFields(in, f, [&](bool) {
    object.setSeconds(f.seconds);
    object.setMilliseconds(f.milliseconds);
    return true;
  });
}

long pylxWriteState(const VelaSubject& object, unsigned int version, VARIANT& out) {
  const VelaImplSubject* impl = VelaImplAccess::impl(object);
  SubjectFields f{impl ? impl->name() : "", impl ? static_cast<int32_t>(impl->style()) : 0};
  return writeFields(f, version, out);
}
long pylxReadState(VelaSubject& object, const VARIANT& in) {
  SubjectFields f;
  return readFields(in, f, [&](bool) {
    object.setSubject(f.name.c_str());
    object.setSubjectStyle(static_cast<Vela::Style>(f.style));
    return true;
  });
}

long pylxWriteState(const VelaSyncpointDef& object, unsigned int version, VARIANT& out) {
  SyncOnly f{PylxStateAccess::take(*VelaImplAccess::impl(object))};
  return writeFields(f, version, out);
}
long pylxReadState(VelaSyncpointDef& object, const VARIANT& in) {
  SyncOnly f;
  return readFields(in, f, [&](bool) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f.sync);
    return true;
  });
}

long pylxWriteState(const VelaSecurityDef& object, unsigned int version, VARIANT& out) {
  SecurityFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return writeFields(f, version, out);
}
long pylxReadState(VelaSecurityDef& object, const VARIANT& in) {
  SecurityFields f;
  return readFields(in, f,
                    [&](bool) { return PylxStateAccess::give(*VelaImplAccess::impl(object), f); });
}

// Any script may read the array: the password's element stays empty. The
// server's own objects copy the credentials by pylxCopyState.
long pylxWriteState(const VelaDirectoryAccess& object, unsigned int version, VARIANT& out) {
  AccessFields f;
  f.userId.text = textOf(object.getUserId());
  return writeFields(f, version, out);
}
long pylxCopyState(const VelaDirectoryAccess& source, unsigned int, VelaDirectoryAccess& target) {
  target = source;
  return S_OK;
}
long pylxReadState(VelaDirectoryAccess& object, const VARIANT& in) {
  AccessFields f;
  return readFields(in, f, [&](bool) {
    return object.setUserId(f.userId.text.c_str()) && object.setPassword(f.password.text.c_str());
  });
}

long pylxWriteState(const VelaILSData& object, unsigned int version, VARIANT& out) {
  const VelaImplILSData* impl = VelaImplAccess::impl(object);
  HandleFields f{impl ? impl->handle() : 0};
  if (impl) PylxStateAccess::nameKept(*impl);
  return writeFields(f, version, out);
}
long pylxReadState(VelaILSData& object, const VARIANT& in) {
  HandleFields f;
  return readFields(in, f, [&](bool) {
    VelaImplILSData* impl = VelaImplAccess::impl(object);
    if (impl) PylxStateAccess::setHandle(*impl, f.handle);
    return impl != nullptr;
  });
}

long pylxWriteState(const VelaLogInformation& object, unsigned int version, VARIANT& out) {
  const PYLLOGDATA* record = VelaImplAccess::impl(object)->record();
  LogFields f;
  f.severity = record->Severity;
  f.format = record->Format;
  f.text = textOf(record->pUserText);
  if (record->DataBuf.pBuffer && record->DataLen)
    f.data.assign(static_cast<const uint8_t*>(record->DataBuf.pBuffer),
                  static_cast<const uint8_t*>(record->DataBuf.pBuffer) + record->DataLen);
  return writeFields(f, version, out);
}
long pylxReadState(VelaLogInformation& object, const VARIANT& in) {
  LogFields f;
  return readFields(in, f, [&](bool full) {
    if (!full) return true;
    object.setSeverity(static_cast<Vela::Severity>(f.severity));
    object.setFormat(f.format);
    bool ok = object.setUserText(f.text.empty() ? nullptr : f.text.c_str());
    if (!f.data.empty())
      ok = object.setUserData(f.data.data(), static_cast<int>(f.data.size())) && ok;
    return ok;
  });
}

// ---- options

long pylxWriteState(const VelaStoreOptions& object, unsigned int version, VARIANT& out) {
  OptionsFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return writeFields(f, version, out);
}
long pylxReadState(VelaStoreOptions& object, const VARIANT& in) {
  OptionsFields f;
  return readFields(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

long pylxWriteState(const VelaRetrieveOptions& object, unsigned int version, VARIANT& out) {
  GetOptionsFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return writeFields(f, version, out);
}
long pylxReadState(VelaRetrieveOptions& object, const VARIANT& in) {
  GetOptionsFields f;
  return readFields(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

namespace {

GetOnlyFields getOptionsFields(const VelaGetOptions& object) {
  GetOnlyFields f;
  VelaImplGetOptions& impl = *VelaImplAccess::impl(object);
  PylxStateAccess::take(impl, f.get);
  f.signal = PylxStateAccess::signal(impl);
  PylxStateAccess::take(*VelaImplAccess::impl(PylxStateAccess::security(impl)), f.security);
  return f;
}

bool giveGetOptions(VelaGetOptions& object, GetOnlyFields& f, bool full) {
  VelaImplGetOptions& impl = *VelaImplAccess::impl(object);
  PylxStateAccess::give(impl, f.get, full);
  if (!full) return true;
  PylxStateAccess::setSignal(impl, f.signal);
  return PylxStateAccess::give(*VelaImplAccess::impl(PylxStateAccess::security(impl)), f.security);
}

}  // namespace

long pylxWriteState(const VelaGetOptions& object, unsigned int version, VARIANT& out) {
  GetOnlyFields f = getOptionsFields(object);
  return writeFields(f, version, out);
}
long pylxReadState(VelaGetOptions& object, const VARIANT& in) {
  GetOnlyFields f;
  return readFields(in, f, [&](bool full) { return giveGetOptions(object, f, full); });
}
long pylxCopyState(const VelaGetOptions& source, unsigned int version, VelaGetOptions& target) {
  GetOnlyFields from = getOptionsFields(source), f;
  return copyFields(from, version, f, [&](bool full) { return giveGetOptions(target, f, full); });
}

long pylxWriteState(const VelaExceptionOptions& object, unsigned int version, VARIANT& out) {
  ExceptionOptionsFields f;
  const VelaImplExceptionOptions& impl = *VelaImplAccess::impl(object);
  PylxStateAccess::take(impl, f.common);
  f.service = PylxStateAccess::service(impl);
  return writeFields(f, version, out);
}
long pylxReadState(VelaExceptionOptions& object, const VARIANT& in) {
  ExceptionOptionsFields f;
  return readFields(in, f, [&](bool full) {
    VelaImplExceptionOptions& impl = *VelaImplAccess::impl(object);
    PylxStateAccess::give(impl, f.common, full);
    impl.setServiceName(f.service.c_str());
    return true;
  });
}

long pylxWriteState(const VelaReportOptions& object, unsigned int version, VARIANT& out) {
  PylxStateAccess::ReportFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return writeFields(f, version, out);
}
long pylxReadState(VelaReportOptions& object, const VARIANT& in) {
  PylxStateAccess::ReportFields f;
  return readFields(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

PylxSubject::~PylxSubject() = default;
PylxBeRequest::~PylxBeRequest() = default;
PylxClientResponse::~PylxClientResponse() = default;
PylxPublication::~PylxPublication() = default;
PylxSubscription::~PylxSubscription() = default;
PylxDirectoryItem::~PylxDirectoryItem() = default;
