// ZemField: a thin facade over its implementation object. It adds the
// sharing of implementations between copies, the trace of each operation,
// the protected region (DOM exceptions, out of memory) and the conversion
// of its value types.
#include "zemphf/zem_field.h"

#include <utility>

#include "core/trace.h"
#include "fields/null_impl.h"
#include "handles/guard.h"
#include "handles/secret_name.h"
#include "handles/trace_forms.h"
#include "strings/str_access.h"
#include "values/range_access.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

using zemphf::form;
using zemphf::masked;

// Entry trace with the handle, then the operation's own items.
#define FIELD_TRACE(name, args) \
  ZEMPHF_TRACE(name, << "this(" << static_cast<const void*>(this) << ") " args)

// Whether this field's value is shown masked; asked only when a line is written.
#define FIELD_SECRET zemphf::namesSecret(*m_impl)

namespace {

// The data core's traces ask this while they show a value of the field.
bool holdsSecret(const void* impl) noexcept {
  // A static_cast from void* is valid only for the pointer type that went in. run passes a
  // ZemMhFieldIface pointer, so do not hand over a pointer to a derived class or to the ZemField.
  // The const_cast is needed because namesSecret takes a non-const field.
  return zemphf::namesSecret(*static_cast<ZemMhFieldIface*>(const_cast<void*>(impl)));
}

// The operation in the protected region, inside the field's secret scope.
template <typename Body>
auto run(const ZemMhFieldIface* impl, const char* function, Body&& body) {
  // The scope lasts for the whole guarded call and ends when it returns or raises, so traces
  // written deeper down can ask about this field while the operation works on its value.
  const ZemSecretScope scope(&holdsSecret, impl);
  // Handing the result straight on lets this work for bodies that return a value and for those
  // that return nothing.
  return zemphf::guarded(function, zemphf::UNIT_FIELD, std::forward<Body>(body));
}

}  // namespace

// A default handle points at the shared null implementation instead of holding a null pointer. The
// other members can therefore call through m_impl without a test, and the null implementation
// decides what to answer and what to raise.
ZemField::ZemField() : m_impl(&ZemMhNullImpl::get()) { FIELD_TRACE("ZemField::ZemField", ); }

ZemField::ZemField(const ZemField& f) : m_impl(f.m_impl) {
  FIELD_TRACE("ZemField::ZemField(const ZemField&)", << "&f(" << static_cast<const void*>(&f)
                                                     << ") f.m_impl("
                                                     << static_cast<const void*>(f.m_impl) << ") ");
  // The copy holds a reference of its own, which its destructor gives back. Without this the first
  // handle destroyed would release the implementation under the other.
  m_impl->capture();
}

// A new implementation already carries the one reference that this handle owns, so there is no
// capture. The object is wrapped as an ordinary value: not a default one, and with no options.
ZemField::ZemField(const ZemDcObjectRef& ref) : m_impl(new ZemMhFieldImpl(ref, false, 0)) {
  FIELD_TRACE("ZemField::ZemField(ZemDcObjectRef&)", );
}

// Takes over the caller's reference without a capture; the navigation methods below rely on this
// for the pointers they receive. Passing a pointer that is merely borrowed would lead to one
// release too many, so capture it first.
ZemField::ZemField(ZemMhFieldIface* impl) : m_impl(impl) {
  FIELD_TRACE("ZemField::ZemField(ZemMhFieldIface*)",
              << "impl(" << static_cast<const void*>(impl) << ") ");
}

ZemField& ZemField::operator=(const ZemField& f) {
  FIELD_TRACE("ZemField::operator =", << "&f(" << static_cast<const void*>(&f) << ") f.m_impl("
                                      << static_cast<const void*>(f.m_impl) << ") ");
  // Skips self-assignment as well as assignment between two handles that already share an
  // implementation.
  if (f.m_impl != m_impl) {
    // The new implementation is captured before the old one is released, in case the old one is
    // what keeps it alive.
    f.m_impl->capture();
    // m_impl is switched before the old implementation is released, so the handle does not point
    // at an object that may be going away.
    std::exchange(m_impl, f.m_impl)->release();
  }
  return *this;
}

ZemField::~ZemField() {
  FIELD_TRACE("ZemField::~ZemField", );
  // May destroy the implementation, so nothing may use m_impl after this.
  m_impl->release();
}

// Queries

#define FIELD_QUERY(Result, method, name, call)              \
  Result ZemField::method() const {                          \
    FIELD_TRACE(name, );                                     \
    Result result = run(m_impl, name, [&] { return call; }); \
    ZEMPHF_TRACE_RETURN(result);                             \
    return result;                                           \
  }

// Each query traces its entry, runs its call in the protected region, then traces and returns the
// result. When the call raises, control leaves before the result line, so an entry without a
// "Return" line points to an error. getFlags differs from the rest: it tests for an invalid field
// first and answers 0 without asking the implementation for flags.
FIELD_QUERY(ZemField::Type, getType, "ZemField::getType", m_impl->getType())
FIELD_QUERY(ZemField::NumericType, getNumericType, "ZemField::getNumericType", m_impl->getNumType())
FIELD_QUERY(ZemField::DateType, getDateType, "ZemField::getDateType", m_impl->getDateType())
FIELD_QUERY(bool, isInvalid, "ZemField::isInvalid", m_impl->isInvalid())
FIELD_QUERY(bool, isGroup, "ZemField::isGroup", m_impl->isGroup())
FIELD_QUERY(bool, isArray, "ZemField::isArray", m_impl->isArray())
FIELD_QUERY(bool, isRoot, "ZemField::isRoot", m_impl->isRoot())
FIELD_QUERY(bool, isEmpty, "ZemField::isEmpty", m_impl->isEmpty())
FIELD_QUERY(bool, isDefaultValue, "ZemField::isDefaultValue", m_impl->isDefaultValue())
FIELD_QUERY(bool, isNil, "ZemField::isNil", m_impl->isNil())
FIELD_QUERY(bool, getBool, "ZemField::getBool", m_impl->getBool())
FIELD_QUERY(unsigned int, getArrayLen, "ZemField::getArrayLen", m_impl->getArrayLen())
FIELD_QUERY(unsigned int, getFlags, "ZemField::getFlags",
            m_impl->isInvalid() ? 0u : m_impl->getFlags())

#define FIELD_TEXT_QUERY(method, name, call, secretive)                             \
  ZemStr ZemField::method() const {                                                 \
    FIELD_TRACE(name, );                                                            \
    ZemStr result = run(m_impl, name, [&] { return ZemStrAccess::fromUni(call); }); \
    ZEMPHF_TRACE_RETURN(masked(secretive&& FIELD_SECRET, form(result)));            \
    return result;                                                                  \
  }

FIELD_TEXT_QUERY(getName, "ZemField::getName", m_impl->getName(), false)
FIELD_TEXT_QUERY(getNumber, "ZemField::getNumber", m_impl->getNumber(), true)
FIELD_TEXT_QUERY(getNsPrefix, "ZemField::getNsPrefix", m_impl->getNsPrefix(), false)
FIELD_TEXT_QUERY(getNsUri, "ZemField::getNsUri", m_impl->getNsUri(), false)
FIELD_TEXT_QUERY(getLocalPart, "ZemField::getLocalPart", m_impl->getLocalPart(), false)
FIELD_TEXT_QUERY(getCharacterData, "ZemField::getCharacterData", m_impl->getCharData(), true)

#define FIELD_RANGE_QUERY(method, name, call)                                          \
  ZemRange ZemField::method() const {                                                  \
    FIELD_TRACE(name, );                                                               \
    ZemRange result = run(m_impl, name, [&] { return ZemRangeAccess::fromUt(call); }); \
    ZEMPHF_TRACE_RETURN(form(result));                                                 \
    return result;                                                                     \
  }

FIELD_RANGE_QUERY(getValueLenRange, "ZemField::getValueLenRange", m_impl->getValueLenRange())
FIELD_RANGE_QUERY(getArrayLenRange, "ZemField::getArrayLenRange", m_impl->getArrayLenRange())

unsigned int ZemField::getNumOfFields(unsigned int opt) const {
  // Written out by hand because the query macro has no place for an argument.
  FIELD_TRACE("ZemField::getNumOfFields", << "opt(" << opt << ") ");
  const unsigned int result =
      run(m_impl, "ZemField::getNumOfFields", [&] { return m_impl->getNumOfFields(opt); });
  ZEMPHF_TRACE_RETURN(result);
  return result;
}

// Navigation

ZemField ZemField::getField(const ZemStr& name, SearchOpt opt) const {
  FIELD_TRACE("ZemField::getField(ZemStr)", << "name(" << form(name) << ") opt(" << opt << ") ");
  // The name is converted inside the body, so running out of memory there is reported like a
  // failure of the lookup itself. The pointer that comes back is adopted by the new handle.
  return run(m_impl, "ZemField::getField(ZemStr)",
             [&] { return ZemField(m_impl->getField(ZemStrAccess::toUni(name), opt, false)); });
}

// Same path as getField by name, except that the last argument is true; the implementation decides
// what that changes.
ZemField ZemField::findField(const ZemStr& name, SearchOpt opt) const {
  FIELD_TRACE("ZemField::findField", << "name(" << form(name) << ") opt(" << opt << ") ");
  return run(m_impl, "ZemField::findField",
             [&] { return ZemField(m_impl->getField(ZemStrAccess::toUni(name), opt, true)); });
}

ZemField ZemField::getField(unsigned int index, unsigned int opt) const {
  FIELD_TRACE("ZemField::getField(size_t)", << "idx(" << index << ") opt(" << opt << ") ");
  return run(m_impl, "ZemField::getField(size_t)",
             [&] { return ZemField(m_impl->getField(index, opt)); });
}

// The index is passed on unchecked, so range checking belongs to the implementation. On a
// formatted view the element comes back with the view's format.
ZemField ZemField::at(unsigned int i) const {
  FIELD_TRACE("ZemField::at", << "i(" << i << ") ");
  return run(m_impl, "ZemField::at", [&] { return ZemField(m_impl->at(i)); });
}

ZemField ZemField::getParent() const {
  FIELD_TRACE("ZemField::getParent", );
  return run(m_impl, "ZemField::getParent", [&] { return ZemField(m_impl->getParent()); });
}

// When a formatted view has no default value, the null implementation comes back, so test the
// returned handle with isInvalid before using it.
ZemField ZemField::getDefault() const {
  FIELD_TRACE("ZemField::getDefault", );
  return run(m_impl, "ZemField::getDefault", [&] { return ZemField(m_impl->getDefault()); });
}

// Leaves this handle as it was and returns another one onto the same field: with BINARY_HEX,
// storing the bytes 01 AB through the result makes this field's text "01AB".
ZemField ZemField::applyFormat(const ZemFieldFormat& fmt) const {
  FIELD_TRACE("ZemField::applyFormat", );
  return run(m_impl, "ZemField::applyFormat", [&] { return ZemField(m_impl->applyFormat(fmt)); });
}

// Structure

void ZemField::setArrayLen(unsigned int len) const {
  // Modifying members such as this one can be const because the handle itself does not change,
  // only the shared implementation. Other copies of the handle see the effect.
  FIELD_TRACE("ZemField::setArrayLen", << "len(" << len << ") ");
  run(m_impl, "ZemField::setArrayLen", [&] { m_impl->setArrayLen(len); });
}

void ZemField::setEmpty() const {
  FIELD_TRACE("ZemField::setEmpty", );
  run(m_impl, "ZemField::setEmpty", [&] { m_impl->setEmpty(); });
}

void ZemField::setNil() const {
  FIELD_TRACE("ZemField::setNil", );
  run(m_impl, "ZemField::setNil", [&] { m_impl->setNil(); });
}

void ZemField::declareNs(const ZemStr& name, const ZemStr& prefix, const ZemStr& uri) {
  FIELD_TRACE("ZemField::declareNs", << "name(" << form(name) << ") prefix(" << form(prefix)
                                     << ") uri(" << form(uri) << ") ");
  run(m_impl, "ZemField::declareNs", [&] {
    // The three texts are converted before the call is made, so a failed conversion declares
    // nothing.
    m_impl->declareNs(ZemStrAccess::toUni(name), ZemStrAccess::toUni(prefix),
                      ZemStrAccess::toUni(uri));
  });
}

void ZemField::setCharacterData(const ZemStr& text) {
  // The value is text that may be a secret, so it goes through the mask. The field's name is
  // looked up only if the line is really written.
  FIELD_TRACE("ZemField::setCharacterData", << "text(" << masked(FIELD_SECRET, form(text)) << ") ");
  run(m_impl, "ZemField::setCharacterData",
      [&] { m_impl->setCharData(ZemStrAccess::toUni(text)); });
}

// Setters

#define FIELD_SET(Arg, name, item, call)                                \
  void ZemField::set(Arg val) const {                                   \
    FIELD_TRACE(name, << "val(" << masked(FIELD_SECRET, item) << ") "); \
    run(m_impl, name, [&] { call; });                                   \
  }

// One setter for each C++ type keeps overload resolution exact. The implementation has no long
// forms, so long and unsigned long are cast to the 64-bit types; passed unchanged they would be
// ambiguous. set(7L) therefore arrives as the 64-bit integer 7. The entry line is written before
// the call, so it is there even when the value is refused.
FIELD_SET(int, "ZemField::set(int)", val, m_impl->set(val))
FIELD_SET(long, "ZemField::set(long)", val, m_impl->set(static_cast<ZEMINT64>(val)))
FIELD_SET(unsigned int, "ZemField::set(unsigned int)", val, m_impl->set(val))
FIELD_SET(unsigned long, "ZemField::set(unsigned long)", val,
          m_impl->set(static_cast<ZEMUINT64>(val)))
FIELD_SET(ZEMINT64, "ZemField::set(ZEMINT64)", val, m_impl->set(val))
FIELD_SET(ZEMUINT64, "ZemField::set(ZEMUINT64)", val, m_impl->set(val))
FIELD_SET(double, "ZemField::set(double)", val, m_impl->set(val))
FIELD_SET(const ZemQName&, "ZemField::set(ZemQName)", form(val), m_impl->set(val))
FIELD_SET(const ZemDuration&, "ZemField::set(ZemDuration)", form(val), m_impl->set(val))
FIELD_SET(const ZemDateEx&, "ZemField::set(ZemDateEx)", form(val), m_impl->set(val))

void ZemField::set(const ZemStr& str) const {
  FIELD_TRACE("ZemField::set(ZemStr)", << "str(" << masked(FIELD_SECRET, form(str)) << ") ");
  // Conversion to the internal string runs inside the protected region, after the entry has been
  // traced.
  run(m_impl, "ZemField::set(ZemStr)", [&] { m_impl->set(ZemStrAccess::toUni(str)); });
}

void ZemField::setNumber(const ZemStr& str) const {
  FIELD_TRACE("ZemField::setNumber", << "str(" << masked(FIELD_SECRET, form(str)) << ") ");
  // The implementation checks the digits: on an integer field "42x" raises 20202 and the earlier
  // value stays.
  run(m_impl, "ZemField::setNumber", [&] { m_impl->setNumber(ZemStrAccess::toUni(str)); });
}

// Having its own name keeps this out of the set overloads, where a pointer argument could convert
// to bool without notice.
void ZemField::setBool(bool b) const {
  FIELD_TRACE("ZemField::setBool", << "b(" << (b ? 1 : 0) << ") ");
  run(m_impl, "ZemField::setBool", [&] { m_impl->setBool(b); });
}

void ZemField::set(const ZemDataBuffer& buf) const {
  FIELD_TRACE("ZemField::set(ZemDataBuffer)", << "buf(" << masked(FIELD_SECRET, form(buf)) << ") ");
  // The dump writes raw bytes and has no masked form, so it is left out altogether for a secret
  // field. The level is tested first, which avoids the name lookup while detail tracing is off.
  if (trc.on(VOB_TRACE_DETAIL) && !FIELD_SECRET)
    trc.dump(__LINE__, buf.getBuffer(), buf.getDataLen()) << "Detail - data" << std::flush;
  run(m_impl, "ZemField::set(ZemDataBuffer)", [&] { m_impl->set(buf); });
}

// A null pointer counts as no data whatever the length: set(nullptr, 5) passes an empty buffer.
// Trace and protection come from the buffer overload called at the end.
void ZemField::set(const void* data, unsigned int len) const {
  // The buffer only lends the caller's bytes to the setter.
  const ZemDataBuffer buffer(static_cast<char*>(const_cast<void*>(data)), data ? len : 0);
  set(buffer);
}

void ZemField::set(const ZemDate& d) const {
  // Only the parts that belong to the status are copied, and the ZemDateEx overload does the
  // tracing and storing. A status outside the three cases passes on a default-constructed date,
  // left for the implementation to judge.
  ZemDateEx date;
  switch (d.getStatus()) {
    case ZemDate::DATE:
      date.setDate(d.getYear(), d.getMonth(), d.getDay());
      break;
    case ZemDate::TIME:
      date.setTime(d.getHours(), d.getMinutes(), d.getSeconds(), d.getMsecs());
      break;
    case ZemDate::DATETIME:
      date.set(d.getYear(), d.getMonth(), d.getDay(), d.getHours(), d.getMinutes(), d.getSeconds(),
               d.getMsecs());
      break;
    default:
      break;
  }
  set(date);
}

void ZemField::set(const ZemField& f) const {
  FIELD_TRACE("ZemField::set(ZemField)", << "&f(" << static_cast<const void*>(&f) << ") f.m_impl("
                                         << static_cast<const void*>(f.m_impl) << ") ");
  run(m_impl, "ZemField::set(ZemField)", [&] {
    // Compares implementations, not handles, so a copy of this handle counts as the same object.
    // The error raised here passes through the protected region unchanged.
    if (f.m_impl == m_impl)
      zemphf::raise(ZEMRC_INVALID_PARAM, "Source and target fields are the same object.",
                    "ZemField::set(ZemField)", zemphf::UNIT_FIELD, VobError::API, __LINE__);
    m_impl->set(*f.m_impl);
  });
}

// Getters

#define FIELD_GET(Arg, name, item, call)                                                     \
  void ZemField::get(Arg& val) const {                                                       \
    FIELD_TRACE(name, );                                                                     \
    run(m_impl, name, [&] { call; });                                                        \
    if (trc.on(VOB_TRACE_FLOW))                                                              \
      trc.os(__LINE__) << "Flow - val(" << masked(FIELD_SECRET, item) << ") " << std::flush; \
  }

// The value is read straight into the caller's variable in most forms, so what it holds after an
// error depends on the implementation; the long and text forms use a local instead. The "Flow"
// line follows the read and appears only on success. ZemDateEx passes false as the second
// argument, where the ZemDate getter passes true.
FIELD_GET(int, "ZemField::get(int)", val, m_impl->get(val))
FIELD_GET(unsigned int, "ZemField::get(unsigned int)", val, m_impl->get(val))
FIELD_GET(ZEMINT64, "ZemField::get(ZEMINT64)", val, m_impl->get(val))
FIELD_GET(ZEMUINT64, "ZemField::get(ZEMUINT64)", val, m_impl->get(val))
FIELD_GET(double, "ZemField::get(double)", val, m_impl->get(val))
FIELD_GET(ZemQName, "ZemField::get(ZemQName)", form(val), m_impl->get(val))
FIELD_GET(ZemDuration, "ZemField::get(ZemDuration)", form(val), m_impl->get(val))
FIELD_GET(ZemDateEx, "ZemField::get(ZemDateEx)", form(val), m_impl->get(val, false))
// The long forms read 64 bits and write the variable only on success.
FIELD_GET(long, "ZemField::get(long)", val, ZEMINT64 read = 0; m_impl->get(read);
          val = static_cast<long>(read))
FIELD_GET(unsigned long, "ZemField::get(unsigned long)", val, ZEMUINT64 read = 0; m_impl->get(read);
          val = static_cast<unsigned long>(read))
FIELD_GET(ZemStr, "ZemField::get(ZemStr)", form(val), VobUniString read; m_impl->get(read);
          val = ZemStrAccess::fromUni(read))

void ZemField::get(ZemDataBuffer& buf) const {
  FIELD_TRACE("ZemField::get(ZemDataBuffer)", );
  // Through a formatted view the buffer is emptied before decoding, so do not count on its old
  // content after an error.
  run(m_impl, "ZemField::get(ZemDataBuffer)", [&] { m_impl->get(buf); });
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - buf(" << masked(FIELD_SECRET, form(buf)) << ") " << std::flush;
  // Same rule as in the setter: the unmasked dump is written only for a field that is not secret.
  if (trc.on(VOB_TRACE_DETAIL) && !FIELD_SECRET)
    trc.dump(__LINE__, buf.getBuffer(), buf.getDataLen()) << "Detail - data" << std::flush;
}

void ZemField::get(ZemDate& d) const {
  FIELD_TRACE("ZemField::get(ZemDate)", );
  ZemDateEx dex;
  // Read into a local ZemDateEx first, so an error leaves the caller's d untouched.
  run(m_impl, "ZemField::get(ZemDate)", [&] { m_impl->get(dex, true); });
  // Milliseconds are the finest part handed over; microseconds in dex are dropped. A status with
  // no case here, such as GYEAR, leaves d as the caller passed it in.
  switch (dex.getStatus()) {
    case ZemDateEx::DATE:
      d.setDate(dex.getYear(), dex.getMonth(), dex.getDay());
      break;
    case ZemDateEx::TIME:
      d.setTime(dex.getHours(), dex.getMinutes(), dex.getSeconds(), dex.getMilliseconds());
      break;
    case ZemDateEx::DATETIME:
      d.set(dex.getYear(), dex.getMonth(), dex.getDay(), dex.getHours(), dex.getMinutes(),
            dex.getSeconds(), dex.getMilliseconds());
      break;
    default:
      break;
  }
  // Shows dex rather than d, so the trace keeps the microseconds and any status that was not
  // carried over.
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - dex(" << masked(FIELD_SECRET, form(dex)) << ") " << std::flush;
}
