// What the core reports beside a call's result, read through the COM
// server: both parts of a two-part error, and the termination indicator a
// system-management exit asks for on a business element's get.
#include <dlfcn.h>

#include <fstream>
#include <string>

#include "com/bstr.h"
#include "com_session_environment.h"
#include "pyl/pyl_exit.h"
#include "test_exits/sm_journal.h"

namespace pylx_test {
namespace {

using SessionIndicators = ComSessions;

std::string indicatorNarrow(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

std::string errorText(com::ComScript& error, int32_t which, int32_t format) {
  com::Variant text;
  EXPECT_EQ(error.get(u"ErrorText", &text, {com::Variant::ofI4(which), com::Variant::ofI4(format)}),
            S_OK);
  return text.vt == VT_BSTR && text.bstrVal ? indicatorNarrow(com::bstrView(text.bstrVal))
                                            : std::string();
}

int32_t errorField(com::ComScript& error, std::u16string_view name, int32_t which) {
  com::Variant value;
  EXPECT_EQ(error.get(name, &value, {com::Variant::ofI4(which)}), S_OK);
  return value.lVal;
}

// A request for a service the directory does not hold: the directory exit
// records its failed look-up and the core then records its own, so the
// error has both parts. The compact text of each is its full text without
// the data, module and build.
TEST_F(SessionIndicators, TheSecondaryPartOfARealErrorHasItsCompactText) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript request = requestFor(u"OmNoSuchService", u"lost");
  EXPECT_NE(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK);
  com::ComScript error = getObject(client, u"Error");
  ASSERT_EQ(getI4(error, u"Status"), 3) << "both parts";
  const std::string compact =
      "Error(PYLRC_UNKNOWN_SERVICE) OpType(PYL) Reason() Pos(1) ErrorType(PYLETYPE_ERROR)";
  EXPECT_EQ(errorText(error, 1, 0), compact);
  EXPECT_EQ(errorText(error, 1, 0), errorText(error, 0, 0));
  const std::string secondary = errorText(error, 1, 1);
  const std::string primary = errorText(error, 0, 1);
  EXPECT_EQ(secondary.rfind(compact + " Data(OmNoSuchService) Module(pylldap:", 0), 0u)
      << secondary;
  EXPECT_EQ(primary.rfind(compact + " Data(OmNoSuchService) Module(", 0), 0u) << primary;
  EXPECT_NE(primary, secondary) << "the core's own part names its own module";
  EXPECT_EQ(errorField(error, u"ReturnCode", 1), errorField(error, u"ReturnCode", 0));
}

// The journal of the system-management exit the core loaded for the
// element: the exit hands it over through the handle context word its
// initialisation writes, which a control block of our own receives.
test_exits::SmJournal* loadedJournal() {
  void* library = dlopen(VELA_PLUGIN_DIR "/libpyltestsmj6.so", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return nullptr;
  auto entry = reinterpret_cast<PYLXENTRY>(dlsym(library, PYLXENTRY_NAME));
  const PYLXIT* descriptor = nullptr;
  PYLXCTL control{};
  if (entry && entry(&descriptor) == 1 && descriptor && descriptor->FunctionCount > 0) {
    reinterpret_cast<PYLXINITFUNC>(descriptor->FunctionTable[0])(&control, nullptr, 0);
  }
  dlclose(library);  // the core's reference keeps it loaded
  return reinterpret_cast<test_exits::SmJournal*>(control.HandleContext);
}

// An element on the service's request queue whose connection also loads
// the journalling system-management exit.
constexpr const char kTerminatingElement[] =
    "\n"
    "dn: cn=OmTermServer,dc=BusinessElement,dc=Vela,o=demo\n"
    "objectClass: BusinessElement\n"
    "cn: OmTermServer\n"
    "availability: 1\n"
    "subnet: OMNET@MQSeries\n"
    "networknamehi: OMQM\n"
    "networknamelo: OM.REQUESTS\n"
    "inlineservice: pylmqs5,pyltestsmj6\n"
    "errorprofile: OMERRORS\n";

// The exit asks for termination on every call; the element's get shows it
// only when its options allow termination.
TEST_F(SessionIndicators, AGetShowsTheTerminationTheExitAsksFor) {
  std::ofstream(environment.home() + "/etc/pylo.ldif", std::ios::app) << kTerminatingElement;
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmTermServer");
  test_exits::SmJournal* journal = loadedJournal();
  ASSERT_NE(journal, nullptr);
  journal->terminate = 1;
  EXPECT_EQ(getI4(element, u"IsTermIndicator"), 0);
  struct Case {
    bool termSupported;
    int32_t indicator;
  };
  for (const Case c : {Case{true, -1}, Case{false, 0}, Case{true, -1}}) {
    putRequest(client);
    com::ComScript options = make(u"Vela.VelaGetOptions");
    ASSERT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(pylo_test::kWaitMillis)), S_OK);
    ASSERT_EQ(options.put(u"TermSupported", com::Variant::ofBool(c.termSupported)), S_OK);
    com::Variant got;
    ASSERT_EQ(element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << indicatorNarrow(element.error().description);
    ASSERT_TRUE(got.vt == VT_DISPATCH && got.pdispVal) << "the request came";
    EXPECT_EQ(getI4(element, u"IsTermIndicator"), c.indicator) << c.termSupported;
    ASSERT_EQ(element.call(u"CommitLocal", {}), S_OK);
  }
  journal->terminate = 0;
}

}  // namespace
}  // namespace pylx_test
