// Inner objects across the boundary: an argument object's state read into
// a fresh inner object, and an inner object's state written back.
#include <gtest/gtest.h>

#include <string>

#include "com/bstr.h"
#include "com/safearray.h"
#include "frame/interface_args.h"
#include "frame/stream_state.h"
#include "themes/route.h"
#include "values/small_values.h"

namespace {

// A new object of class C as a script would hold it, by its IDispatch. The check is an EXPECT
// because ASSERT needs a function that returns void.
template <class C>
com::Ptr<IDispatch> made() {
  auto* object = com::ComObject<C>::createRaw(pylx::module());
  com::Ptr<IDispatch> dispatch;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, dispatch.putVoid()), S_OK);
  return dispatch;
}

// A state array's elements as texts, one after another.
std::u16string stateText(const com::Variant& state) {
  std::u16string all;
  // Starting at -1 makes the loop run zero times when the bound cannot be read. The upper bound is
  // inclusive, hence the <= below.
  LONG upper = -1;
  SafeArrayGetUBound(state.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    com::Variant element, text;
    SafeArrayGetElement(state.parray, &i, element.put());
    // An element that has no text form is left out, so comparing two of these strings compares the
    // convertible elements alone.
    if (SUCCEEDED(VariantChangeType(&text, &element, 0, VT_BSTR)))
      all += std::u16string(com::bstrView(text.bstrVal)) + u";";
  }
  return all;
}

// Seconds 5 and milliseconds 6 go into the object and must come back in a fresh VelaTimestamp.
// Different values show that the two are not exchanged on the way.
TEST(AxHelper, StatesTravelBothWays) {
  com::Ptr<IDispatch> timestamp = made<pylx::CVelaTimestamp>();
  ASSERT_EQ(
      pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(5, 6), timestamp.get(), 2),
      S_OK);
  VelaTimestamp read;
  ASSERT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(timestamp.get(), read), S_OK);
  EXPECT_EQ(read.seconds(), 5ul);
  EXPECT_EQ(read.milliseconds(), 6ul);

  // An object of another class must be refused in both directions, and with a different code than
  // the null pointer below.
  com::Ptr<IDispatch> route = made<pylx::CVelaRoute>();
  EXPECT_EQ(pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(), route.get(), 0),
            E_NOINTERFACE);
  EXPECT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(route.get(), read),
            E_NOINTERFACE);
  EXPECT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(nullptr, read), E_POINTER);
  // The call that succeeded above with 2 as last argument has to be refused with 3.
  EXPECT_EQ(
      pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(), timestamp.get(), 3),
      E_INVALIDARG);
}

TEST(AxHelper, NewObjectsShareTheInnerObject) {
  PylxRoute inner;
  IVelaRoute* route = nullptr;
  ASSERT_EQ(pylx::AxHelper::createAxObjectWithImpl<pylx::CVelaRoute>(inner, &route), S_OK);
  // Takes over the reference that creation handed out without adding one, so the object is
  // released once.
  com::Ptr<IVelaRoute> owned = com::Ptr<IVelaRoute>::adopt(route);
  // Set after the object was made: a wrapper holding a copy would still give the earlier queue
  // name, so reading SHARED proves that both use one inner object.
  inner.setTargetQueue("SHARED");
  BSTR queue = nullptr;
  ASSERT_EQ(owned->get_TargetQueue(&queue), S_OK);
  EXPECT_EQ(com::bstrView(queue), u"SHARED");
  SysFreeString(queue);
  // The cast is there because a bare nullptr would not let the compiler deduce the interface type.
  EXPECT_EQ(pylx::AxHelper::createAxObjectWithImpl<pylx::CVelaRoute>(
                inner, static_cast<IVelaRoute**>(nullptr)),
            E_POINTER);
}

TEST(AxHelper, SubjectArgumentsAreTextsOrSubjects) {
  PylxSubject subject;
  com::Variant text = com::Variant::ofText(u"news.sport");
  ASSERT_EQ(pylx::loadSubjectArgument(subject, text), S_OK);
  com::Variant state;
  ASSERT_EQ(pylxWriteState(subject, 0, state), S_OK);
  // Element 2 of the state array is the style, and loading from a text is expected to set it to 3.
  LONG styleAt = 2;
  com::Variant style;
  SafeArrayGetElement(state.parray, &styleAt, style.put());
  EXPECT_EQ(style.intVal, 3);
  com::Ptr<IDispatch> object = made<pylx::CVelaSubject>();
  com::Ptr<IDispatch> route = made<pylx::CVelaRoute>();
  PylxSubject copy;
  EXPECT_EQ(pylx::loadSubjectArgument(copy, com::Variant::ofDispatch(object.get())), S_OK);
  // An object is accepted for what it is, not merely for being an object: a route fails where a
  // subject passes.
  EXPECT_EQ(pylx::loadSubjectArgument(copy, com::Variant::ofDispatch(route.get())), E_INVALIDARG);
  EXPECT_EQ(pylx::loadSubjectArgument(copy, com::Variant::missing()), E_INVALIDARG);
  // A script's variable holding either form.
  com::Variant subjectObject = com::Variant::ofDispatch(object.get());
  // The casts to the common base type let both variants stand in one list. On failure the printed
  // vt tells which form it was, 8 for the text and 9 for the object.
  for (VARIANT* held : {static_cast<VARIANT*>(&text), static_cast<VARIANT*>(&subjectObject)}) {
    com::Variant variable;
    variable.vt = VT_BYREF | VT_VARIANT;
    // The variable just points at the held variant, which must therefore outlive the call.
    variable.pvarVal = held;
    PylxSubject fromVariable;
    EXPECT_EQ(pylx::loadSubjectArgument(fromVariable, variable), S_OK) << held->vt;
  }
  PylxSubject viaVariable;
  com::Variant variable;
  variable.vt = VT_BYREF | VT_VARIANT;
  variable.pvarVal = &text;
  ASSERT_EQ(pylx::loadSubjectArgument(viaVariable, variable), S_OK);
  com::Variant direct, indirect;
  ASSERT_EQ(pylxWriteState(subject, 0, direct), S_OK);
  ASSERT_EQ(pylxWriteState(viaVariable, 0, indirect), S_OK);
  EXPECT_EQ(stateText(direct), stateText(indirect)) << "the same text and style";
  // Guards the comparison above, which two empty strings would satisfy as well.
  EXPECT_NE(stateText(direct).find(u"news.sport"), std::u16string::npos);
  // A reference to no variant at all must be answered with an error instead of being followed.
  variable.pvarVal = nullptr;
  EXPECT_EQ(pylx::loadSubjectArgument(viaVariable, variable), E_INVALIDARG);
}

TEST(AxHelper, SyncpointContexts) {
  // A recognisable value that no successful call here produces, so a refused call that still wrote
  // its output would show.
  void* context = reinterpret_cast<void*>(0x5);
  com::Variant text = com::Variant::ofText(u"ctx");
  EXPECT_EQ(extractGlobalSynContextFromVariant(text, &context), E_INVALIDARG);
  EXPECT_EQ(context, reinterpret_cast<void*>(0x5)) << "unchanged";
  // The number is valid by itself, as the last call proves; what is refused is passing it by
  // reference, which subject arguments do allow.
  com::Variant number = com::Variant::ofI4(77);
  EXPECT_EQ(extractGlobalSynContextFromVariant(com::Variant::refTo(&number), &context),
            E_INVALIDARG);
  ASSERT_EQ(extractGlobalSynContextFromVariant(number, &context), S_OK);
  // The number itself becomes the pointer value. It is compared and never dereferenced.
  EXPECT_EQ(context, reinterpret_cast<void*>(77));
}

}  // namespace
