// The theme coclasses as a script drives them: live views and copies,
// clones and handles, object puts that are refused, trailer data.
#include "com/safearray.h"
#include "script_env.h"

namespace pylx_test {
namespace {

using ThemeObjects = RegisteredServer;

com::Variant text(std::u16string_view value) { return com::Variant::ofText(value); }

TEST_F(ThemeObjects, ServiceGotIsALiveViewAndServicePutIsACopy) {
  com::ComScript workflow = make(u"Vela.VelaWorkflow");
  com::ComScript view = getObject(workflow, u"WorkflowService");
  ASSERT_EQ(view.put(u"Service", text(u"LIVE")), S_OK);
  com::ComScript again = getObject(workflow, u"WorkflowService");
  EXPECT_EQ(getText(again, u"Service"), u"LIVE");

  com::ComScript service = make(u"Vela.VelaWorkflowService.1");
  ASSERT_EQ(service.put(u"Service", text(u"COPIED")), S_OK);
  ASSERT_EQ(workflow.put(u"WorkflowService", com::Variant::ofDispatch(service.object())), S_OK);
  ASSERT_EQ(service.put(u"Service", text(u"LATER")), S_OK);
  com::ComScript got = getObject(workflow, u"WorkflowService");
  EXPECT_EQ(getText(got, u"Service"), u"COPIED");
}

TEST_F(ThemeObjects, CloneHasItsOwnHandleAndListElementsShareTheirs) {
  com::ComScript route = make(u"Vela.VelaRoute");
  ASSERT_EQ(route.put(u"TargetQueue", text(u"Q1")), S_OK);
  com::ComScript clone = callObject(route, u"Clone");
  ASSERT_EQ(clone.put(u"TargetQueue", text(u"Q2")), S_OK);
  EXPECT_EQ(getText(route, u"TargetQueue"), u"Q1");
  EXPECT_NE(getI4(clone, u"_Handle"), getI4(route, u"_Handle"));

  com::ComScript list = make(u"Vela.VelaRouteList");
  ASSERT_EQ(list.call(u"Add", {com::Variant::ofDispatch(route.object())}), S_OK);
  com::ComScript first = callObject(list, u"Item", {com::Variant::ofI4(0)});
  com::ComScript second = callObject(list, u"Item", {com::Variant::ofI4(0)});
  EXPECT_EQ(getI4(first, u"_Handle"), getI4(second, u"_Handle"));
  EXPECT_NE(getI4(first, u"_Handle"), getI4(route, u"_Handle")) << "Add stores a copy";
}

TEST_F(ThemeObjects, ObjectPutsRefuseOtherClassesAndKeepThePart) {
  com::ComScript workflow = make(u"Vela.VelaWorkflow");
  com::ComScript routes = getObject(workflow, u"Routes");
  ASSERT_EQ(routes.call(u"Add", {com::Variant::ofDispatch(make(u"Vela.VelaRoute").object())}),
            S_OK);
  com::ComScript route = make(u"Vela.VelaRoute");
  EXPECT_EQ(workflow.put(u"Routes", com::Variant::ofDispatch(route.object())), E_INVALIDARG);
  com::ComScript after = getObject(workflow, u"Routes");
  EXPECT_EQ(getI4(after, u"Count"), 1);
  com::ComScript info = make(u"Vela.VelaThemeInfo");
  EXPECT_EQ(info.put(u"Workflow", com::Variant::ofDispatch(route.object())), E_INVALIDARG);
}

TEST_F(ThemeObjects, TrailerDataIsAByteArrayEvenWhenEmpty) {
  com::ComScript trailer = make(u"Vela.VelaTrailer");
  com::Variant data;
  ASSERT_EQ(trailer.get(u"Data", &data), S_OK);
  ASSERT_EQ(data.vt, VT_ARRAY | VT_UI1);
  LONG lower = 0, upper = 0;
  SafeArrayGetLBound(data.parray, 1, &lower);
  SafeArrayGetUBound(data.parray, 1, &upper);
  EXPECT_EQ(upper - lower + 1, 0);
  ASSERT_EQ(trailer.put(u"Data", text(u"AB")), S_OK);
  EXPECT_EQ(getText(trailer, u"DataAsString"), u"AB");
  EXPECT_EQ(trailer.put(u"Data", com::Variant::ofI4(3)), E_INVALIDARG);
  EXPECT_EQ(getText(trailer, u"DataAsString"), u"AB");
}

TEST_F(ThemeObjects, ThemeInfoKeepsWhatItWasGivenAndItsId) {
  com::ComScript info = make(u"Vela.VelaThemeInfo");
  ASSERT_EQ(info.put(u"RetryCount", com::Variant::ofI4(4)), S_OK);
  com::ComScript trailers = getObject(info, u"Trailers");
  com::ComScript trailer = make(u"Vela.VelaTrailer");
  ASSERT_EQ(trailer.put(u"Method", com::Variant::ofI4(9)), S_OK);
  ASSERT_EQ(trailers.call(u"Add", {com::Variant::ofDispatch(trailer.object())}), S_OK);
  com::ComScript copy = callObject(info, u"Clone");
  EXPECT_EQ(getI4(copy, u"RetryCount"), 4);
  com::ComScript copied = getObject(copy, u"Trailers");
  EXPECT_EQ(getI4(copied, u"Count"), 1);
  com::Variant id;
  ASSERT_EQ(info.get(u"ThemeId", &id), S_OK);
  ASSERT_EQ(id.vt, VT_ARRAY | VT_VARIANT);
  LONG upper = 0;
  SafeArrayGetUBound(id.parray, 1, &upper);
  EXPECT_EQ(upper, 23) << "24 bytes";
  com::ComScript other = make(u"Vela.VelaThemeInfo");
  ASSERT_EQ(other.put(u"EteInfo", com::Variant::ofDispatch(getObject(info, u"EteInfo").object())),
            S_OK);
}

TEST_F(ThemeObjects, BusinessFlowNamesStartEmptyAndFlowNameIsTheDefault) {
  com::ComScript flow = make(u"Vela.VelaBusinessFlow");
  EXPECT_EQ(getText(flow, u"FlowName"), u"");
  std::vector<com::Variant> none;
  com::Variant value;
  ASSERT_EQ(flow.put(u"FlowName", text(u"F")), S_OK);
  ASSERT_EQ(flow.invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, none, &value), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(com::bstrView(value.bstrVal)), u"F");
}

}  // namespace
}  // namespace pylx_test
