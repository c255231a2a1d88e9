// A date takes a time zone only from a state vector of the zone's exact
// layout; a forged one is refused and changes nothing.
#include "forged_state.h"
#include "script_env.h"

namespace zemxhf_test {
namespace {

using State = RegisteredServer;

// Offers a date several zones whose state is wrong in one way or another, then checks that its own
// zone still reads 0. The good vector at the end shows that a forged zone is accepted once its
// layout fits.
TEST_F(State, ForgedTimeZoneVectorsAreRefused) {
  const com::Variant u5 = ofType(VT_UINT, 5), i2 = ofType(VT_INT, 2);
  struct Case {
    const char* what;
    com::Variant answer;
  };
  // Its first dimension has the right length of 3 and its elements are VARIANTs, but it has two
  // dimensions.
  com::Variant matrix;
  {
    SAFEARRAYBOUND bounds[2] = {{3, 0}, {1, 0}};
    matrix.vt = VT_ARRAY | VT_VARIANT;
    matrix.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
  }
  com::Variant integers;
  integers.vt = VT_ARRAY | VT_I4;
  integers.parray = SafeArrayCreateVector(VT_I4, 0, 3);
  // Types must match exactly: VT_I4 and VT_INT both hold a 32-bit 2, yet the VT_I4 is refused.
  const Case cases[] = {
      {"one element", vectorOf({u5})},
      {"four elements", vectorOf({u5, u5, i2, i2})},
      {"VT_I4 for a VT_INT", vectorOf({u5, u5, ofType(VT_I4, 2)})},
      {"VT_BSTR for a VT_UINT", vectorOf({com::Variant::ofText(u"5"), u5, i2})},
      {"lower bound 1", vectorOf({u5, u5, i2}, 1)},
      {"two dimensions", matrix},
      {"not VARIANT elements", integers},
      {"a string", com::Variant::ofText(u"state")},
  };
  com::ComScript date = make(u"Zem.ZemDate");
  for (const Case& c : cases) {
    com::Ptr<IDispatch> zone = forged(IID_IZemTimeZone, c.answer);
    EXPECT_EQ(date.put(u"TimeZone", com::Variant::ofDispatch(zone.get())), E_UNEXPECTED) << c.what;
  }
  com::Variant view;
  ASSERT_EQ(date.get(u"TimeZone", &view), S_OK);
  com::ComScript dateZone = object(view);
  EXPECT_EQ(getI4(dateZone, u"Hours"), 0);
  EXPECT_EQ(getI4(dateZone, u"Type"), 0);

  com::Ptr<IDispatch> good = forged(IID_IZemTimeZone, vectorOf({u5, ofType(VT_UINT, 30), i2}));
  ASSERT_EQ(date.put(u"TimeZone", com::Variant::ofDispatch(good.get())), S_OK);
  // dateZone was fetched before this put and is not fetched again, so reading 5, 30 and 2 through
  // it shows that it is a view into the date.
  EXPECT_EQ(getI4(dateZone, u"Hours"), 5);
  EXPECT_EQ(getI4(dateZone, u"Minutes"), 30);
  EXPECT_EQ(getI4(dateZone, u"Type"), 2);
}

}  // namespace
}  // namespace zemxhf_test
