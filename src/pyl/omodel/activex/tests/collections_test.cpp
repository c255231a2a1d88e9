// The route and trailer collections: positions, removal by index and by
// element, live views against clones, and the enumerator.
#include "script_env.h"

namespace pylx_test {
namespace {

using Collections = RegisteredServer;

// A route marked by its target queue, which is the text queues() later shows for it.
com::ComScript routeTo(std::u16string_view queue) {
  HRESULT hr = E_FAIL;
  com::ComScript route = com::ComScript::create(u"Vela.VelaRoute", &hr);
  EXPECT_EQ(route.put(u"TargetQueue", com::Variant::ofText(queue)), S_OK);
  return route;
}

// The list's order as one text, such as "B;A;C;" for three routes, or an empty text for an empty
// list. It reads through Count and Item, as a script would, with positions counted from 0.
std::u16string queues(com::ComScript& list) {
  std::u16string all;
  const int32_t count = [&] {
    com::Variant v;
    list.get(u"Count", &v);
    return v.lVal;
  }();
  for (int32_t i = 0; i < count; ++i) {
    com::Variant item;
    EXPECT_EQ(list.call(u"Item", {com::Variant::ofI4(i)}, &item), S_OK);
    com::ComScript route(item.pdispVal);
    com::Variant queue;
    route.get(u"TargetQueue", &queue);
    all += std::u16string(com::bstrView(queue.bstrVal)) + u";";
  }
  return all;
}

com::Variant dispatch(com::ComScript& script) { return com::Variant::ofDispatch(script.object()); }

// Add gives A, Insert without an index gives B;A and Insert at 2, the current count, gives B;A;C.
// An index equal to the count appends; beyond it or below zero the call is refused.
TEST_F(Collections, InsertAndItemPositions) {
  com::ComScript list = make(u"Vela.VelaRouteList");
  com::ComScript a = routeTo(u"A"), b = routeTo(u"B"), c = routeTo(u"C");
  ASSERT_EQ(list.call(u"Add", {dispatch(a)}), S_OK);
  ASSERT_EQ(list.call(u"Insert", {dispatch(b)}), S_OK) << "no index: first";
  ASSERT_EQ(list.call(u"Insert", {dispatch(c), com::Variant::ofI4(2)}), S_OK) << "at the count";
  EXPECT_EQ(queues(list), u"B;A;C;");
  // The list holds three routes, so 4 is the first index past the allowed end. The same C is
  // offered again, and a wrongly accepted call would show as a second C.
  EXPECT_EQ(list.call(u"Insert", {dispatch(c), com::Variant::ofI4(4)}), E_INVALIDARG);
  EXPECT_EQ(list.call(u"Insert", {dispatch(c), com::Variant::ofI4(-1)}), E_INVALIDARG);
  EXPECT_EQ(queues(list), u"B;A;C;");
  com::Variant none;
  // Item is stricter than Insert: with three elements its last valid index is 2, and 3 is already
  // outside.
  for (int32_t index : {3, -1})
    EXPECT_EQ(list.call(u"Item", {com::Variant::ofI4(index)}, &none), E_INVALIDARG) << index;
}

TEST_F(Collections, RemoveByIndexTextAndElement) {
  com::ComScript list = make(u"Vela.VelaRouteList");
  com::ComScript mine = routeTo(u"MINE");
  for (const char16_t* q : {u"A", u"B", u"C", u"D"}) {
    com::ComScript r = routeTo(q);
    ASSERT_EQ(list.call(u"Add", {dispatch(r)}), S_OK);
  }
  // A text that reads as a number counts as an index: "1" removes the second route, B.
  ASSERT_EQ(list.call(u"Remove", {com::Variant::ofText(u"1")}), S_OK);
  EXPECT_EQ(queues(list), u"A;C;D;");
  com::Variant item;
  // In A;C;D index 2 is D. Item hands out the list's own element, which Remove can then find.
  ASSERT_EQ(list.call(u"Item", {com::Variant::ofI4(2)}, &item), S_OK);
  ASSERT_EQ(list.call(u"Remove", {item}), S_OK);
  EXPECT_EQ(queues(list), u"A;C;");
  ASSERT_EQ(list.call(u"Add", {dispatch(mine)}), S_OK);
  // Add stored a copy, so the script's own route is not an element of the list although its queue
  // name is equal.
  EXPECT_EQ(list.call(u"Remove", {dispatch(mine)}), E_INVALIDARG) << "the list holds a copy";
  EXPECT_EQ(list.call(u"Remove", {com::Variant::ofI4(7)}), E_INVALIDARG);
  com::ComScript trailer = make(u"Vela.VelaTrailer");
  EXPECT_EQ(list.call(u"Remove", {dispatch(trailer)}), E_INVALIDARG) << "not a route";
  // None of the three refused removals may have changed the list.
  EXPECT_EQ(queues(list), u"A;C;MINE;");
}

TEST_F(Collections, LiveViewSeesChangesAndCloneDoesNot) {
  com::ComScript workflow = make(u"Vela.VelaWorkflow");
  com::ComScript routes = getObject(workflow, u"Routes");
  // Cloned while the list is still empty, so the route added next must not appear in it.
  com::ComScript clone = callObject(routes, u"Clone");
  com::ComScript a = routeTo(u"A");
  ASSERT_EQ(routes.call(u"Add", {dispatch(a)}), S_OK);
  // Fetched a second time from the workflow, to show that the change made through the first
  // collection belongs to the workflow and not to that one object.
  com::ComScript view = getObject(workflow, u"Routes");
  EXPECT_EQ(queues(view), u"A;");
  EXPECT_EQ(queues(clone), u"");
  com::ComScript element = callObject(view, u"Item", {com::Variant::ofI4(0)});
  // Changed through an element of the second view and read through the first: both lead to the
  // same stored route.
  ASSERT_EQ(element.put(u"TargetQueue", com::Variant::ofText(u"CHANGED")), S_OK);
  EXPECT_EQ(queues(routes), u"CHANGED;");
}

TEST_F(Collections, ForEachVisitsEveryItemOnce) {
  com::ComScript list = make(u"Vela.VelaTrailerList");
  std::vector<int32_t> handles;
  for (int32_t method : {1, 2, 3}) {
    com::ComScript trailer = make(u"Vela.VelaTrailer");
    ASSERT_EQ(trailer.put(u"Method", com::Variant::ofI4(method)), S_OK);
    ASSERT_EQ(list.call(u"Add", {com::Variant::ofDispatch(trailer.object())}), S_OK);
    // The handle is read from the element inside the list, not from the trailer that was added.
    // Method 1 sits at index 0, hence the minus one.
    com::Variant item;
    ASSERT_EQ(list.call(u"Item", {com::Variant::ofI4(method - 1)}, &item), S_OK);
    com::ComScript element(item.pdispVal);
    handles.push_back(getI4(element, u"_Handle"));
  }
  std::vector<int32_t> seen;
  std::vector<int32_t> methods;
  ASSERT_EQ(list.forEach([&](const VARIANT& v) {
    com::ComScript element(v.pdispVal);
    seen.push_back(getI4(element, u"_Handle"));
    methods.push_back(getI4(element, u"Method"));
    return true;
  }),
            S_OK);
  EXPECT_EQ(methods, (std::vector<int32_t>{1, 2, 3}));
  // Equal methods alone would also fit copies; equal handles show that the enumerator gives out
  // the same elements as Item, in the same order.
  EXPECT_EQ(seen, handles);
}

TEST_F(Collections, EnumeratorEdges) {
  com::ComScript list = make(u"Vela.VelaRouteList");
  for (const char16_t* q : {u"A", u"B"}) {
    com::ComScript r = routeTo(q);
    ASSERT_EQ(list.call(u"Add", {dispatch(r)}), S_OK);
  }
  com::Variant unknown;
  std::vector<com::Variant> none;
  ASSERT_EQ(list.invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET, none, &unknown), S_OK);
  ASSERT_EQ(unknown.vt, VT_UNKNOWN);
  com::Ptr<IEnumVARIANT> items;
  ASSERT_EQ(unknown.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid()), S_OK);
  VARIANT two[2];
  // The count pointer may be null only when one element is asked for, because the caller could not
  // otherwise tell how many slots were filled.
  EXPECT_EQ(items->Next(2, two, nullptr), E_INVALIDARG);
  // Skipping exactly to the end still succeeds; running past it, as Skip(3) over two elements does
  // below, gives S_FALSE.
  EXPECT_EQ(items->Skip(2), S_OK);
  VARIANT one;
  // Starts at 9 so that the zero expected at the end must really have been written.
  ULONG fetched = 9;
  EXPECT_EQ(items->Next(1, &one, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  ASSERT_EQ(items->Reset(), S_OK);
  EXPECT_EQ(items->Skip(3), S_FALSE);
  ASSERT_EQ(items->Reset(), S_OK);
  // Stands before B now. The clone has to take over this position; one that started afresh would
  // return A.
  ASSERT_EQ(items->Skip(1), S_OK);
  com::Ptr<IEnumVARIANT> copy;
  ASSERT_EQ(items->Clone(copy.put()), S_OK);
  ASSERT_EQ(copy->Next(1, &one, &fetched), S_OK) << "the copy stands where the original stood";
  com::ComScript second(one.pdispVal);
  com::Variant queue;
  ASSERT_EQ(second.get(u"TargetQueue", &queue), S_OK);
  EXPECT_EQ(com::bstrView(queue.bstrVal), u"B");
  // What Next returns belongs to the caller, so it is cleared here before the variant goes out of
  // use.
  VariantClear(&one);
  com::Ptr<IUnknown> other;
  EXPECT_EQ(items->QueryInterface(IID_IDispatch, other.putVoid()), E_NOINTERFACE);
  EXPECT_EQ(items->Clone(nullptr), E_POINTER);
  ASSERT_EQ(items->Reset(), S_OK);
  ASSERT_EQ(items->Next(2, two, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  VariantClear(&two[0]);
  VariantClear(&two[1]);
  com::Variant state;
  // A property get without a place for its result is an error.
  EXPECT_EQ(list.invoke(99, DISPATCH_PROPERTYGET, none, nullptr), E_POINTER);
}

// An enumerator outlives changes to its list: the element it stands before
// may be removed, the list cleared or the collection released, and Next,
// Skip and Clone still answer from what the iterator holds.
TEST_F(Collections, EnumeratorAfterTheListChanged) {
  // Each case starts from a new list of A, B, C and D with the enumerator standing before B. The
  // case's number, from 0 in this order, is printed with a failed check.
  enum class Change { kRemoveNext, kRemoveRest, kClear, kReleaseCollection };
  for (Change change :
       {Change::kRemoveNext, Change::kRemoveRest, Change::kClear, Change::kReleaseCollection}) {
    const int which = static_cast<int>(change);
    // Declared outside the inner block, whose end releases the collection in all four cases. For
    // kReleaseCollection that is the whole change.
    com::Ptr<IEnumVARIANT> items;
    {
      com::ComScript list = make(u"Vela.VelaRouteList");
      for (const char16_t* q : {u"A", u"B", u"C", u"D"}) {
        com::ComScript r = routeTo(q);
        ASSERT_EQ(list.call(u"Add", {dispatch(r)}), S_OK);
      }
      com::Variant unknown;
      std::vector<com::Variant> none;
      ASSERT_EQ(list.invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET, none, &unknown), S_OK);
      ASSERT_EQ(unknown.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid()), S_OK);
      VARIANT first;
      ULONG fetched = 0;
      // Takes A, so the element the enumerator stands before is B, at index 1.
      ASSERT_EQ(items->Next(1, &first, &fetched), S_OK);
      VariantClear(&first);
      const int removals = change == Change::kRemoveNext   ? 1
                           : change == Change::kRemoveRest ? 3
                                                           : 0;
      for (int i = 0; i < removals; ++i) {
        // Index 1 each time, because the later elements move down: one removal takes B, three take
        // B, C and D and leave A.
        ASSERT_EQ(list.call(u"Remove", {com::Variant::ofI4(1)}), S_OK) << which;
      }
      if (change == Change::kClear) {
        ASSERT_EQ(list.call(u"Clear", {}), S_OK);
      }
    }
    // Cloned before the original moves on, so both start from the same place and can be compared
    // below.
    com::Ptr<IEnumVARIANT> copy;
    ASSERT_EQ(items->Clone(copy.put()), S_OK) << which;
    VARIANT rest[4];
    ULONG fetched = 99;
    // At most three elements can remain after A, so asking for four must end in S_FALSE in every
    // case.
    const HRESULT hr = items->Next(4, rest, &fetched);
    EXPECT_EQ(hr, S_FALSE) << which;
    // An upper limit, since the test does not fix how many elements are still delivered after a
    // removal or a clear.
    EXPECT_LE(fetched, 3u) << which;
    for (ULONG k = 0; k < 4; ++k) {
      if (k < fetched) {
        ASSERT_EQ(rest[k].vt, VT_DISPATCH) << which;
        com::ComScript element(rest[k].pdispVal);
        com::Variant queue;
        EXPECT_EQ(element.get(u"TargetQueue", &queue), S_OK) << which;
      } else {
        // Slots beyond the fetched count must be set to empty, or clearing all four below would
        // work on uninitialised variants.
        EXPECT_EQ(rest[k].vt, VT_EMPTY) << which;
      }
      VariantClear(&rest[k]);
    }
    if (change == Change::kReleaseCollection) {
      // Nothing was removed in this case, so exactly B, C and D must arrive although the
      // collection object is gone.
      EXPECT_EQ(fetched, 3u) << "the list lives on";
    }
    // The copy must have as many elements left as the original delivered, and not one more.
    EXPECT_EQ(copy->Skip(fetched), S_OK) << which;
    EXPECT_EQ(copy->Skip(1), S_FALSE) << which;
    EXPECT_EQ(items->Reset(), S_OK) << which;
  }
}

}  // namespace
}  // namespace pylx_test
