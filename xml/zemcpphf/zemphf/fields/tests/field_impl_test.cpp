/*
 * Exercises the implementation objects behind the field handles directly, mostly on a string value
 * that belongs to no message. The guards are called with prepared return codes, and codeOf
 * supplies the raised code and text for comparison, with 0 standing for no error. Later tests
 * cover the argument checks, the reference counting and the shared null object.
 */
#include <gtest/gtest.h>

#include <string>

#include "fields/null_impl.h"
#include "testing/typed_message.h"
#include "zemdata/string_value.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/rc_names.h"

namespace {

using zemphf_test::codeOf;

// A field implementation over a plain value (no field), as a default value
// is; it is destroyed through release.
class ValueImpl {
 public:
  // The new object already carries one count, which this wrapper owns; no capture is needed.
  explicit ValueImpl(bool defaultValue)
      : impl_(new ZemMhFieldImpl(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"v")),
                                 defaultValue, 0)) {}
  ~ValueImpl() { impl_->release(); }
  ZemMhFieldImpl* operator->() const { return impl_; }

 private:
  ZemMhFieldImpl* impl_;
};

TEST(FieldImplTest, ValueThatIsNoField) {
  ValueImpl value(true);
  EXPECT_EQ(value->getName().toUString(), u"#defaultValue");
  // Masks the flags first, so other bits may be set without failing the test.
  EXPECT_EQ(value->getFlags() & (ZemField::FLAG_DEFAULT_VALUE | ZemField::FLAG_ROOT),
            ZemField::FLAG_DEFAULT_VALUE | ZemField::FLAG_ROOT);
  EXPECT_TRUE(value->isRoot());
  EXPECT_EQ(value->getValueLenRange(), ZemUtRange(0, 0xFFFFFFFFu));
  EXPECT_EQ(value->getArrayLenRange(), ZemUtRange(1, 1));
  // This code carries no error, so the three refusals below come from the value itself and not
  // from what is passed in.
  const VobRc ok;
  std::string detail;
  EXPECT_EQ(codeOf([&] { value->checkReadOnly(ok); }, &detail), 20305u);
  EXPECT_EQ(detail, "Field is read-only.\nField: #value");
  EXPECT_EQ(codeOf([&] { value->checkArray(ok); }), 20206u);
  EXPECT_EQ(codeOf([&] { value->checkGroup(ok); }), 20207u);
}

TEST(FieldImplTest, GuardsMapCodes) {
  ValueImpl value(false);
  VobRc rc;
  EXPECT_EQ(codeOf([&] { value->checkConv(rc); }), 0u);
  rc.setRc(20019, "Requested.", VobRc::COPY);
  std::string detail;
  // checkConv replaces the code, 20019 becoming 20202, but keeps the text. checkRc below takes
  // both code and text from its arguments.
  EXPECT_EQ(codeOf([&] { value->checkConv(rc); }, &detail), 20202u);
  EXPECT_EQ(detail, "Requested.\nField: #value");
  EXPECT_EQ(codeOf([&] { value->checkRc(rc, 20300, "Other."); }, &detail), 20300u);
  EXPECT_EQ(detail, "Other.\nField: #value");
}

TEST(FieldImplTest, MessageOperationsOnAFieldAreInternalErrors) {
  ValueImpl value(false);
  ZemDataBuffer out;
  // Starts non-empty so that the comparison with an empty text proves the error really overwrote
  // it.
  std::string detail = "x";
  // The unary plus turns each lambda into a plain function pointer, giving the list the single
  // element type that the loop needs.
  for (auto call :
       {+[](ZemMhFieldImpl* f) { f->clone(); }, +[](ZemMhFieldImpl* f) { f->getFormatName(); },
        +[](ZemMhFieldImpl* f) { f->getXmlDocName(); },
        +[](ZemMhFieldImpl* f) { f->getLastEnc(); }}) {
    EXPECT_EQ(codeOf([&] { call(value.operator->()); }, &detail), 21020u);
    EXPECT_EQ(detail, "");
  }
  EXPECT_FALSE(value->getRootObject());
  std::string name;
  try {
    zemMhInternalError();
  } catch (const VobErrorFull& error) {
    name = error.getReturnCodeName();
  }
  EXPECT_EQ(name, zemGetRcName(21020));
}

TEST(FieldImplTest, ArgumentChecks) {
  EXPECT_EQ(zemMhCheckFeatureOpt(0, 1), 0u);
  EXPECT_EQ(zemMhCheckFeatureOpt(1, 1), 0x20u);
  EXPECT_EQ(codeOf([] { zemMhCheckFeatureOpt(2, 1); }), 20402u);
  EXPECT_EQ(codeOf([] { zemMhCheckIndex(0x7FFFFFFFu); }), 0u);
  std::string detail;
  // One above 0x7FFFFFFF, the largest index accepted, so the limit is pinned from both sides.
  EXPECT_EQ(codeOf([] { zemMhCheckIndex(0x80000000u); }, &detail), 20203u);
  EXPECT_EQ(detail, "Index is out of range: 2147483648");
}

TEST(FieldImplTest, CountsDropTheObjectAtTheLastRelease) {
  ZemDcRef<ZemDcString> object = zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"v"));
  // Later counts are compared with this one, so the test does not depend on how many references
  // creation leaves.
  const uint32_t before = static_cast<ZemDcObject*>(object.get())->getRefCount();
  auto* impl = new ZemMhFieldImpl(object, false, 0);
  impl->capture();
  impl->capture();
  impl->release();
  impl->release();
  // The implementation's own count went 1, 2, 3, 2, 1, yet it holds the object just once. The next
  // release reaches 0 and gives that reference back.
  EXPECT_EQ(static_cast<ZemDcObject*>(object.get())->getRefCount(), before + 1);
  impl->release();
  EXPECT_EQ(static_cast<ZemDcObject*>(object.get())->getRefCount(), before);
}

TEST(NullImplTest, AnswersOrRaises) {
  ZemMhNullImpl& null = ZemMhNullImpl::get();
  EXPECT_TRUE(null.isInvalid());
  EXPECT_FALSE(null.isDefaultValue());
  EXPECT_EQ(null.clone(), &null);
  std::string detail;
  EXPECT_EQ(codeOf([&] { null.getFormatName(); }, &detail), 20301u);
  EXPECT_EQ(detail, "Message is invalid.");
  EXPECT_EQ(codeOf([&] { null.setEmpty(); }, &detail), 20300u);
  EXPECT_EQ(detail, "Field is invalid.");
}

}  // namespace
