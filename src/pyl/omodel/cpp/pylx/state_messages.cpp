// The state arrays of the message classes: the message part, then what the
// class adds (its theme, its put options and security, service name,
// subject and publish/subscribe flags). A version 2 state (the short form a
// session call writes back) carries and replaces only the results of the
// call: time stamp, type, status, ids, the creation word and the theme.
// The creation word is the handle of the message's inline-service data;
// the block behind it may go with the message that wrote the state, so
// the data's copy is named under it for the reader.
#include <thread>

#include "directory/impl_dir_item.h"
#include "messages/impl_exception_message.h"
#include "messages/impl_incoming.h"
#include "messages/impl_outgoing.h"
#include "pylo/pylx_state.h"
#include "pylo/vela_directory.h"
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

// The fields of an exception record, in record order.
struct ExceptionFields {
  uint32_t flags = 0, seconds = 0, milliseconds = 0;
  std::string elementName, queueName, componentName, serviceName, nodeName;
  uint32_t elementType = 0;
  uint32_t system = 0, processId = 0, threadId = 0;
  std::string domainName, userId, programName;
  uint32_t status = 0;
  struct Result {
    uint32_t words[6] = {};
    std::string data;
  } results[2];
  uint32_t callType = 0;
  std::string errorQueue;
  std::vector<uint8_t> userData;
  uint32_t elements = 0;

  void visit(StateStream& s) {
    s.ui4(flags);
    s.ui4(seconds);
    s.ui4(milliseconds);
    s.text(elementName, kNameBytes);
    s.ui4(elementType);
    s.text(queueName, kNameBytes);
    s.text(componentName, kNameBytes);
    s.text(serviceName, kNameBytes);
    s.text(nodeName, 63);
    s.ui4(system);
    s.text(domainName, kNameBytes);
    s.text(userId, kNameBytes);
    s.text(programName, kNameBytes);
    s.ui4(processId);
    s.ui4(threadId);
    s.ui4(status);
    for (Result& result : results) {
      for (uint32_t& word : result.words) s.ui4(word);
      s.text(result.data, 199);
    }
    s.ui4(callType);
    s.text(errorQueue, kNameBytes);
    s.bytes(userData);
    s.ui4(elements);
  }
};

struct DirItemFields {
  int32_t option = 0;
  std::string dn;
  std::vector<std::pair<std::string, std::string>> pairs;
  void visit(StateStream& s) {
    s.integer(option);
    s.text(dn, pylx::kMaxStateBytes);
    int32_t count = static_cast<int32_t>(pairs.size());
    s.integer(count);
    if (!s.storing()) {
      pairs.clear();
      if (count < 0) count = 0;
    }
    // A count beyond the elements there fails at the first missing one.
    for (int32_t i = 0; i < count && SUCCEEDED(s.status()); ++i) {
      if (!s.storing()) pairs.emplace_back();
      s.text(pairs[i].first, pylx::kMaxStateBytes);
      s.text(pairs[i].second, pylx::kMaxStateBytes);
    }
  }
};

uint32_t themeOf(const VelaTheme& theme) {
  return static_cast<uint32_t>(static_cast<unsigned long>(theme));
}

}  // namespace

// The message implementation's fields, for the records above.
class PylxMessageAccess {
  template <size_t N>
  static std::string field(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
  }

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

  static void copyId(uint8_t (&field)[PYL_ID_SIZE], const std::vector<uint8_t>& bytes) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field));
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
    // The ids go into the record's fields, which the id objects show again,
    // so a getter and the next put see what the state carried.
    copyId(r.MsgId, f.msgId);
    copyId(r.CorrelId, f.correlId);
    impl.rebindIds();
    if (!full) {
      // The message that wrote the state named its data's copy under the
      // handle: the block behind it may go with that message.
      VelaSharedRef<VelaKeptILSData> kept = VelaKeptILSData::named(f.creation);
      if (!kept.get()) {
        impl.setIlsHandle(f.creation);
      } else {
        impl.m_ils = f.creation;
        impl.m_ilsKept = kept;
      }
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

  static void take(const VelaImplExceptionMessage& impl, ExceptionFields& f) {
    const PYLEXCEPTION& e = impl.m_exception;
    f.flags = e.ExceptionFlags;
    f.seconds = static_cast<uint32_t>(e.TimeStamp.Seconds);
    f.milliseconds = static_cast<uint32_t>(e.TimeStamp.Millisecs);
    const PYLVELACONFDATA& c = e.VelaConfData;
    f.elementName = field(c.ElementName);
    f.elementType = static_cast<uint32_t>(c.ElementType);
    f.queueName = field(c.QueueName);
    f.componentName = field(c.ComponentName);
    f.serviceName = field(c.ServiceName);
    f.nodeName = field(c.NodeName);
    const PYLSYSCONFDATA& y = e.SystemConfData;
    f.system = y.EnvironmentType;
    f.domainName = field(y.DomainName);
    f.userId = field(y.UserId);
    f.programName = field(y.ProgramName);
    f.processId = y.ProcessId;
    f.threadId = y.ThreadId;
    const PYLERROR& error = e.ErrorData.Error;
    f.status = error.Status;
    const PYLSUBERROR* results[] = {&error.Main, &error.Sub};
    for (int i = 0; i < 2; ++i) {
      const PYLSUBERROR& r = *results[i];
      const uint32_t words[] = {
          r.CompCode, r.ReturnCode, r.OpType, r.Reason, static_cast<uint32_t>(r.Position),
          r.ErrorType};
      std::copy(std::begin(words), std::end(words), f.results[i].words);
      f.results[i].data = field(r.Data);
    }
    f.callType = static_cast<uint32_t>(e.ErrorData.CallType);
    f.errorQueue = field(e.ErrorData.QueueName);
    const PYLUSERDATA& user = e.UserData;
    if (user.UserBuf.pBuffer && user.UserBufLen > 0)
      f.userData.assign(static_cast<const uint8_t*>(user.UserBuf.pBuffer),
                        static_cast<const uint8_t*>(user.UserBuf.pBuffer) + user.UserBufLen);
    f.elements = impl.m_elements;
  }
  static bool give(VelaImplExceptionMessage& impl, const ExceptionFields& f) {
    PYLEXCEPTION& e = impl.m_exception;
    e.ExceptionFlags = f.flags;
    e.TimeStamp.Seconds = static_cast<int32_t>(f.seconds);
    e.TimeStamp.Millisecs = static_cast<int32_t>(f.milliseconds);
    PYLVELACONFDATA& c = e.VelaConfData;
    copyTextField(c.ElementName, f.elementName.c_str());
    c.ElementType = static_cast<int32_t>(f.elementType);
    copyTextField(c.QueueName, f.queueName.c_str());
    copyTextField(c.ComponentName, f.componentName.c_str());
    copyTextField(c.ServiceName, f.serviceName.c_str());
    copyTextField(c.NodeName, f.nodeName.c_str());
    PYLSYSCONFDATA& y = e.SystemConfData;
    y.EnvironmentType = f.system;
    copyTextField(y.DomainName, f.domainName.c_str());
    copyTextField(y.UserId, f.userId.c_str());
    copyTextField(y.ProgramName, f.programName.c_str());
    y.ProcessId = f.processId;
    y.ThreadId = f.threadId;
    PYLERROR& error = e.ErrorData.Error;
    error.Status = f.status;
    PYLSUBERROR* results[] = {&error.Main, &error.Sub};
    for (int i = 0; i < 2; ++i) {
      PYLSUBERROR& r = *results[i];
      const uint32_t* w = f.results[i].words;
      r.CompCode = w[0];
      r.ReturnCode = w[1];
      r.OpType = w[2];
      r.Reason = w[3];
      r.Position = static_cast<int32_t>(w[4]);
      r.ErrorType = w[5];
      copyTextField(r.Data, f.results[i].data.c_str());
    }
    e.ErrorData.CallType = static_cast<int32_t>(f.callType);
    copyTextField(e.ErrorData.QueueName, f.errorQueue.c_str());
    impl.m_elements = f.elements;
    return impl.setUserBuffer(f.userData.data(), static_cast<int>(f.userData.size()));
  }

  static void take(const VelaImplDirItem& item, DirItemFields& f) {
    f.option = static_cast<int32_t>(item.m_option);
    f.dn = item.m_dn;
    f.pairs = item.m_pairs;
  }
  // The item is replaced and marked changed.
  static void give(VelaImplDirItem& item, DirItemFields& f) {
    item.m_option = static_cast<Vela::StoreOption>(f.option);
    item.m_dn = f.dn;
    item.m_hasDn = true;
    item.m_pairs = std::move(f.pairs);
    item.m_dirty = true;
  }

  // The copy of the message's inline-service data, kept now where the
  // layer lists the block (for the thread that got it only); null without
  // data.
  static VelaKeptILSData* keptIlsData(const VelaImplMessage& source) {
    if (source.m_ils == 0 || !source.m_ilsKept.get()) return nullptr;
    if (std::this_thread::get_id() == source.m_holder) source.m_ilsKept.get()->keep(source.m_ils);
    return source.m_ilsKept.get();
  }

  // A short state handed straight to another object of the process: the
  // target shares the source's inline-service data, kept now, rather than
  // a bare handle of a block that goes with the source.
  static void shareIlsData(const VelaImplMessage& source, VelaImplMessage& target) {
    if (target.m_ils == 0 || target.m_ils != source.m_ils) return;
    if (VelaKeptILSData* kept = keptIlsData(source))
      target.m_ilsKept = VelaSharedRef<VelaKeptILSData>(kept);
  }

  // A short state written into an array carries the handle as a number:
  // the data's copy, kept now, is named under it for the array's reader.
  static void nameIlsData(const VelaImplMessage& source) {
    if (VelaKeptILSData* kept = keptIlsData(source)) VelaKeptILSData::name(source.m_ils, *kept);
  }

  static VelaSecurityDef& security(VelaImplMsgOutgoing& impl) { return impl.m_security; }
  static const VelaSecurityDef& security(const VelaImplMsgOutgoing& impl) {
    return impl.m_security;
  }
};

namespace {

// A message's state array of the version, its content written by content.
template <class Content>
long writeMessage(const VelaImplMessage& impl, unsigned version, VARIANT& out, Content&& content) {
  if (version > 2) return E_INVALIDARG;
  if (version == 2) PylxMessageAccess::nameIlsData(impl);
  return pylx::writeState(version, out, content);
}

// Incoming messages and storables: message part and theme.
template <class Impl>
MessageState incomingState(const Impl& impl) {
  MessageState m;
  PylxMessageAccess::take(impl, m.message);
  m.theme = themeOf(impl.theme());
  return m;
}

template <class Impl>
long writeIncoming(const Impl& impl, unsigned version, VARIANT& out) {
  MessageState m = incomingState(impl);
  return writeMessage(impl, version, out, [&](StateStream& s) { visit(s, m, kTheme); });
}

// read(content) runs the reader's content over a state (an array's, or one
// copied from another object).
template <class Impl, class Read>
long readIncoming(Impl& impl, Read&& read) {
  MessageState m;
  bool full = true;
  HRESULT hr = read([&](StateStream& s) {
    full = s.full();
    visit(s, m, kTheme);
  });
  if (FAILED(hr)) return hr;
  if (!PylxMessageAccess::give(impl, m.message, full)) return E_OUTOFMEMORY;
  impl.setTheme(m.theme);
  return S_OK;
}

template <class Impl>
long readIncoming(Impl& impl, const VARIANT& in) {
  return readIncoming(impl, [&](auto&& content) { return pylx::readState(in, content); });
}

// Outgoing messages: message part, put options, security and what the
// class adds (take and give fill and apply those extras).
template <class Impl, class Take>
MessageState outgoingState(const Impl& impl, Take&& take) {
  MessageState m;
  PylxMessageAccess::take(impl, m.message);
  PylxStateAccess::take(impl.putOptions(), m.options);
  PylxStateAccess::take(*VelaImplAccess::impl(PylxMessageAccess::security(impl)), m.security);
  take(m);
  return m;
}

template <class Impl, class Take>
long writeOutgoing(const Impl& impl, unsigned parts, unsigned version, VARIANT& out, Take&& take) {
  MessageState m = outgoingState(impl, take);
  return writeMessage(impl, version, out, [&](StateStream& s) { visit(s, m, parts); });
}

template <class Impl, class Read, class Give>
long readOutgoingWith(Impl& impl, unsigned parts, Read&& read, Give&& give) {
  MessageState m;
  bool full = true;
  HRESULT hr = read([&](StateStream& s) {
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

template <class Impl, class Give>
long readOutgoing(Impl& impl, unsigned parts, const VARIANT& in, Give&& give) {
  return readOutgoingWith(
      impl, parts, [&](auto&& content) { return pylx::readState(in, content); }, give);
}

template <class Impl, class Take, class Give>
long copyOutgoing(const Impl& source, unsigned parts, unsigned version, Impl& target, Take&& take,
                  Give&& give) {
  MessageState m = outgoingState(source, take);
  if (version > 2) return E_INVALIDARG;
  const long hr = readOutgoingWith(
      target, parts,
      [&](auto&& content) {
        return pylx::copyState(
            version, [&](StateStream& s) { visit(s, m, parts); }, content);
      },
      give);
  if (SUCCEEDED(hr)) PylxMessageAccess::shareIlsData(source, target);
  return hr;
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
long pylxCopyState(const VelaBeResponse& source, unsigned int version, VelaBeResponse& target) {
  return copyOutgoing(*VelaImplAccess::impl(source), kOptions, version,
                      *VelaImplAccess::impl(target), noExtras, noExtras);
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
long pylxCopyState(const VelaClientRequest& source, unsigned int version,
                   VelaClientRequest& target) {
  const VelaImplClientRequest& from = *VelaImplAccess::impl(source);
  VelaImplClientRequest& impl = *VelaImplAccess::impl(target);
  return copyOutgoing(
      from, kOptions | kService, version, impl,
      [&](MessageState& m) { m.service = from.serviceName(); },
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

long pylxWriteState(const VelaExceptionMessage& object, unsigned int version, VARIANT& out) {
  const VelaImplExceptionMessage& impl = *VelaImplAccess::impl(object);
  MessageState m;
  ExceptionFields e;
  PylxMessageAccess::take(impl, m.message);
  m.theme = themeOf(impl.theme());
  PylxMessageAccess::take(impl, e);
  return writeMessage(impl, version, out, [&](StateStream& s) {
    visit(s, m, kTheme);
    if (s.full()) e.visit(s);
  });
}
long pylxReadState(VelaExceptionMessage& object, const VARIANT& in) {
  VelaImplExceptionMessage& impl = *VelaImplAccess::impl(object);
  MessageState m;
  ExceptionFields e;
  bool full = true;
  HRESULT hr = pylx::readState(in, [&](StateStream& s) {
    full = s.full();
    visit(s, m, kTheme);
    if (full) e.visit(s);
  });
  if (FAILED(hr)) return hr;
  if (!PylxMessageAccess::give(impl, m.message, full)) return E_OUTOFMEMORY;
  impl.setTheme(m.theme);
  return !full || PylxMessageAccess::give(impl, e) ? S_OK : E_OUTOFMEMORY;
}

long pylxWriteState(const VelaDirectoryItem& object, unsigned int version, VARIANT& out) {
  DirItemFields f;
  PylxMessageAccess::take(*VelaImplAccess::impl(object), f);
  return pylx::writeFields(f, version, out);
}
long pylxReadState(VelaDirectoryItem& object, const VARIANT& in) {
  DirItemFields f;
  return pylx::readFields(in, f, [&](bool) {
    PylxMessageAccess::give(*VelaImplAccess::impl(object), f);
    return true;
  });
}
