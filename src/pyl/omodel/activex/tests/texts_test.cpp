// Texts a script puts: a NUL inside a text would end it early in the
// object API, so such a text is refused and the property keeps its value;
// NULs that only pad a text are dropped.
#include "script_env.h"

namespace pylx_test {
namespace {

using namespace std::string_literals;

using Texts = RegisteredServer;

struct TextProperty {
  const char16_t* progId;
  const char16_t* name;
  const char* label;
};

TEST_F(Texts, ANulBeforeOtherCharactersIsRefusedAndPaddingNulsAreDropped) {
  for (const TextProperty p :
       {TextProperty{u"Vela.VelaRoute", u"TargetQueue", "route"},
        TextProperty{u"Vela.VelaWorkflowService", u"Service", "workflow service"},
        TextProperty{u"Vela.VelaDirectoryItem", u"DN", "directory item"}}) {
    SCOPED_TRACE(p.label);
    com::ComScript object = make(p.progId);
    ASSERT_EQ(object.put(p.name, com::Variant::ofText(u"KEPT")), S_OK);
    EXPECT_EQ(object.put(p.name, com::Variant::ofText(u"AB\0CD"s)), E_INVALIDARG);
    EXPECT_EQ(object.put(p.name, com::Variant::ofText(u"\0CD"s)), E_INVALIDARG);
    EXPECT_EQ(getText(object, p.name), u"KEPT");
    ASSERT_EQ(object.put(p.name, com::Variant::ofText(u"AB\0\0"s)), S_OK);
    EXPECT_EQ(getText(object, p.name), u"AB");
  }
}

}  // namespace
}  // namespace pylx_test
