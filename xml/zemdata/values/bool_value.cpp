/*
 * Implements the boolean value on top of a pool that holds one true object, one false object and
 * the four texts they are written with. Reading a text ends in one of the two shared objects, and
 * printing picks one of the pooled texts, so both directions agree on the spelling. Cloning hands
 * out the same object again. Comparing orders false before true and does not convert other
 * classes.
 */
#include "zemdata/bool_value.h"

#include <new>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemutil/allocation.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

// The texts are indexed by Form. The two values are members of the pool, so they live exactly as
// long as it does.
struct ZemDcBoolPool {
  VobUniString forms[4];
  ZemDcBool trueValue{true};
  ZemDcBool falseValue{false};
};

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

// The digits follow the words in the same order, so adding 2 to a word's index gives its digit:
// TRUE_TEXT (1) becomes ONE (3). toString relies on this.
enum Form { FALSE_TEXT = 0, TRUE_TEXT = 1, ZERO = 2, ONE = 3 };

ZemDcBoolPool& pool() {
  return vobPoolGet<ZemDcBoolPool>(g_ctrl, g_lock, g_list, [] {
    auto* made = new (zemOperatorNew(sizeof(ZemDcBoolPool))) ZemDcBoolPool();
    made->forms[FALSE_TEXT].initStatic(u"false");
    made->forms[TRUE_TEXT].initStatic(u"true");
    made->forms[ZERO].initStatic(u"0");
    made->forms[ONE].initStatic(u"1");
    return made;
  });
}

// Same length, and each unit with the mask's bits added equals the form's.
bool matches(const VobUniString& text, const VobUniString& form, char16_t mask) {
  if (text.length() != form.length()) return false;
  for (uint32_t i = 0; i < text.length(); ++i)
    if (static_cast<char16_t>(text[i] | mask) != form[i]) return false;
  return true;
}

}  // namespace

ZemDcBool::~ZemDcBool() = default;

// Returns a reference to one of the pool's two objects and creates nothing, so callers share the
// object.
ZemDcRef<ZemDcBool> ZemDcBool::get(bool value) {
  ZemDcBoolPool& shared = pool();
  return ZemDcRef<ZemDcBool>(value ? &shared.trueValue : &shared.falseValue);
}

ZemDcRef<ZemDcBool> ZemDcBool::fromString(VobRc& rc, const VobFastHeapRef&,
                                          const VobUniString& text, uint32_t options) {
  VOB_TRACE_ENTRY(<< "str(" << zemShown(vobToMbcs(text.begin(), text.length(), false)) << ") "
                  << zemDcOptionsText(options, "opt") << " ");
  const ZemDcBoolPool& shared = pool();
  const VobUniString trimmed = text.trimWs();
  // With COMPAT_FORMATS the letters match in either case: 'T' is 0x54, and with 0x20 added it is
  // 0x74, 't'. The digits are matched with mask 0, because the mask would also turn the control
  // character 0x10 into '0' (0x30).
  const char16_t mask = (options & ZemDcOptions::COMPAT_FORMATS) ? 0x20 : 0;
  if (matches(trimmed, shared.forms[ZERO], 0) || matches(trimmed, shared.forms[FALSE_TEXT], mask))
    return get(false);
  if (matches(trimmed, shared.forms[ONE], 0) || matches(trimmed, shared.forms[TRUE_TEXT], mask))
    return get(true);
  // The message shows the text as it was passed in, with the white space that was trimmed for
  // matching.
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    return VobInsert::subst("String contains an invalid boolean value: %s.",
                            VobUniInsert(text.toUString()));
  });
  return ZemDcRef<ZemDcBool>();
}

const ZemDcComplexType& ZemDcBool::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_BOOLEAN);
}

void* ZemDcBool::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

// Heap and options are ignored and this very object is returned. The const_cast is needed because
// the reference type is not const.
ZemDcObjectRef ZemDcBool::clone(const VobFastHeapRef&, uint32_t) const {
  return ZemDcObjectRef(static_cast<ZemDcObject*>(const_cast<ZemDcBool*>(this)));
}

ZemDcRef<ZemDcString> ZemDcBool::toString(const VobFastHeapRef& heap, uint32_t options) const {
  int form = getBool() ? TRUE_TEXT : FALSE_TEXT;
  if (options & ZemDcOptions::COMPAT_FORMATS) form += 2;
  return zemDcCreate<ZemDcString>(heap, pool().forms[form]);
}

ZemDcComparable::CompareResult ZemDcBool::compare(const ZemDcObjectRef& other,
                                                  const ZemDcCompareParams*) const {
  // Without conversion, a string "true" yields a null reference here and the pair is not
  // comparable, instead of being read as a boolean.
  ZemDcRef<ZemDcBool> value(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!value) return CMP_NOT_COMPARABLE;
  if (getBool() == value->getBool()) return CMP_EQUAL;
  return getBool() ? CMP_GREATER : CMP_LESS;
}

ZemDcComparable::EqualResult ZemDcBool::equal(const ZemDcObjectRef& other,
                                              const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcBool> value(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!value) return EQ_NOT_COMPARABLE;
  return getBool() == value->getBool() ? EQ_EQUAL : EQ_NOT_EQUAL;
}
