/*
 * Forwards message construction, copying and writing to an implementation object held in m_impl.
 * Constructors with simpler arguments delegate until one of two bodies calls createMessage or
 * parseMessage; the write overloads likewise end in a single call. Those calls go through run,
 * which passes the public function's name to zemphf::guarded.
 */
#include "zemphf/zem_message.h"

#include <utility>

#include "fields/null_impl.h"
#include "handles/guard.h"
#include "messages/message_steps.h"
#include "strings/str_access.h"
#include "zemphf/zem_mh_msg_impl.h"
#include "zemutil/data_buffer.h"

namespace {

template <typename Body>
auto run(const char* function, Body&& body) {
  return zemphf::guarded(function, zemphf::UNIT_MESSAGE, std::forward<Body>(body));
}

// Folds a type and an encoding into one options object, so that the delegating constructors can
// build it inside their initializer lists.
ZemMsgCreateOptions optionsOf(ZemMessage::Type type, const ZemEncoding& encoding) {
  ZemMsgCreateOptions options(type);
  options.setEncoding(encoding);
  return options;
}

}  // namespace

ZemMessage::ZemMessage() = default;

ZemMessage::ZemMessage(const ZemStr& formatName, const ZemMsgCreateOptions& options) {
  m_impl = run("ZemMessage::ZemMessage",
               [&] { return zemphf::createMessage(ZemStrAccess::toUni(formatName), options); });
}

ZemMessage::ZemMessage(const ZemStr& formatName, Type type)
    : ZemMessage(formatName, ZemMsgCreateOptions(type)) {}

ZemMessage::ZemMessage(const void* data, unsigned int length, const ZemStr& formatName,
                       const ZemMsgCreateOptions& options) {
  m_impl = run("ZemMessage::ZemMessage", [&] {
    return zemphf::parseMessage(data, length, ZemStrAccess::toUni(formatName), options);
  });
}

ZemMessage::ZemMessage(const void* data, unsigned int length, const ZemStr& formatName, Type type,
                       const ZemEncoding& encoding)
    : ZemMessage(data, length, formatName, optionsOf(type, encoding)) {}

// The encoding comes from the buffer itself, so it must be set on the buffer before the message is
// constructed.
ZemMessage::ZemMessage(const ZemStr& formatName, const ZemDataBuffer& data, Type type)
    : ZemMessage(data.getBuffer(), data.getDataLen(), formatName,
                 optionsOf(type, data.getEncoding())) {}

ZemMessage::ZemMessage(const ZemDataBuffer& data, Type type) : ZemMessage(ZemStr(), data, type) {}

ZemMessage::ZemMessage(const ZemMessage& other) : ZemField() {
  m_impl = run("ZemMessage::ZemMessage(const ZemMessage&)", [&] { return other.m_impl->clone(); });
}

ZemMessage::ZemMessage(const ZemDcObjectRef& ref) : ZemField(ref) {}

ZemMessage& ZemMessage::operator=(const ZemMessage& other) {
  // Compares implementations rather than addresses, which covers self-assignment as well as two
  // messages sharing one implementation.
  if (other.m_impl == m_impl) return *this;
  // Cloning comes before the old implementation is released: if clone raises, this message still
  // holds its previous content.
  ZemMhFieldIface* copy = run("ZemMessage::operator =", [&] { return other.m_impl->clone(); });
  std::exchange(m_impl, copy)->release();
  return *this;
}

ZemStr ZemMessage::getFormatName() const {
  return run("ZemMessage::getFormatName",
             [&] { return ZemStrAccess::fromUni(m_impl->getFormatName()); });
}

ZemStr ZemMessage::getXmlDocName() const {
  return run("ZemMessage::getXmlDocName",
             [&] { return ZemStrAccess::fromUni(m_impl->getXmlDocName()); });
}

void ZemMessage::write(ZemDataBuffer& out) const { write(out, ZemMsgWriteOptions(0)); }

void ZemMessage::write(ZemDataBuffer& out, const ZemEncoding& encoding) const {
  ZemMsgWriteOptions options(0);
  options.setEncoding(encoding);
  write(out, options);
}

void ZemMessage::write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) const {
  run("ZemMessage::write", [&] { m_impl->write(out, options); });
}

// Does not go through run, whose plain auto return type drops references: the result would be a
// temporary copy and the returned reference would dangle. Do not keep the reference across an
// assignment, which replaces m_impl.
const ZemEncoding& ZemMessage::getLastEncoding() const { return m_impl->getLastEnc(); }
