// The tag and length prefixes of a primitive, read and written in the
// order of the prefix type. The number in a length field may count the
// field itself and the tag besides the value.
#include <ostream>

#include "vobutil/insert.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemfmt/syntax_object.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrprm";
using Scope = VobPrimitiveDefScope;
// The two options are tested as separate bits, so a value of 3 counts both the length field and
// the tag.
constexpr int32_t kIncludesSelf = 1;
constexpr int32_t kIncludesTag = 2;
// A length field's width grows with its number at most this often before
// it settles (one more digit each time).
constexpr int kMaxLengthSettling = 12;

// A definition without a prefix type reads as NONE, and parsePrefix and formatPrefix then finish
// before they create a tag or length object.
Scope::PrefixType prefixTypeOf(const VobPrimitiveDefImpl& def) {
  return def.prefixType().hasValue() ? def.prefixType().value() : Scope::NONE;
}

int32_t lengthOptionsOf(const VobPrimitiveDefImpl& def) {
  return def.lengthOptions().hasValue() ? def.lengthOptions().value() : Scope::LENGTHOPT_NONE;
}

// Turns a locker that holds no syntax object into a failed check that names the locker, instead of
// a null dereference in the caller.
ZemRawSyntaxObject& need(ZemRawSOLocker& locker, const char* check) {
  if (!locker.get()) zemThrowCheck(check, __LINE__, kFile);
  return *locker.get();
}

// Runs the prefixes in the order of the prefix type.
template <typename Step>
void inOrder(Scope::PrefixType type, ZemRawSOLocker& tag, ZemRawSOLocker& length, Step step) {
  // Reading and writing both come through here, so the two directions cannot disagree on the
  // order. NONE has no case and would fail the check, which is why callers return on it first.
  switch (type) {
    case Scope::LENGTH:
      step(length, "lengthSo.get()");
      break;
    case Scope::TAG:
      step(tag, "tagSo.get()");
      break;
    case Scope::LENGTH_TAG:
      step(length, "lengthSo.get()");
      step(tag, "tagSo.get()");
      break;
    case Scope::TAG_LENGTH:
      step(tag, "tagSo.get()");
      step(length, "lengthSo.get()");
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
}

// The tag and length syntax objects of a primitive for one call.
struct PrefixLockers {
  // Both objects are asked for whatever the prefix type is. Whether one had to exist is decided
  // later by need(), for just the prefixes the type or the length options use.
  PrefixLockers(ZemActor& actor, const VobPrimitiveDef& def) {
    tag.createSo(def.tag(), actor, def);
    length.createSo(def.length(), actor, def);
  }
  ZemRawSOLocker tag{ZemRawSyntaxObject::SR_PRIMITIVE_TAG};
  ZemRawSOLocker length{ZemRawSyntaxObject::SR_PRIMITIVE_LENGTH};
};

// A negative length counts as nothing taken, since the plain cast would turn -1 into 4294967295.
uint32_t bytesTaken(const ZemRawSyntaxObject& so) {
  const int32_t taken = so.getLength();
  return taken < 0 ? 0 : static_cast<uint32_t>(taken);
}

}  // namespace

void ZemRawPrimitive::parsePrefix(ZemActor& actor) {
  const Scope::PrefixType type = prefixTypeOf(impl_);
  if (type == Scope::NONE) return;
  PrefixLockers lockers(actor, def_);
  ZemRawSOLocker& tag = lockers.tag;
  ZemRawSOLocker& length = lockers.length;
  inOrder(type, tag, length, [&](ZemRawSOLocker& locker, const char* check) {
    need(locker, check);
    locker.parseSo(actor);
  });
  // A lone tag says nothing about the size of the value, so knownLength_ is left as it was.
  if (type == Scope::TAG) return;
  parseLength(actor, tag, length);
}

// Reduces the number in the length field to the size of the value alone. With a 2-byte tag, a
// 3-byte length field and both options set, a number of 15 becomes 15 - 3 - 2 = 10. The prefixes
// must have been parsed before, because their taken bytes are what is subtracted.
void ZemRawPrimitive::parseLength(ZemActor& actor, ZemRawSOLocker& tag, ZemRawSOLocker& length) {
  VobRc rc;
  const int32_t read = need(length, "lengthSo.get()").getLengthValue(rc);
  if (rc.isError())
    mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", rc.getMsg() ? rc.getMsg() : "", 0);
  std::ostream* debug = actor.getDebug();
  const std::string indent(static_cast<size_t>(actor.getLogIndent() > 0 ? actor.getLogIndent() : 0),
                           ' ');
  if (debug) *debug << '\n' << indent << "Parsed length: " << read;
  uint32_t number = static_cast<uint32_t>(read);
  // The subtraction is unsigned, so the comparison has to come first: 2 less 3 would wrap round to
  // a huge length.
  const auto subtract = [&](uint32_t taken) {
    if (number < taken)
      mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)",
               VobInsert::subst("Length value is less than the length of the prefix. Length: '%s'.",
                                VobIntInsert(read)),
               0);
    number -= taken;
  };
  const int32_t options = lengthOptionsOf(impl_);
  if (options & kIncludesSelf) subtract(bytesTaken(*length.get()));
  if (options & kIncludesTag) subtract(bytesTaken(need(tag, "tagSo.get()")));
  // The width limits the value without its prefixes, so it is checked after the subtractions, and
  // knownLength_ is set after that check.
  if (!impl_.width().value().includes(static_cast<int32_t>(number)))
    mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)",
             VobInsert::subst("Length value is not within the primitive's width. Length: '%s'.",
                              VobIntInsert(number)),
             0);
  knownLength_ = static_cast<int32_t>(number);
  if (debug) *debug << ", data length: " << number << '\n';
}

void ZemRawPrimitive::checkWidth(ZemActor& actor, int32_t length) const {
  if (!impl_.width().value().includes(length))
    raise(actor, ZEMRC_FORMAT_ERROR, "(20000+6)",
          VobInsert::subst("Value does not meet primitive width. Value width: '%s'.",
                           VobIntInsert(length)));
}

// Measures the value, works out the number for the length field and only then writes the prefixes.
// With a 10-byte value, a 2-byte tag, a 3-byte length field and both options, the number goes from
// 12 to 15. The width is checked even when there is no prefix.
void ZemRawPrimitive::formatPrefix(ZemActor& actor) {
  const int32_t valueLength = getOutLength(actor, ZemDcObjectRef());
  checkWidth(actor, valueLength);
  const Scope::PrefixType type = prefixTypeOf(impl_);
  if (type == Scope::NONE) return;
  PrefixLockers lockers(actor, def_);
  ZemRawSOLocker& tag = lockers.tag;
  ZemRawSOLocker& length = lockers.length;
  if (type != Scope::TAG) {
    const int32_t options = lengthOptionsOf(impl_);
    int64_t counted = valueLength;
    if (options & kIncludesTag)
      counted += need(tag, "tagSo.get()").getOutLength(actor, ZemDcObjectRef());
    ZemRawSyntaxObject& field = need(length, "lengthSo.get()");
    VobRc rc;
    int64_t number = counted;
    // The sum is kept in 64 bits, so a number above the INT32 range is caught before the narrowing
    // cast, and the error text can still show it whole.
    const auto set = [&](int64_t n) {
      number = n;
      if (n > 0x7FFFFFFF) {
        rc.setRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED),
                 std::string("Number ") + std::to_string(n) + " does not fit INT32.");
        return;
      }
      field.setLengthValue(rc, actor, static_cast<int32_t>(n));
    };
    set(counted);
    // A field that counts itself is measured holding its own number until
    // its width stops changing (9 digits may become 10).
    if (rc.isOk() && (options & kIncludesSelf)) {
      // For an unpadded decimal field and a count of 98, the field first measures 2, so 100 is
      // set. It then measures 3, so 101 is set, and the next measure of 3 ends the loop. A field
      // of fixed width settles in the first round.
      int32_t own = field.getOutLength(actor, ZemDcObjectRef());
      for (int round = 0; rc.isOk() && round < kMaxLengthSettling; ++round) {
        set(counted + own);
        if (rc.isError()) break;
        const int32_t measured = field.getOutLength(actor, ZemDcObjectRef());
        if (measured == own) break;
        own = measured;
      }
    }
    if (rc.isError())
      raise(actor, ZEMRC_FORMAT_ERROR, "(20000+6)",
            VobInsert::subst("Length value is wrong. Length: '%s'.", VobIntInsert(number)) +
                (rc.getMsg() ? rc.getMsg() : ""));
  }
  // Nothing is written until the number is final, since the length field may come before the tag
  // it counts.
  inOrder(type, tag, length, [&](ZemRawSOLocker& locker, const char* check) {
    need(locker, check);
    locker.formatSo(actor);
  });
}
