// IDispatch from the tables, through the test server loaded by name: name
// look-up, argument handling, by-reference results, enumeration, hooks,
// type information, tear-offs and aggregation.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "com/enum_variant.h"
#include "com/safearray.h"
#include "com_test_env.h"

namespace comtest {
namespace {

using com::Variant;

// Every test gets a new fixture, so it starts with its own store and a new registration. The
// store's path is set while the folder member is built, which comes before SetUp registers the
// server.
class ComDispatch : public RegisteredServer {};

// Gives the DISPID, or the failing HRESULT in its place, so a test can compare either with one
// call. The name is copied first because the interface takes a writable string. The start value
// 12345 shows up if a call succeeds without writing an id.
DISPID idOf(IDispatch* object, const char16_t* name) {
  std::u16string text(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = 12345;
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  return FAILED(hr) ? static_cast<DISPID>(hr) : id;
}

TEST_F(ComDispatch, NamesAreFoundWithoutRegardToCase) {
  com::ComScript c = counter();
  ASSERT_TRUE(c.valid());
  EXPECT_EQ(idOf(c.object(), u"VALUE"), 0);
  EXPECT_EQ(idOf(c.object(), u"value"), 0);
  EXPECT_EQ(idOf(c.object(), u"aDD"), 1);
  EXPECT_EQ(idOf(c.object(), u"Items"), 8);
  // Parameter names give their positions.
  std::u16string add = u"Add", times = u"TIMES", nope = u"Nope";
  // The first name is the member, the ones after it are parameters of that member. Times is the
  // second parameter of Add and so has position 1. One unknown name fails the call as a whole, yet
  // the ids that were found are still filled in.
  LPOLESTR names[] = {add.data(), times.data(), nope.data()};
  DISPID ids[3];
  EXPECT_EQ(c.object()->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

TEST_F(ComDispatch, UnknownNameUnlessTheAliasHookClaimsIt) {
  com::ComScript c = counter();
  // The table ignores case but the hook does not, which is why the two spellings of the alias
  // below end differently.
  EXPECT_EQ(idOf(c.object(), u"Nothing"), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(idOf(c.object(), u"Val"), 0);                   // the hook's case-sensitive alias
  EXPECT_EQ(idOf(c.object(), u"val"), DISP_E_UNKNOWNNAME);  // not the alias
}

TEST_F(ComDispatch, OmittedOptionalArgumentsTakeTheirDefaults) {
  com::ComScript c = counter();
  Variant total;
  // Add adds Amount times Times to a running value, so the expected totals build on each other: 5,
  // then 5 + 5 = 10, then 10 + 2 * 3 = 16.
  ASSERT_EQ(c.call(u"Add", {Variant::ofI4(5)}, &total), S_OK);
  EXPECT_EQ(total.vt, VT_I4);
  EXPECT_EQ(total.lVal, 5);  // Times defaults to 1
  ASSERT_EQ(c.call(u"Add", {Variant::ofI4(5), Variant::missing()}, &total), S_OK);
  EXPECT_EQ(total.lVal, 10);  // VT_ERROR DISP_E_PARAMNOTFOUND is left out too
  ASSERT_EQ(c.call(u"Add", {Variant::ofI4(2), Variant::ofI4(3)}, &total), S_OK);
  EXPECT_EQ(total.lVal, 16);
  // A VARIANT parameter without default arrives as VT_ERROR DISP_E_PARAMNOTFOUND.
  Variant text;
  ASSERT_EQ(c.call(u"Describe", {Variant::ofText(u"x")}, &text), S_OK);
  EXPECT_EQ(com::bstrView(text.bstrVal), u"x(no suffix)");
  ASSERT_EQ(c.call(u"Describe", {Variant::ofText(u"x"), Variant::ofI4(4)}, &text), S_OK);
  EXPECT_EQ(com::bstrView(text.bstrVal), u"x4");
  // An optional argument by name.
  std::vector<VARIANT> args = {Variant::ofI4(3), Variant::ofI4(1)};  // Times=3, Amount=1 reversed
  DISPID named[] = {1};
  DISPPARAMS params{args.data(), named, 2, 1};
  Variant result;
  ASSERT_EQ(c.object()->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 19);
}

TEST_F(ComDispatch, ArgumentCountAndTypeFailures) {
  com::ComScript c = counter();
  const struct {
    const char* what;
    std::vector<Variant> args;
    HRESULT hr;
    UINT argError;  // index into rgvarg, that is counted from the last argument
  } cases[] = {
      {"no arguments", {}, DISP_E_BADPARAMCOUNT, 0},
      {"one too many",
       {Variant::ofI4(1), Variant::ofI4(1), Variant::ofI4(1)},
       DISP_E_BADPARAMCOUNT,
       0},
      {"text first", {Variant::ofText(u"x")}, DISP_E_TYPEMISMATCH, 0},
      {"text second", {Variant::ofI4(1), Variant::ofText(u"y")}, DISP_E_TYPEMISMATCH, 0},
      {"text first of two", {Variant::ofText(u"x"), Variant::ofI4(1)}, DISP_E_TYPEMISMATCH, 1},
      {"overflow", {Variant::ofR8(1e12)}, DISP_E_OVERFLOW, 0},
      {"required left out", {Variant::missing()}, DISP_E_PARAMNOTOPTIONAL, 0},
  };
  for (const auto& k : cases) {
    Variant result;
    EXPECT_EQ(c.call(u"Add", k.args, &result), k.hr) << k.what;
    // A wrong count has no single argument to blame, so the index is checked only for the other
    // failures. For two arguments with the bad one first, the index is 1, because the last
    // argument is entry 0.
    if (k.hr != DISP_E_BADPARAMCOUNT) {
      EXPECT_EQ(c.error().argError, k.argError) << k.what;
    }
    EXPECT_EQ(result.vt, VT_EMPTY) << k.what;
  }
  // The cases share one counter. A total other than 0 here would mean that a refused call had
  // still run Add.
  Variant value;
  ASSERT_EQ(c.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 0);  // no failed call ran the member
  EXPECT_EQ(c.call(u"Add", {Variant::ofText(u"41")}, &value), S_OK);  // numeric text converts
  EXPECT_EQ(value.lVal, 41);
}

TEST_F(ComDispatch, OutAndInOutArgumentsComeBackFilled) {
  com::ComScript c = counter();
  int32_t half = -1, twice = 21;
  Variant halfRef, twiceRef;
  halfRef.vt = VT_BYREF | VT_I4;
  halfRef.plVal = &half;
  twiceRef.vt = VT_BYREF | VT_I4;
  twiceRef.plVal = &twice;
  // With typed references the results go straight into the caller's integers: half of 9 is 4, and
  // 21 doubled is 42.
  ASSERT_EQ(c.call(u"Split", {Variant::ofI4(9), halfRef, twiceRef}), S_OK);
  EXPECT_EQ(half, 4);
  EXPECT_EQ(twice, 42);
  // A script passes VARIANTs by reference: they come back as VT_I4.
  Variant halfHolder, twiceHolder = Variant::ofText(u"5");
  ASSERT_EQ(c.call(u"Split",
                   {Variant::ofI4(7), Variant::refTo(&halfHolder), Variant::refTo(&twiceHolder)}),
            S_OK);
  EXPECT_EQ(halfHolder.vt, VT_I4);
  EXPECT_EQ(halfHolder.lVal, 3);
  EXPECT_EQ(twiceHolder.vt, VT_I4);
  EXPECT_EQ(twiceHolder.lVal, 10);
  // What the VARIANT of a pure out parameter held before is not read: text
  // that is no number is replaced, not refused.
  for (const char16_t* before : {u"abc", u""}) {
    // One pass uses text that is no number and the other uses empty text, neither of which would
    // convert to an integer. Only the in-out holder needs a usable value.
    Variant outHolder = Variant::ofText(before), inOutHolder = Variant::ofI4(2);
    ASSERT_EQ(c.call(u"Split",
                     {Variant::ofI4(7), Variant::refTo(&outHolder), Variant::refTo(&inOutHolder)}),
              S_OK);
    EXPECT_EQ(outHolder.vt, VT_I4);
    EXPECT_EQ(outHolder.lVal, 3);
    EXPECT_EQ(inOutHolder.lVal, 4);
  }
  // A pure out text: the old text is the caller's to free, the new one is
  // handed back (the leak checker sees a copy made for the member).
  Variant digits = Variant::ofText(u"old text");
  ASSERT_EQ(c.call(u"Spell", {Variant::ofI4(-25), Variant::refTo(&digits)}), S_OK);
  ASSERT_EQ(digits.vt, VT_BSTR);
  // The length comes from the BSTR's own count, not from a search for a terminator.
  EXPECT_EQ(std::u16string(digits.bstrVal, SysStringLen(digits.bstrVal)), u"-25");
  // A DECIMAL comes back as one, though written over the type word.
  Variant tenth = Variant::ofText(u"old text");
  ASSERT_EQ(c.call(u"Tenth", {Variant::ofI4(-25), Variant::refTo(&tenth)}), S_OK);
  ASSERT_EQ(tenth.vt, VT_DECIMAL);
  // 25 at scale 1 with the sign set is -2.5, a tenth of the -25 passed in.
  EXPECT_EQ(tenth.decVal.scale, 1);
  EXPECT_EQ(tenth.decVal.sign, DECIMAL_NEG);
  EXPECT_EQ(tenth.decVal.Lo64, 25u);
  // An in-out one still starts from its value, and refuses one of no use.
  Variant outHolder, badInOut = Variant::ofText(u"abc");
  EXPECT_EQ(
      c.call(u"Split", {Variant::ofI4(7), Variant::refTo(&outHolder), Variant::refTo(&badInOut)}),
      DISP_E_TYPEMISMATCH);
  EXPECT_EQ(badInOut.vt, VT_BSTR);
  // A by-value argument where an out one is due.
  EXPECT_EQ(c.call(u"Split", {Variant::ofI4(7), Variant::ofI4(1), Variant::ofI4(1)}),
            DISP_E_TYPEMISMATCH);
}

TEST_F(ComDispatch, PutNeedsTheNamedPropertyPutValue) {
  com::ComScript c = counter();
  ASSERT_EQ(c.put(u"Value", Variant::ofText(u"42")), S_OK);
  Variant value;
  ASSERT_EQ(c.get(u"value", &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 42);
  // The last argument of invoke is false here, and the value then arrives without the
  // DISPID_PROPERTYPUT name that marks it as the new value. The put is refused although the value
  // itself would do.
  std::vector<Variant> args = {Variant::ofI4(7)};
  EXPECT_EQ(c.invoke(0, DISPATCH_PROPERTYPUT, args, nullptr, false), DISP_E_PARAMNOTFOUND);
  ASSERT_EQ(c.put(u"Color", Variant::ofI4(COMTEST_GREEN)), S_OK);
  ASSERT_EQ(c.get(u"Color", &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, COMTEST_GREEN);
  ASSERT_EQ(c.put(u"Ratio", Variant::ofText(u"0.25")), S_OK);
  ASSERT_EQ(c.get(u"Ratio", &value), S_OK);
  EXPECT_EQ(value.dblVal, 0.25);
  // Get where only a method is, put where only a get is.
  EXPECT_EQ(c.invoke(1, DISPATCH_PROPERTYGET, args, &value), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(c.put(u"Items", Variant::ofI4(1)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(c.invoke(77, DISPATCH_METHOD, args, &value), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ComDispatch, PutRefTakesAnObject) {
  com::ComScript c = counter(), other = counter();
  ASSERT_EQ(other.put(u"Value", Variant::ofI4(3)), S_OK);
  ASSERT_EQ(c.putRef(u"Peer", Variant::ofDispatch(other.object())), S_OK);
  Variant peer;
  ASSERT_EQ(c.get(u"Peer", &peer), S_OK);
  ASSERT_EQ(peer.vt, VT_DISPATCH);
  // The value 3 was put through the other script. Reading it back through Peer shows that the
  // object itself was stored and not a copy of its state.
  com::ComScript peerScript(peer.pdispVal);
  Variant value;
  ASSERT_EQ(peerScript.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 3);
  EXPECT_EQ(c.putRef(u"Peer", Variant::ofI4(1)), DISP_E_TYPEMISMATCH);
}

TEST_F(ComDispatch, WrongTypedObjectLeavesTheCallersValuesAlone) {
  com::ComScript c = counter();
  // Each refused object argument follows a call whose first argument was the
  // caller's own text or object, at the same depth of the stack.
  Variant prefix = Variant::ofText(u"mine");
  com::ComScript other = counter();
  Variant peer = Variant::ofDispatch(other.object());
  const Variant wrong[] = {Variant::ofI4(7), Variant::ofText(u"x"), Variant::ofR8(1.5)};
  for (const Variant& given : wrong) {
    Variant text;
    // The order matters: a text, a refused object, an accepted object, a refused object. A refused
    // call that cleaned up a slot it had never filled could free the text or the object left there
    // by the call before it.
    ASSERT_EQ(c.call(u"Describe", {prefix, Variant::ofI4(1)}, &text), S_OK);
    EXPECT_EQ(c.putRef(u"Peer", given), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(c.putRef(u"Peer", peer), S_OK);
    EXPECT_EQ(c.putRef(u"Peer", given), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(com::bstrView(prefix.bstrVal), u"mine");
  Variant value;
  // The object must still work after three rounds of refused and accepted calls. One release too
  // many would have destroyed it by now.
  ASSERT_EQ(other.put(u"Value", Variant::ofI4(9)), S_OK);
  ASSERT_EQ(com::ComScript(peer.pdispVal).get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 9);
}

// A script host hands a variable over as a VT_BYREF|VT_VARIANT of it: an
// object parameter reads the object through it, as it does a number.
TEST_F(ComDispatch, AnObjectArgumentMayBeAVariableByReference) {
  com::ComScript other = counter();
  ASSERT_EQ(other.put(u"Value", Variant::ofI4(5)), S_OK);
  Variant object = Variant::ofDispatch(other.object()), text = Variant::ofText(u"x");
  // Stores only the address, so the inner variable has to outlive the result. The null case gives
  // a reference that points at nothing.
  auto byReference = [](VARIANT* inner) {
    Variant v;
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = inner;
    return v;
  };
  struct Case {
    const char* what;
    Variant given;
    HRESULT result;
  };
  const Case cases[] = {
      {"an object", byReference(&object), S_OK},
      {"a text", byReference(&text), DISP_E_TYPEMISMATCH},
      {"no variable", byReference(nullptr), DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // A new counter for each case, so a Peer set by an earlier success cannot hide that a later
    // one failed to set it.
    com::ComScript script = counter();
    EXPECT_EQ(script.putRef(u"Peer", c.given), c.result) << c.what;
    Variant peer;
    ASSERT_EQ(script.get(u"Peer", &peer), S_OK) << c.what;
    // Peer must hold an object exactly when the put succeeded; a refused put leaves it without
    // one.
    EXPECT_EQ(peer.vt == VT_DISPATCH && peer.pdispVal != nullptr, c.result == S_OK) << c.what;
    if (c.result != S_OK) continue;
    Variant value;
    ASSERT_EQ(com::ComScript(peer.pdispVal).get(u"Value", &value), S_OK);
    EXPECT_EQ(value.lVal, 5) << c.what;
  }
  EXPECT_EQ(object.vt, VT_DISPATCH) << "the caller's variable is its own";
  EXPECT_EQ(object.pdispVal, other.object());
}

TEST_F(ComDispatch, RequiredVariantTakesTheLeftOutMarker) {
  std::string error;
  // The second server offers a member with a required VARIANT parameter. Such a parameter can
  // carry the marker as a value, whereas the required integer of Add refuses it with
  // DISP_E_PARAMNOTOPTIONAL.
  ASSERT_EQ(com::registerServerByName("com_second_server", false, &error), S_OK) << error;
  HRESULT hr;
  com::ComScript echo = com::ComScript::create(u"ComSecond.Echo", &hr);
  ASSERT_EQ(hr, S_OK);
  Variant echoed;
  ASSERT_EQ(echo.call(u"Echo", {Variant::missing()}, &echoed), S_OK);
  EXPECT_EQ(echoed.vt, VT_ERROR);
  EXPECT_EQ(echoed.scode, DISP_E_PARAMNOTFOUND);
  // Left out altogether is still a wrong count.
  EXPECT_EQ(echo.call(u"Echo", {}, &echoed), DISP_E_BADPARAMCOUNT);
}

TEST_F(ComDispatch, NewEnumWalksTheCollectionOnce) {
  com::ComScript c = counter();
  Variant items;
  // Items is a property get that takes an argument, here the number of entries, and hands back a
  // collection object.
  ASSERT_EQ(c.get(u"Items", &items, {Variant::ofI4(4)}), S_OK);
  ASSERT_EQ(items.vt, VT_DISPATCH);
  com::ComScript collection(items.pdispVal);
  std::vector<int32_t> seen;
  ASSERT_EQ(collection.forEach([&](const VARIANT& item) {
    seen.push_back(item.lVal);
    return true;
  }),
            S_OK);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4}));
  // The enumerator itself: Next past the end, Skip, Reset, Clone.
  Variant enumerator;
  std::vector<Variant> none;
  // DISPID_NEWENUM is the id by which script hosts ask a collection for its enumerator. It comes
  // back as an IUnknown, so the enumeration interface has to be queried from it.
  ASSERT_EQ(collection.invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET, none, &enumerator), S_OK);
  com::Ptr<IEnumVARIANT> walk;
  ASSERT_EQ(enumerator.punkVal->QueryInterface(IID_IEnumVARIANT, walk.putVoid()), S_OK);
  VARIANT three[3];
  ULONG fetched = 0;
  // Two of the four entries are skipped, so a request for three finds only 3 and 4. S_FALSE means
  // fewer than asked, and the two that came are still valid.
  EXPECT_EQ(walk->Skip(2), S_OK);
  EXPECT_EQ(walk->Next(3, three, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(three[0].lVal, 3);
  EXPECT_EQ(walk->Next(1, three, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(walk->Reset(), S_OK);
  com::Ptr<IEnumVARIANT> copy;
  // The clone is taken after the Reset and so starts at the first entry. It has its own position:
  // reading from it does not move the original.
  ASSERT_EQ(walk->Clone(copy.put()), S_OK);
  EXPECT_EQ(copy->Next(1, three, &fetched), S_OK);
  EXPECT_EQ(three[0].lVal, 1);
  EXPECT_EQ(walk->Skip(9), S_FALSE);
}

// Next leaves every entry it did not fill empty, whatever the caller's array
// held before, and Skip, Reset and Clone past the end keep their place.
TEST_F(ComDispatch, EnumeratorEntriesPastTheFetchedAreEmpty) {
  std::vector<Variant> snapshot;
  for (int32_t i = 1; i <= 3; ++i) snapshot.push_back(Variant::ofI4(i));
  com::Ptr<IEnumVARIANT> walk;
  ASSERT_EQ(com::createEnumVariant(snapshot, nullptr, walk.put()), S_OK);
  // The steps run in order on one enumerator, so each starts where the last one ended. After two
  // of three entries, a request for four gets the single entry 3, and later steps find nothing.
  struct Step {
    const char* what;
    ULONG skip;  // before the Next
    ULONG asked;
    HRESULT result;
    ULONG fetched;
    int32_t first;  // the first entry's value when one came
  };
  const Step steps[] = {
      {"two of three", 0, 2, S_OK, 2, 1},
      {"four with one left", 0, 4, S_FALSE, 1, 3},
      {"one at the end", 0, 1, S_FALSE, 0, 0},
      {"after a skip past the end", 5, 2, S_FALSE, 0, 0},
  };
  for (const Step& step : steps) {
    VARIANT entries[4];
    // Every entry starts as 77, so the checks below can tell an entry that was emptied from one
    // that was never touched.
    for (VARIANT& entry : entries) {
      entry.vt = VT_I4;
      entry.lVal = 77;
    }
    if (step.skip) {
      EXPECT_EQ(walk->Skip(step.skip), S_FALSE) << step.what;
    }
    ULONG fetched = 99;
    EXPECT_EQ(walk->Next(step.asked, entries, &fetched), step.result) << step.what;
    EXPECT_EQ(fetched, step.fetched) << step.what;
    if (step.fetched) {
      EXPECT_EQ(entries[0].lVal, step.first) << step.what;
    }
    // The array has three parts: the fetched entries, those asked for but not filled, which must
    // be empty, and those beyond the request, which must be left alone. With one fetched of four
    // asked, entries 1 to 3 are empty.
    for (ULONG k = step.fetched; k < step.asked; ++k)
      EXPECT_EQ(entries[k].vt, VT_EMPTY) << step.what << ", entry " << k;
    for (ULONG k = step.asked; k < 4; ++k)
      EXPECT_EQ(entries[k].lVal, 77) << step.what << ": entry " << k << " was not asked for";
  }
  com::Ptr<IEnumVARIANT> atEnd;
  ASSERT_EQ(walk->Clone(atEnd.put()), S_OK);
  VARIANT one;
  ULONG fetched = 9;
  EXPECT_EQ(atEnd->Next(1, &one, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(one.vt, VT_EMPTY);
  // Skipping nothing succeeds even at the end, because S_FALSE is kept for skipping fewer than
  // asked.
  EXPECT_EQ(walk->Skip(0), S_OK);
  ASSERT_EQ(walk->Reset(), S_OK);
  // Skipping exactly the three entries there are is still a full success; only going past the end
  // gives S_FALSE.
  EXPECT_EQ(walk->Skip(3), S_OK);
  EXPECT_EQ(atEnd->Reset(), S_OK);
  EXPECT_EQ(atEnd->Next(1, &one, &fetched), S_OK) << "a clone's Reset goes back to its start";
  EXPECT_EQ(one.lVal, 1);
}

TEST_F(ComDispatch, HookAnswersItsDispidsAheadOfTheTable) {
  com::ComScript c = counter();
  ASSERT_EQ(c.put(u"Value", Variant::ofI4(8)), S_OK);
  Variant state;
  std::vector<Variant> none;
  // DISPID 94 is answered by the hook with an array of VARIANTs. The upper bound of 1 with a first
  // index of 0 means two elements, and the first is the counter's value.
  ASSERT_EQ(c.invoke(94, DISPATCH_PROPERTYGET, none, &state), S_OK);
  ASSERT_EQ(state.vt, VT_ARRAY | VT_VARIANT);
  LONG upper = -1;
  ASSERT_EQ(SafeArrayGetUBound(state.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  LONG first = 0;
  VARIANT element;
  ASSERT_EQ(SafeArrayGetElement(state.parray, &first, &element), S_OK);
  EXPECT_EQ(element.lVal, 8);
  // The hook takes 94 only as a property get. Any other use falls through to the table, which has
  // no such method.
  EXPECT_EQ(c.invoke(94, DISPATCH_METHOD, none, &state), DISP_E_MEMBERNOTFOUND);  // the table's
}

// The interface id of GetIDsOfNames and Invoke is reserved: anything but
// IID_NULL is refused on every road (fast, hooked, table), and the call
// leaves the object and the caller's result alone.
TEST_F(ComDispatch, ANonNullInterfaceIdIsRefusedOnEveryEntry) {
  com::ComScript c = counter();
  ASSERT_EQ(c.put(u"Value", Variant::ofI4(8)), S_OK);
  const IID someIid = com::guid("12345678-1234-1234-1234-123456789ABC");
  // Real interface ids are refused just like an unknown one, even that of the interface being
  // called.
  for (const IID* iid : {&IID_IDispatch, &IID_IUnknown, &someIid}) {
    std::u16string value = u"Value";
    LPOLESTR names[] = {value.data()};
    DISPID id = 12345;
    EXPECT_EQ(c.object()->GetIDsOfNames(*iid, names, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(id, 12345);
    // Every request here is well formed and would run if the interface id were IID_NULL, so the id
    // alone can be the reason for the refusal.
    struct {
      const char* road;
      DISPID id;
      WORD flags;
      std::vector<VARIANT> args;
      std::vector<DISPID> named;
    } cases[] = {
        {"fast get", 0, DISPATCH_PROPERTYGET, {}, {}},
        {"hooked get", 94, DISPATCH_PROPERTYGET, {}, {}},
        {"table method", 1, DISPATCH_METHOD, {Variant::ofI4(5)}, {}},
        {"table put", 0, DISPATCH_PROPERTYPUT, {Variant::ofI4(3)}, {DISPID_PROPERTYPUT}},
    };
    for (auto& each : cases) {
      DISPPARAMS params{each.args.data(), each.named.data(), static_cast<UINT>(each.args.size()),
                        static_cast<UINT>(each.named.size())};
      // The result and the argument index start with marker values, so clearing them would also
      // count as a change.
      VARIANT result;
      result.vt = VT_I2;
      result.iVal = 77;
      UINT argError = 99;
      EXPECT_EQ(
          c.object()->Invoke(each.id, *iid, 0, each.flags, &params, &result, nullptr, &argError),
          DISP_E_UNKNOWNINTERFACE)
          << each.road;
      EXPECT_EQ(result.vt, VT_I2) << each.road;
      EXPECT_EQ(result.iVal, 77) << each.road;
      EXPECT_EQ(argError, 99u) << each.road;
    }
  }
  // The put would have left 3 and Add would have raised the value, so an unchanged 8 rules out
  // both.
  Variant value;
  ASSERT_EQ(c.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 8) << "no refused call reached the object";
}

TEST_F(ComDispatch, ExceptionsBecomeUnexpected) {
  com::ComScript c = counter();
  // The member throws, but a C++ exception must not cross the interface to a caller that knows
  // only HRESULTs. It arrives as a plain failure code.
  EXPECT_EQ(c.call(u"Throw", {}), E_UNEXPECTED);
}

// A script keeps the DISPIDs it looked up: every spelling of a name (more
// than it keeps) reaches the member each time, and an unknown name stays
// unknown.
TEST_F(ComDispatch, AScriptReachesTheMemberOfEverySpellingEveryTime) {
  com::ComScript c = counter();
  ASSERT_TRUE(c.valid());
  int32_t expected = 0;
  for (int round = 0; round < 2; ++round) {
    // Each bit of the mask makes one letter upper case, and the five letters of \"value\" give 32
    // spellings. Mask 5 gives \"VaLue\" and \"AdD\". The shorter \"add\" uses only the low three
    // bits, so its spellings repeat. The second round asks again for names that were already
    // looked up.
    for (unsigned mask = 0; mask < 32; ++mask) {
      std::u16string add = u"add", value = u"value";
      for (size_t i = 0; i < value.size(); ++i)
        if (mask & (1u << i)) value[i] = static_cast<char16_t>(value[i] - 32);
      for (size_t i = 0; i < add.size(); ++i)
        if (mask & (1u << i)) add[i] = static_cast<char16_t>(add[i] - 32);
      Variant total, now;
      ASSERT_EQ(c.call(add, {Variant::ofI4(1), Variant::ofI4(1)}, &total), S_OK) << mask;
      ++expected;
      EXPECT_EQ(total.lVal, expected);
      ASSERT_EQ(c.get(value, &now), S_OK);
      EXPECT_EQ(now.lVal, expected);
      EXPECT_EQ(c.call(u"Nope", {}), DISP_E_UNKNOWNNAME);
    }
  }
}

TEST_F(ComDispatch, DualInterfaceVtableAndDispatchAgree) {
  com::ComScript c = counter();
  com::Ptr<ICounter> vtable;
  ASSERT_EQ(c.object()->QueryInterface(IID_ICounter, vtable.putVoid()), S_OK);
  int32_t total = 0;
  // The call goes through the vtable with typed arguments, 4 * 2 = 8, and the total is then read
  // by name. Both roads must reach the same state.
  ASSERT_EQ(vtable->Add(4, 2, &total), S_OK);
  EXPECT_EQ(total, 8);
  Variant value;
  ASSERT_EQ(c.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 8);
  EXPECT_EQ(static_cast<IDispatch*>(vtable.get()), c.object());  // one pointer
}

TEST_F(ComDispatch, TypeInfoAsServersReadIt) {
  com::ComScript c = counter();
  UINT count = 0;
  ASSERT_EQ(c.object()->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  com::Ptr<ITypeInfo> info;
  ASSERT_EQ(c.object()->GetTypeInfo(0, 0, info.put()), S_OK);
  // The attributes belong to the type information and must be given back through ReleaseTypeAttr,
  // not freed by the caller.
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_ICounter);
  EXPECT_EQ(attributes->cFuncs, 16);
  EXPECT_EQ(attributes->cVars, 0);
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  info->ReleaseTypeAttr(attributes);
  std::u16string name = u"ratio";
  LPOLESTR names[] = {name.data()};
  MEMBERID id = 0;
  ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
  EXPECT_EQ(id, 9);
  com::Bstr doc, helpFile;
  DWORD context = 0;
  // The id 1 is the member Add, so this text and help context are those of the member, not of the
  // interface.
  ASSERT_EQ(info->GetDocumentation(1, nullptr, doc.put(), &context, helpFile.put()), S_OK);
  EXPECT_EQ(doc.view(), u"Adds Amount Times times.");
  EXPECT_EQ(context, 102u);
  EXPECT_EQ(helpFile.view(), u"comtest.hlp");
  BSTR parameterNames[4] = {};
  UINT got = 0;
  // The member's own name comes first and its parameters follow, so entry 2 is the second
  // parameter. The vtable method has three parameters, which makes four names. Each one is a BSTR
  // that the caller must free.
  ASSERT_EQ(info->GetNames(1, parameterNames, 4, &got), S_OK);
  ASSERT_EQ(got, 4u);
  EXPECT_EQ(com::bstrView(parameterNames[2]), u"Times");
  for (BSTR n : parameterNames) SysFreeString(n);
  // There is one type description per object, as the count above says, so index 0 is the only
  // valid one.
  EXPECT_EQ(c.object()->GetTypeInfo(1, 0, info.put()), DISP_E_BADINDEX);
}

TEST_F(ComDispatch, TearOffIsMadeOnEveryQueryAndSharesTheIdentity) {
  com::ComScript c = counter();
  com::Ptr<ICounter1> first, second;
  ASSERT_EQ(c.object()->QueryInterface(IID_ICounter1, first.putVoid()), S_OK);
  ASSERT_EQ(c.object()->QueryInterface(IID_ICounter1, second.putVoid()), S_OK);
  EXPECT_NE(first.get(), second.get());
  // COM identity is judged by the IUnknown pointer alone. Two tear-offs may differ as pointers,
  // but each must lead back to the owner's IUnknown.
  com::Ptr<IUnknown> identity, tearOffIdentity;
  ASSERT_EQ(c.object()->QueryInterface(IID_IUnknown, identity.putVoid()), S_OK);
  ASSERT_EQ(first->QueryInterface(IID_IUnknown, tearOffIdentity.putVoid()), S_OK);
  EXPECT_EQ(identity.get(), tearOffIdentity.get());
  ASSERT_EQ(first->Increment(), S_OK);
  // Late bound through the tear-off's own IDispatch (a query for IDispatch
  // goes to the owner, whose default interface has no Increment).
  EXPECT_EQ(idOf(first.get(), u"Increment"), 1);
  EXPECT_EQ(idOf(c.object(), u"Increment"), DISP_E_UNKNOWNNAME);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // This is the second increment: the first went through the vtable, this one through Invoke. The
  // 2 read from the owner shows that both worked on its state.
  ASSERT_EQ(first->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  Variant value;
  ASSERT_EQ(c.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.lVal, 2);
}

// An outer object that aggregates a counter: it answers its own IUnknown
// and hands ICounter to the inner object.
class Outer final : public IUnknown {
 public:
  // Only IUnknown is answered here, which makes this object the identity of the pair. Everything
  // else goes to the inner object, whose interfaces count their references on this one.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++refs; }
  // Nothing is deleted at zero, because the test keeps this object on its stack.
  ULONG Release() override { return --refs; }

  IUnknown* inner = nullptr;
  std::atomic<ULONG> refs{1};
};

TEST_F(ComDispatch, AggregatedObjectDelegatesItsUnknown) {
  Outer outer;
  // An aggregated object may only be asked for IUnknown at creation. The pointer returned is the
  // inner object's own, which does not delegate to the outer one and is the only way to control
  // its lifetime.
  ASSERT_EQ(CoCreateInstance(CLSID_Counter, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  // Starts as a valid address, so the check below shows that a refused creation clears the
  // caller's pointer.
  void* refused = &outer;
  EXPECT_EQ(CoCreateInstance(CLSID_Counter, &outer, CLSCTX_INPROC_SERVER, IID_ICounter, &refused),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(refused, nullptr);
  ICounter* counter = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
  EXPECT_EQ(outer.refs, 2u);  // the inner object counted on the outer one
  IUnknown* identity = nullptr;
  // The question is put to the inner object's interface but is passed on to the outer one, so the
  // outer IUnknown comes back and its count rises to 3.
  ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  EXPECT_EQ(outer.refs, 3u);
  identity->Release();
  int32_t total = 0;
  ASSERT_EQ(counter->Add(2, 1, &total), S_OK);
  EXPECT_EQ(total, 2);
  counter->Release();
  EXPECT_EQ(outer.refs, 1u);
  EXPECT_EQ(outer.inner->Release(), 0u);  // the inner IUnknown is the object's own count
}

TEST_F(ComDispatch, SupportErrorInfoAnswersTheCoclassInterfaces) {
  com::ComScript c = counter();
  com::Ptr<ISupportErrorInfo> support;
  ASSERT_EQ(c.object()->QueryInterface(IID_ISupportErrorInfo, support.putVoid()), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICounter), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICounter1), S_OK);
  // The coclass does not list ICollection. IDispatch is refused as well, although the counter can
  // be called through it, because the walk along the table's base entries does not reach it.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICollection), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

}  // namespace
}  // namespace comtest
