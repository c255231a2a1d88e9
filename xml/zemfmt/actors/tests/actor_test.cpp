// Actors: paths, descriptions, the trace lines of nested items and the
// refusal of definition kinds no actor handles.
#include "zemfmt/actor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/xml_doc_def.h"
#include "zemfmt/def_text.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemutil/data_buffer.h"

namespace {

VobId formatId(const char16_t* text) { return VobDataDefDomain::getInstance().parseId(text); }

// A definition of the given kind named by id; the handle lives as long as
// the implementation reference.
template <typename Impl, typename Handle>
struct Def {
  // The counted reference takes the new implementation first, and the identifier is set through it
  // afterwards.
  explicit Def(const char16_t* id) : impl(new Impl) {
    static_cast<Impl&>(*impl).setId(formatId(id));
  }
  const Handle& get() const { return *vobPtrCast<Handle>(impl->getPeer()); }
  VobCountRef<VobObjectImpl> impl;
};
using Group = Def<VobGroupDefImpl, VobGroupDef>;

struct ParserFixture : ::testing::Test {
  // Four bytes are enough for readUInt16() and too few for readUInt64(), which the tests use to
  // provoke an error.
  char bytes[4] = {'a', 'b', 'c', 'd'};
  ZemDataBuffer input{bytes, 4};
  std::ostringstream log;
};

using ActorTest = ParserFixture;

TEST_F(ActorTest, PathOfAnIOActor) {
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  EXPECT_EQ(parser.getPath(), "");
  {
    // The scope sets the action name for this block only; at its end the name is null again and
    // the path empty.
    ZemActionNameScope length(parser, "Length");
    EXPECT_EQ(parser.getPath(), "Length");
  }
  EXPECT_EQ(parser.getActionName(), nullptr);
  EXPECT_EQ(parser.getPath(), "");
}

TEST_F(ActorTest, DescribeNamesFormatPathAndPosition) {
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  parser.setFormatName("F");
  EXPECT_EQ(parser.describe(), "Format: 'F'\nAction Path: ''");
  // The position line appears in describe() once the reader has been asked for, even though
  // nothing has been read yet.
  parser.getReader();
  EXPECT_EQ(parser.describe(), "Format: 'F'\nAction Path: ''\nCurrent raw format position: '0'");
  // Reading two bytes moves the reported position from 0 to 2.
  parser.getReader().readUInt16();
  EXPECT_EQ(parser.describe(), "Format: 'F'\nAction Path: ''\nCurrent raw format position: '2'");
}

TEST_F(ActorTest, ScopesRestoreWhatTheyChangedWhenAnErrorPasses) {
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  try {
    // Light error mode decides the type of the exception: the failed read below must arrive as
    // ZemRawLightError.
    ZemLightErrorScope light(parser, true);
    ZemActionNameScope name(parser, "Tag");
    EXPECT_TRUE(parser.isLightErrorMode());
    // Eight bytes are asked of a four-byte input, so this throws while both scopes are still open.
    parser.getReader().readUInt64();
    ADD_FAILURE() << "nothing thrown";
  } catch (const ZemRawLightError&) {
  }
  EXPECT_FALSE(parser.isLightErrorMode());
  EXPECT_EQ(parser.getActionName(), nullptr);
  // The failed read consumed nothing, so the position is still 0.
  EXPECT_EQ(parser.getReader().getPosition(), 0u);
}

TEST_F(ActorTest, UnsupportedDefinitionKindsAreRefusedNamingTheDefinition) {
  Def<VobXmlDocDefImpl, VobXmlDocDef> doc(u"ns1:doc");
  Def<VobVariantDefImpl, VobVariantDef> variant(u"ns1:choice");
  struct Case {
    const VobDataDef* def;
    const char* name;
  };
  const Case cases[] = {
      {&doc.get(), "doc"},
      {&variant.get(), "choice"},
  };
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  parser.setFormatName("F");
  for (const Case& c : cases) {
    try {
      // The definition calls back into the parser for its own kind, and the parser refuses both
      // kinds listed above.
      c.def->accept(parser);
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const ZemRawError& error) {
      EXPECT_EQ(error.getReturnCode(), 21002u);
      EXPECT_STREQ(error.getReturnCodeName(), "(21000+2)");
      std::string id;
      const std::u16string text = c.def->id().toString();
      // Copying each UTF-16 unit into one char works because these identifiers are plain ASCII.
      id.assign(text.begin(), text.end());
      const std::string named = zemDefText(*c.def);
      EXPECT_NE(named.find(c.name), std::string::npos) << named;
      // The whole text is compared. It has no position line, because this parser's reader was
      // never asked for.
      EXPECT_EQ(error.getErrString(), "Unsupported type of definition '" + id +
                                          "'.\nFormat: 'F'\nAction Path: ''\nDefinition: '" +
                                          named + "'")
          << error.getErrString();
    }
  }
}

TEST_F(ActorTest, NestedGroupsWriteTheirTraceLines) {
  Group outer(u"ns1:Outer");
  Group inner(u"ns1:Inner");
  ZemParser parser(input, &log, VobFastHeapRef(), VobFastHeapRef());
  {
    // The outer scope opens at indent 0 and so starts a new line. It raises the indent to 4, which
    // makes the inner scope continue that line after a comma.
    ZemRawTraceScope outerScope(parser, outer.get(), true);
    {
      ZemRawTraceScope innerScope(parser, inner.get(), true);
      // Without setDone() the closing line would say "Break in" instead of "End of".
      innerScope.setDone();
    }
    outerScope.setDone();
  }
  // The inner scope closes first, with the indent back at 4, hence the four spaces; the outer one
  // closes at 0, without spaces.
  EXPECT_EQ(log.str(),
            "\nGroup \"Outer\", Group \"Inner\"\n    End of group \"Inner\"\n"
            "\nEnd of group \"Outer\"\n");
  EXPECT_EQ(parser.getLogIndent(), 0);
}

TEST_F(ActorTest, AnErrorInsideNestedGroupsBreaksBoth) {
  Group outer(u"ns1:Outer");
  Group inner(u"ns1:Inner");
  // Only the inner group is unordered, so the suffix must show up after its name alone.
  static_cast<VobGroupDefImpl&>(*inner.impl).setOrder(VobGroupDefScope::UNORDERED);
  ZemParser parser(input, &log, VobFastHeapRef(), VobFastHeapRef());
  try {
    ZemRawTraceScope outerScope(parser, outer.get(), true);
    ZemRawTraceScope innerScope(parser, inner.get(), true);
    // The throw skips any setDone(), and unwinding destroys the inner scope before the outer one,
    // which gives the order of the two "Break in" lines.
    parser.getReader().readUInt64();
  } catch (const VobErrorFull&) {
  }
  EXPECT_EQ(log.str(),
            "\nGroup \"Outer\", Group \"Inner\"(unordered)\n    Break in group \"Inner\"\n"
            "\nBreak in group \"Outer\"\n");
}

TEST_F(ActorTest, NoDebugStreamWritesNothing) {
  Group outer(u"ns1:Outer");
  // The null second argument leaves the parser without a debug stream.
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  { ZemRawTraceScope scope(parser, outer.get(), true); }
  EXPECT_EQ(parser.dumpPosition(0, 2), "");
  // The indent is raised and lowered even without a stream, so it has to balance here as well.
  EXPECT_EQ(parser.getLogIndent(), 0);
}

}  // namespace
