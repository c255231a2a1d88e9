// Helpers shared by the data-core tests.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "vela_test/trace_capture.h"
#include "vobutil/error.h"
#include "vobutil/fast_heap.h"
#include "vobutil/uni_string.h"
#include "zemdata/string_value.h"
#include "zemdata/type_id.h"
#include "zemdata/value.h"

inline ZemDcTypeIdSet idSet(std::initializer_list<int> ids) {
  ZemDcTypeIdSet set;
  for (int id : ids) set.add(static_cast<ZemDcTypeId>(id));
  return set;
}

inline ZemDcTypeIdSet idRange(int first, int last) {
  ZemDcTypeIdSet set;
  for (int id = first; id <= last; ++id) set.add(static_cast<ZemDcTypeId>(id));
  return set;
}

inline ZemDcTypeIdList idList(std::initializer_list<int> ids) {
  ZemDcTypeIdList list;
  for (int id : ids) list.add(static_cast<ZemDcTypeId>(id));
  return list;
}

inline std::u16string u16(const char* text) { return VobUniString(text).toUString(); }

inline ZemDcRef<ZemDcString> str(const char* text, const VobFastHeapRef& heap = VobFastHeapRef()) {
  VobNullRc rc;
  return ZemDcString::fromString(rc, heap, VobUniString(text), 0);
}

// The text of any object, through getObjectOfType of String.
inline std::string textOf(const ZemDcObjectRef& object, uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<ZemDcString> text(rc, object, options);
  return text ? text->getString().toString() : std::string("<none:") + rc.getMsg() + ">";
}

// The error a call raises.
template <typename Call>
VobErrorFull raised(Call call) {
  try {
    call();
  } catch (const VobErrorFull& error) {
    return error;
  }
  ADD_FAILURE() << "nothing raised";
  return VobErrorFull();
}

using vela_test::tracedBy;

// A clone of `original` onto `target` is a copy on that heap with the same
// text. With VOB_FAST_HEAP=off every heap is the one plain heap: a value
// already on it is shared instead.
inline void expectCloneOnto(const ZemDcObjectRef& clone, const ZemDcObjectRef& original,
                            const VobFastHeapRef& target) {
  ASSERT_TRUE(clone.hasValue());
  if (original->getFastHeap().get() == target.get()) {
    EXPECT_FALSE(VobFastHeap::enabled());
    EXPECT_EQ(clone.get(), original.get());
    return;
  }
  EXPECT_NE(clone.get(), original.get());
  EXPECT_EQ(clone->getFastHeap().get(), target.get());
  EXPECT_EQ(textOf(clone), textOf(original));
}

// One row of an order table: `a` compared with `b` gives `result`.
struct OrderCase {
  const char* a;
  const char* b;
  ZemDcComparable::CompareResult result;
};

// Checks every row both ways round (the reverse gives the inverted result);
// `read` makes a value from a row's text.
template <typename Read>
void expectOrders(std::initializer_list<OrderCase> cases, Read read) {
  for (const OrderCase& c : cases) {
    const ZemDcObjectRef a(read(c.a));
    const ZemDcObjectRef b(read(c.b));
    ASSERT_TRUE(a.hasValue() && b.hasValue()) << c.a << " " << c.b;
    EXPECT_EQ(ZemDcComparable::compare(a, b, nullptr), c.result) << c.a << " " << c.b;
    EXPECT_EQ(ZemDcComparable::compare(b, a, nullptr), ZemDcComparable::invert(c.result))
        << c.b << " " << c.a;
  }
}
