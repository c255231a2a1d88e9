/*
 * Tests the handle itself rather than field conversions: the invalid default state, copies that
 * share one implementation, overloads that must agree, and the translation of low-level
 * exceptions. For the last, a field implementation that throws on purpose is put behind a handle.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMException.hpp>
#include "vela_test/self_assign.h"

#include <new>
#include <string>

#include "testing/typed_message.h"
#include "zemdata/string_value.h"
#include "zemphf/zem_mh_field_impl.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;
using zemphf_test::Handle;
using zemphf_test::typedMessage;

// An invalid handle still answers simple questions such as name and flags, but asking for its type
// raises 20300.
TEST(ZemFieldTest, DefaultHandleIsInvalid) {
  const ZemField field;
  EXPECT_TRUE(field.isInvalid());
  EXPECT_STREQ(field.getName().getUtf8(), "#invalid");
  EXPECT_EQ(field.getFlags(), 0u);
  EXPECT_FALSE(field.isDefaultValue());
  std::string detail;
  EXPECT_EQ(codeOf([&] { field.getType(); }, &detail), 20300u);
  EXPECT_EQ(detail, "Field is invalid.");
  ZemField copy = field;
  // Assigning to itself must not release the implementation that the handle goes on using.
  vela_test::assignToItself(copy);
  EXPECT_TRUE(copy.isInvalid());
}

TEST(ZemFieldTest, CopiesShareTheField) {
  const Handle msg = typedMessage();
  const ZemField first = msg.getField(u8("i32"));
  ZemField second;
  second = first;
  // Written through the copy and read through the original: a copy is a second handle, not a
  // second value.
  second.set(41);
  int value = 0;
  first.get(value);
  EXPECT_EQ(value, 41);
  vela_test::assignToItself(second);
  first.get(value);
  EXPECT_EQ(value, 41);
}

TEST(ZemFieldTest, OverloadsOfOneMeaning) {
  const Handle msg = typedMessage("<root><list>1</list><list>2</list></root>");
  EXPECT_EQ(msg.getNumOfFields(), msg.getNumOfFields(0));
  EXPECT_STREQ(msg.getField(0u).getName().getUtf8(), msg.getField(0u, 0).getName().getUtf8());
  const ZemField list = msg.getField(u8("list"));
  ZemStr a, b;
  list[1].get(a);
  list.at(1).get(b);
  EXPECT_TRUE(a == b);
  const ZemField field = msg.getField(u8("i32"));
  // The long forms are overloads of their own, widened to 64 bits inside; reading back as int
  // shows that the value arrives intact.
  field.set(7L);
  int v = 0;
  field.get(v);
  EXPECT_EQ(v, 7);
  field.set(8UL);
  field.get(v);
  EXPECT_EQ(v, 8);
}

// An implementation whose name raises what the document layer or the
// allocator would raise.
class ThrowingImpl : public ZemMhFieldImpl {
 public:
  enum Kind { DOM, MEMORY };
  explicit ThrowingImpl(Kind kind)
      : ZemMhFieldImpl(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"v")), false, 0),
        kind_(kind) {}
  // Called inside the handle's protected region, so the test sees the translated error and not the
  // exception thrown here. The object behind it is an ordinary string.
  VobUniString getCharData() override {
    if (kind_ == DOM) throw xercesc::DOMException(xercesc::DOMException::NOT_FOUND_ERR);
    throw std::bad_alloc();
  }

 private:
  Kind kind_;
};

TEST(ZemFieldTest, DomAndMemoryFailuresBecomeSystemErrors) {
  typedMessage();  // the XML parser's platform is up
  const Handle dom(new ThrowingImpl(ThrowingImpl::DOM));
  std::string detail;
  EXPECT_EQ(codeOf([&] { dom.getCharacterData(); }, &detail), 21301u);
  // Only the start is compared, as the rest comes from the DOM exception's own text.
  EXPECT_EQ(detail.rfind("Unexpected DOM exception. DOMException(", 0), 0u) << detail;
  const Handle memory(new ThrowingImpl(ThrowingImpl::MEMORY));
  EXPECT_EQ(codeOf([&] { memory.getCharacterData(); }), 21011u);
}

}  // namespace
