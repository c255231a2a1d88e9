// The state arrays of the message classes: the message part, then what the
// class adds (its theme, its put options and security, service name,
// subject and publish/subscribe flags). A version 2 state (the short form a
// session call writes back) carries and replaces only the results of the
// call: time stamp, type, status, ids, the creation word and the theme.
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"
#include "pylo/pylx_state.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_storable.h"
#include "pylx/state_records.h"

namespace {

using pylx::StateStream;

constexpr size_t kNameBytes = 131;

struct MessageFields {
  uint32_t seconds = 0, milliseconds = 0, type = 0, status = 0;
  std::vector<uint8_t> msgId, correlId;
  uint32_t creation = 0;
  uint32_t priority = 0, persistence = 0, format = 0, feedback = 0, expiry = 0, codePage = 0,
           encoding = 0, backout = 0;
  std::string formatName, subject, msgName;
  std::vector<uint8_t> data, tag;

  void visit(StateStream& s) {
    s.ui4(seconds);
    s.ui4(milliseconds);
    s.ui4(type);
    s.ui4(status);
    s.bytes(msgId);
    s.bytes(correlId);
    if (!s.full()) return s.ui4(creation);
    for (uint32_t* word :
         {&priority, &persistence, &format, &feedback, &expiry, &codePage, &encoding, &backout})
      s.ui4(*word);
    s.text(formatName, kNameBytes);
    s.text(subject, pylx::kSubjectBytes);
    s.text(msgName, kNameBytes);
    s.bytes(data);
    s.bytes(tag);
  }
};

struct SubjectPart {
  std::string name;
  int32_t style = 0;
  void visit(StateStream& s) {
    s.text(name, pylx::kSubjectBytes);
    s.integer(style);
  }
};

// Everything a message class may carry; each class visits its own parts.
struct MessageState {
  MessageFields message;
  uint32_t theme = 0;
  pylx::OptionsFields options;
  pylx::SecurityFields security;
  std::string service;
  SubjectPart subject;
  bool flag1 = false, flag2 = false;
};

enum Parts : unsigned {
  kTheme = 1,
  kOptions = 2,
  kService = 4,
  kSubject = 8,
  kOneFlag = 16,
  kTwoFlags = 32
};

void visit(StateStream& s, MessageState& m, unsigned parts) {
  m.message.visit(s);
  if (parts & kTheme) s.ui4(m.theme);
  if (parts & kOptions) {
    m.options.visit(s);
    if (s.full()) m.security.visit(s);
  }
  if (!s.full()) return;
  if (parts & kService) s.text(m.service, pylx::kProfileBytes);
  if (parts & kSubject) m.subject.visit(s);
  if (parts & (kOneFlag | kTwoFlags)) s.boolean(m.flag1);
  if (parts & kTwoFlags) s.boolean(m.flag2);
}

uint32_t themeOf(const VelaTheme& theme) {
  return static_cast<uint32_t>(static_cast<unsigned long>(theme));
}

}  // namespace

// The message implementation's fields, for the records above.
class PylxMessageAccess {
 public:
  static void take(const VelaImplMessage& impl, MessageFields& f) {
    const PYLMSG& r = impl.record();
    f.seconds = static_cast<uint32_t>(r.TimeStamp.Seconds);
    f.milliseconds = static_cast<uint32_t>(r.TimeStamp.Millisecs);
    f.type = static_cast<uint32_t>(r.MsgType);
    f.status = r.Status;
    f.msgId = pylx::idBytes(impl.msgId());
    f.correlId = pylx::idBytes(impl.correlId());
    f.creation = impl.ilsHandle();
    const int32_t words[] = {r.Priority, r.Persistence, r.Format,   r.Feedback,
                             r.Expiry,   r.CodePage,    r.Encoding, r.BackoutCount};
    uint32_t* targets[] = {&f.priority, &f.persistence, &f.format,   &f.feedback,
                           &f.expiry,   &f.codePage,    &f.encoding, &f.backout};
    for (size_t i = 0; i < std::size(words); ++i) *targets[i] = static_cast<uint32_t>(words[i]);
    f.formatName.assign(r.FormatName, strnlen(r.FormatName, sizeof r.FormatName));
    f.subject.assign(r.SubjectName, strnlen(r.SubjectName, sizeof r.SubjectName));
    f.msgName.assign(r.MsgName, strnlen(r.MsgName, sizeof r.MsgName));
    if (impl.getMsgBuffer() && impl.getMsgLength() > 0)
      f.data.assign(static_cast<const uint8_t*>(impl.getMsgBuffer()),
                    static_cast<const uint8_t*>(impl.getMsgBuffer()) + impl.getMsgLength());
    if (impl.getTagBuffer() && impl.getTagLength() > 0)
      f.tag.assign(static_cast<const uint8_t*>(impl.getTagBuffer()),
                   static_cast<const uint8_t*>(impl.getTagBuffer()) + impl.getTagLength());
  }

  // The full form replaces the message with its own copies of the data.
  static bool give(VelaImplMessage& impl, const MessageFields& f, bool full) {
    if (full) {
      impl.clear();
      impl.beSmart();
    }
    PYLMSG& r = impl.record();
    r.TimeStamp.Seconds = static_cast<int32_t>(f.seconds);
    r.TimeStamp.Millisecs = static_cast<int32_t>(f.milliseconds);
    r.MsgType = static_cast<int32_t>(f.type);
    r.Status = f.status;
    impl.setMsgId(pylx::idOf(f.msgId));
    impl.setCorrelId(pylx::idOf(f.correlId));
    if (!full) {
      impl.setIlsHandle(f.creation);
      return true;
    }
    int32_t* targets[] = {&r.Priority, &r.Persistence, &r.Format,   &r.Feedback,
                          &r.Expiry,   &r.CodePage,    &r.Encoding, &r.BackoutCount};
    const uint32_t words[] = {f.priority, f.persistence, f.format,   f.feedback,
                              f.expiry,   f.codePage,    f.encoding, f.backout};
    for (size_t i = 0; i < std::size(words); ++i) *targets[i] = static_cast<int32_t>(words[i]);
    copyTextField(r.FormatName, f.formatName.c_str());
    copyTextField(r.SubjectName, f.subject.c_str());
    copyTextField(r.MsgName, f.msgName.c_str());
    return impl.setMsgBuffer(f.data.data(), static_cast<int>(f.data.size())) &&
           impl.setTagBuffer(f.tag.data(), static_cast<int>(f.tag.size()));
  }

  static VelaSecurityDef& security(VelaImplMsgOutgoing& impl) { return impl.m_security; }
  static const VelaSecurityDef& security(const VelaImplMsgOutgoing& impl) {
    return impl.m_security;
  }
};

namespace {

// Incoming messages and storables: message part and theme.
template <class Impl>
long writeIncoming(const Impl& impl, unsigned version, VARIANT& out) {
  MessageState m;
  PylxMessageAccess::take(impl, m.message);
  m.theme = themeOf(impl.theme());
  if (version > 2) return E_INVALIDARG;
  return pylx::writeState(version, out, [&](StateStream& s) { visit(s, m, kTheme); });
}

template <class Impl>
long readIncoming(Impl& impl, const VARIANT& in) {
  MessageState m;
  bool full = true;
  HRESULT hr = pylx::readState(in, [&](StateStream& s) {
    full = s.full();
    visit(s, m, kTheme);
  });
  if (FAILED(hr)) return hr;
  if (!PylxMessageAccess::give(impl, m.message, full)) return E_OUTOFMEMORY;
  impl.setTheme(m.theme);
  return S_OK;
}

// Outgoing messages: message part, put options, security and what the
// class adds (take and give fill and apply those extras).
template <class Impl, class Take>
long writeOutgoing(const Impl& impl, unsigned parts, unsigned version, VARIANT& out, Take&& take) {
  MessageState m;
  PylxMessageAccess::take(impl, m.message);
  PylxStateAccess::take(impl.putOptions(), m.options);
  PylxStateAccess::take(*VelaImplAccess::impl(PylxMessageAccess::security(impl)), m.security);
  take(m);
  if (version > 2) return E_INVALIDARG;
  return pylx::writeState(version, out, [&](StateStream& s) { visit(s, m, parts); });
}

template <class Impl, class Give>
long readOutgoing(Impl& impl, unsigned parts, const VARIANT& in, Give&& give) {
  MessageState m;
  bool full = true;
  HRESULT hr = pylx::readState(in, [&](StateStream& s) {
    full = s.full();
    visit(s, m, parts);
  });
  if (FAILED(hr)) return hr;
  if (!PylxMessageAccess::give(impl, m.message, full)) return E_OUTOFMEMORY;
  PylxStateAccess::give(impl.putOptions(), m.options, full);
  if (!full) return S_OK;
  if (!PylxStateAccess::give(*VelaImplAccess::impl(PylxMessageAccess::security(impl)), m.security))
    return E_OUTOFMEMORY;
  give(m);
  return S_OK;
}

auto noExtras = [](MessageState&) {};

}  // namespace

long pylxWriteState(const VelaBeRequest& object, unsigned int version, VARIANT& out) {
  return writeIncoming(*VelaImplAccess::impl(object), version, out);
}
long pylxReadState(VelaBeRequest& object, const VARIANT& in) {
  return readIncoming(*VelaImplAccess::impl(object), in);
}
long pylxWriteState(const VelaClientResponse& object, unsigned int version, VARIANT& out) {
  return writeIncoming(*VelaImplAccess::impl(object), version, out);
}
long pylxReadState(VelaClientResponse& object, const VARIANT& in) {
  return readIncoming(*VelaImplAccess::impl(object), in);
}
long pylxWriteState(const VelaStorable& object, unsigned int version, VARIANT& out) {
  return writeIncoming(*VelaImplAccess::impl(object), version, out);
}
long pylxReadState(VelaStorable& object, const VARIANT& in) {
  return readIncoming(*VelaImplAccess::impl(object), in);
}

long pylxWriteState(const VelaBeResponse& object, unsigned int version, VARIANT& out) {
  return writeOutgoing(*VelaImplAccess::impl(object), kOptions, version, out, noExtras);
}
long pylxReadState(VelaBeResponse& object, const VARIANT& in) {
  return readOutgoing(*VelaImplAccess::impl(object), kOptions, in, noExtras);
}

long pylxWriteState(const VelaClientRequest& object, unsigned int version, VARIANT& out) {
  const VelaImplClientRequest& impl = *VelaImplAccess::impl(object);
  return writeOutgoing(impl, kOptions | kService, version, out,
                       [&](MessageState& m) { m.service = impl.serviceName(); });
}
long pylxReadState(VelaClientRequest& object, const VARIANT& in) {
  VelaImplClientRequest& impl = *VelaImplAccess::impl(object);
  return readOutgoing(impl, kOptions | kService, in,
                      [&](MessageState& m) { impl.setServiceName(m.service.c_str()); });
}

long pylxWriteState(const VelaPublication& object, unsigned int version, VARIANT& out) {
  const VelaImplPublication& impl = *VelaImplAccess::impl(object);
  return writeOutgoing(
      impl, kOptions | kService | kSubject | kOneFlag, version, out, [&](MessageState& m) {
        m.service = impl.serviceName();
        m.subject = {impl.subject().name(), static_cast<int32_t>(impl.subject().style())};
        m.flag1 = impl.retain();
      });
}
long pylxReadState(VelaPublication& object, const VARIANT& in) {
  VelaImplPublication& impl = *VelaImplAccess::impl(object);
  return readOutgoing(impl, kOptions | kService | kSubject | kOneFlag, in, [&](MessageState& m) {
    impl.setServiceName(m.service.c_str());
    impl.subject().setName(m.subject.name.c_str());
    impl.subject().setStyle(static_cast<uint32_t>(m.subject.style));
    impl.setRetain(m.flag1);
  });
}

long pylxWriteState(const VelaSubscription& object, unsigned int version, VARIANT& out) {
  const VelaImplSubscription& impl = *VelaImplAccess::impl(object);
  return writeOutgoing(
      impl, kOptions | kService | kSubject | kTwoFlags, version, out, [&](MessageState& m) {
        m.service = impl.serviceName();
        m.subject = {impl.subject().name(), static_cast<int32_t>(impl.subject().style())};
        m.flag1 = impl.subscribeFlags() & PYLPS_NEW_PUBLICATIONS_ONLY;
        m.flag2 = impl.subscribeFlags() & PYLPS_PUBLICATION_ON_REQUEST;
      });
}
long pylxReadState(VelaSubscription& object, const VARIANT& in) {
  VelaImplSubscription& impl = *VelaImplAccess::impl(object);
  return readOutgoing(impl, kOptions | kService | kSubject | kTwoFlags, in, [&](MessageState& m) {
    impl.setServiceName(m.service.c_str());
    impl.subject().setName(m.subject.name.c_str());
    impl.subject().setStyle(static_cast<uint32_t>(m.subject.style));
    impl.setNewPubsOnly(m.flag1);
    impl.setOnRequest(m.flag2);
  });
}
