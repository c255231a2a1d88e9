// Routes of business services built through the route cache over an LDIF
// directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "connection/tests/directory_files.h"
#include "entry_facade.h"
#include "entry_test_support.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_workflow.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/routing/pyl_route_list.h"
#include "pylldci/typed_entries/pyl_business_component.h"
#include "pylldci/typed_entries/pyl_business_element.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylxtra/pyl_error_codes.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

constexpr uint32_t kMq = 1;

constexpr const char* kSkeleton =
    "dn: o=r\nobjectclass: organization\no: r\n\n"
    "dn: cn=ctx,o=r\nobjectclass: context\ncn: ctx\ncommonroot: o=r\n\n"
    "dn: dc=Vela,o=r\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=BusinessService,dc=Vela,o=r\nobjectclass: domain\ndc: BusinessService\n\n"
    "dn: dc=BusinessComponent,dc=Vela,o=r\nobjectclass: domain\ndc: BusinessComponent\n\n"
    "dn: dc=BusinessElement,dc=Vela,o=r\nobjectclass: domain\ndc: BusinessElement\n\n";

struct Workflow {
  PYLWFLOW_5 flow{};
  PYLWROUTE_4 more[4]{};
};

struct Element {
  const char* name;
  int32_t cost = 1;
  int32_t native = 0;
  int32_t available = 1;
};

class RouteBuilding : public testing::Test {
 protected:
  void SetUp() override {
    dropFileStore();
    writeFile(file(), kSkeleton);
    std::string settings = "file://" + file() + "/cn=ctx,o=r";
    dir.reset(pylDirInterfaceImpl::makeInterface(ctl.get(), nullptr, settings.c_str()));
    ASSERT_TRUE(dir);
    ASSERT_NE(pylDirInterfaceImpl::routeCache(), nullptr);
  }
  void TearDown() override {
    dir.reset();
    EXPECT_EQ(pylDirInterfaceImpl::routeCache(), nullptr);
    dropFileStore();
  }
  std::string file() const { return folder.path("routes.ldif"); }

  void addElement(const Element& e) {
    pylEntryFacade<pylBusinessElementImpl> element;
    element.setName(e.name);
    element.Value().setInputQ(pylRouteDef("q", "qm", "S1@MQSeries"));
    element.Value().setInlineService("none");
    element.Value().setCostClass(e.cost);
    element.Value().setNative(e.native);
    element.Value().setAvailability(e.available);
    ASSERT_TRUE(dir->add(ctl.get(), element, nullptr)) << e.name;
  }
  void addComponent(const char* name, const std::vector<Element>& elements,
                    pylLoadBalanceType kind = pylLoadBalanceUnused) {
    pylEntryFacade<pylBusinessComponentImpl> component;
    component.setName(name);
    component.Value().setLoadBalance(kind);
    for (const Element& e : elements) {
      addElement(e);
      component.Value().addBElement(e.name);
    }
    ASSERT_TRUE(dir->add(ctl.get(), component, nullptr)) << name;
  }
  void addService(const char* name, const std::vector<std::string>& components) {
    pylEntryFacade<pylBusinessServiceImpl> service;
    service.setName(name);
    int number = 10;
    for (const std::string& component : components) {
      std::string entry = std::to_string(number) + ";" + component;
      number += 10;
      ASSERT_TRUE(service.Value().addBComponent(entry.c_str()));
    }
    ASSERT_TRUE(dir->add(ctl.get(), service, nullptr)) << name;
  }
  bool build(const char* service, Workflow& workflow, uint32_t routes, uint32_t flags = 0) {
    std::strncpy(workflow.flow.Service.ServiceName, service, PYL_NAME_FIELD - 1);
    workflow.flow.RouteCount = routes;
    PYLSMCTRL_3 control{};
    uint32_t status = 99;
    return dir->bldRoute(ctl.get(), workflow.flow, control, flags, "S1", kMq, &status);
  }
  uint32_t lastError() const { return ctl.errors.empty() ? 0 : ctl.errors.back().returnCode; }

  TempFolder folder;
  RecordingControlBlock ctl;
  std::unique_ptr<pylDirInterfaceImpl> dir;
};

TEST_F(RouteBuilding, ThreeComponentsNeedAFourthSlotForTheClient) {
  addComponent("C1", {{"e1"}});
  addComponent("C2", {{"e2"}});
  addComponent("C3", {{"e3"}});
  addService("S", {"C1", "C2", "C3"});
  Workflow workflow;
  EXPECT_FALSE(build("S", workflow, 3));
  EXPECT_EQ(lastError(), PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(workflow.flow.RouteCount, 4u);
  ASSERT_TRUE(build("S", workflow, 4));
  const PYLWROUTE_4* routes = workflow.flow.Routes;
  EXPECT_STREQ(routes[0].TargetComponent, "C1");
  EXPECT_STREQ(routes[2].TargetElement, "e3");
  EXPECT_STREQ(routes[2].TargetQueue, "q@qm@S1@MQSeries");
  EXPECT_EQ(routes[2].Type, 1);
  EXPECT_TRUE(build("S", workflow, 3, pylRouteNoClientSlot));
}

TEST_F(RouteBuilding, WeightedSharesFollowTheCostClasses) {
  addComponent("W", {{"cheap", 1}, {"dear", 2}}, pylLoadBalanceWeighted);
  addService("S", {"W"});
  Workflow workflow;
  ASSERT_TRUE(build("S", workflow, 2));
  const pylRouteList::pylTableEntry* slot = pylDirInterfaceImpl::routeCache()->find("W");
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->elements.size(), 2u);
  EXPECT_EQ(slot->elements[0].share, 2);
  EXPECT_EQ(slot->elements[1].share, 1);
}

TEST_F(RouteBuilding, NativeElementsServeOnlyTheLastRoute) {
  addComponent("N", {{"native", 1, 1}});
  addComponent("P", {{"plain"}});
  addService("NativeLast", {"P", "N"});
  addService("NativeFirst", {"N", "P"});
  Workflow workflow;
  ASSERT_TRUE(build("NativeLast", workflow, 3));
  const PYLWROUTE_4* routes = workflow.flow.Routes;
  EXPECT_EQ(routes[1].Type, 4);
  EXPECT_FALSE(build("NativeFirst", workflow, 3));
  EXPECT_EQ(lastError(), PYLRC_NO_AVAILABLE_ELEMENT);
  EXPECT_EQ(ctl.errors.back().text, "Native Element not allowed");
}

TEST_F(RouteBuilding, AllElementsUnavailableGives149) {
  addComponent("U", {{"u1", 1, 0, 0}, {"u2", 1, 0, 0}});
  addService("S", {"U"});
  Workflow workflow;
  EXPECT_FALSE(build("S", workflow, 2));
  EXPECT_EQ(lastError(), PYLRC_NO_AVAILABLE_ELEMENT);
  EXPECT_EQ(ctl.errors.back().text, "U");
  int count = -1;
  EXPECT_TRUE(pylDirInterfaceImpl::routeCache()->numElements("U", count));
  EXPECT_EQ(count, 0);
}

TEST_F(RouteBuilding, MessageTypeCheckReportsTheRefusingDirections) {
  pylEntryFacade<pylBusinessComponentImpl> component;
  component.setName("M");
  component.Value().addMsgType("ORDER", true);
  component.Value().addMsgType("INVOICE", false);
  addElement({"m1"});
  component.Value().addBElement("m1");
  ASSERT_TRUE(dir->add(ctl.get(), component, nullptr));
  uint32_t flags = 99;
  EXPECT_TRUE(dir->isValidMsgType(ctl.get(), "M", 1, "order", 0, &flags));
  EXPECT_EQ(flags, 8u);
  EXPECT_TRUE(dir->isValidMsgType(ctl.get(), "M", 1, "OTHER", 0, &flags));
  EXPECT_EQ(flags, 9u);
  EXPECT_FALSE(dir->isValidMsgType(ctl.get(), "M", 2, "ORDER", 0, &flags));
  EXPECT_EQ(lastError(), PYLRC_CONFIG_ERROR);
  EXPECT_EQ(ctl.errors.back().reason, PYLRC_INVALID_PARAMETER);
}

TEST_F(RouteBuilding, RouteCacheSettingsFollowTheEnvironment) {
  EXPECT_EQ(dir->getRTESize(), 10);
  EXPECT_TRUE(dir->setRTESize(3));
  EXPECT_EQ(dir->getRTESize(), 3);
  EXPECT_FALSE(dir->setRTESize(0));
  EXPECT_TRUE(dir->setRTETime(60));
  EXPECT_EQ(dir->getRTETime(), 60);
  ::setenv("PYLRTESIZE", "x", 1);
  ::setenv("PYLRTETIME", "2", 1);
  pylRouteList fixed;
  EXPECT_EQ(fixed.getRTESize(), 10);
  EXPECT_EQ(fixed.getRTETime(), 120);
  EXPECT_FALSE(fixed.setRTESize(5));
  EXPECT_FALSE(fixed.setRTETime(5));
  ::unsetenv("PYLRTESIZE");
  ::unsetenv("PYLRTETIME");
}

}  // namespace
