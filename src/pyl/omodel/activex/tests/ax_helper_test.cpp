// Inner objects across the boundary: an argument object's state read into
// a fresh inner object, and an inner object's state written back.
#include <gtest/gtest.h>

#include "frame/stream_state.h"
#include "themes/route.h"
#include "values/small_values.h"

namespace {

template <class C>
com::Ptr<IDispatch> made() {
  auto* object = com::ComObject<C>::createRaw(pylx::module());
  com::Ptr<IDispatch> dispatch;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, dispatch.putVoid()), S_OK);
  return dispatch;
}

TEST(AxHelper, StatesTravelBothWays) {
  com::Ptr<IDispatch> timestamp = made<pylx::CVelaTimestamp>();
  ASSERT_EQ(
      pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(5, 6), timestamp.get(), 2),
      S_OK);
  VelaTimestamp read;
  ASSERT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(timestamp.get(), read), S_OK);
  EXPECT_EQ(read.seconds(), 5ul);
  EXPECT_EQ(read.milliseconds(), 6ul);

  com::Ptr<IDispatch> route = made<pylx::CVelaRoute>();
  EXPECT_EQ(pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(), route.get(), 0),
            E_NOINTERFACE);
  EXPECT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(route.get(), read),
            E_NOINTERFACE);
  EXPECT_EQ(pylx::getInnerOMObjectFromAxInterface<IVelaTimestamp>(nullptr, read), E_POINTER);
  EXPECT_EQ(
      pylx::setInnerOMObjectToAxInterface<IVelaTimestamp>(VelaTimestamp(), timestamp.get(), 3),
      E_INVALIDARG);
}

TEST(AxHelper, NewObjectsShareTheInnerObject) {
  PylxRoute inner;
  IVelaRoute* route = nullptr;
  ASSERT_EQ(pylx::AxHelper::createAxObjectWithImpl<pylx::CVelaRoute>(inner, &route), S_OK);
  com::Ptr<IVelaRoute> owned = com::Ptr<IVelaRoute>::adopt(route);
  inner.setTargetQueue("SHARED");
  BSTR queue = nullptr;
  ASSERT_EQ(owned->get_TargetQueue(&queue), S_OK);
  EXPECT_EQ(com::bstrView(queue), u"SHARED");
  SysFreeString(queue);
  EXPECT_EQ(pylx::AxHelper::createAxObjectWithImpl<pylx::CVelaRoute>(
                inner, static_cast<IVelaRoute**>(nullptr)),
            E_POINTER);
}

}  // namespace
