#include "zemhf/zem_hf_handles.h"

#include <gtest/gtest.h>

#include <memory>

#include "handles/handle_checks.h"
#include "testing/hf_test.h"
#include "vobutil/error.h"
#include "zemutil/encoding.h"

namespace {

std::string detailOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const VobErrorFull& error) {
    return error.what();
  }
  return "";
}

ZemMessage* newXml(const std::string& xml) {
  return new ZemMessage(xml.data(), static_cast<unsigned>(xml.size()), ZemStr(),
                        ZemMessage::STANDALONE, ZemEncoding("UTF-8"));
}

TEST(FieldContainer, MessageHandleFromAMessageIsLiveUntilDestroyed) {
  auto* container = new ZemCFieldContainer(newXml("<a><b>x</b></a>"));
  const ZEMHANDLE handle = container->handle();
  EXPECT_EQ(ZemCFieldContainer::lookup(handle), container);
  EXPECT_TRUE(container->isMsg());
  EXPECT_EQ(container->getRoot(), container);
  EXPECT_EQ(&zemhf::chkMessage(handle), container);
  EXPECT_EQ(&zemhf::chkField(handle), container);
  EXPECT_EQ(zemhf_test::getString(handle, "b"), "x");
  ZEMHANDLE variable = handle;
  ASSERT_EQ(zemCloseHandle(&variable, nullptr, nullptr), 1);
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(ZemCFieldContainer::lookup(handle), nullptr);
  EXPECT_EQ(detailOf([&] { zemhf::chkField(handle); }), "Invalid field handle.");
}

TEST(FieldContainer, ChecksRefuseWithoutReading) {
  EXPECT_EQ(detailOf([] { zemhf::chkMessage(nullptr); }), "Message handle is NULL.");
  EXPECT_EQ(detailOf([] { zemhf::chkField(nullptr); }), "Field handle is NULL.");
  // Addresses that were never handed out: not even read.
  int local = 0;
  EXPECT_EQ(detailOf([&] { zemhf::chkField(reinterpret_cast<ZEMHANDLE>(&local)); }),
            "Invalid field handle.");
  EXPECT_EQ(detailOf([] { zemhf::chkMessage(reinterpret_cast<ZEMHANDLE>(0x10)); }),
            "Invalid message handle.");
}

TEST(FieldContainer, FieldHandlesLiveWithTheirRoot) {
  ZemCFieldContainer root(newXml("<a><b>x</b></a>"));
  ZemCFieldContainer* nested =
      root.addNestedField(new ZemCFieldContainer(new ZemField(root.getField("b", nullptr)), &root));
  EXPECT_TRUE(nested->isField());
  EXPECT_EQ(nested->getRoot(), &root);
  EXPECT_EQ(&zemhf::chkField(nested->handle()), nested);
  EXPECT_EQ(detailOf([&] { zemhf::chkMessage(nested->handle()); }), "Invalid message handle.");
  ZEMHANDLE variable = nested->handle();
  EXPECT_EQ(zemCloseHandle(&variable, nullptr, nullptr), 1);
  EXPECT_EQ(variable, nested->handle());
  EXPECT_EQ(zemhf_test::getString(variable, nullptr), "x");
}

TEST(FieldContainer, KeptTextsStayWhereTheyAre) {
  ZemCFieldContainer root(newXml("<a/>"));
  const std::string& first = root.addString("one");
  const char* address = first.c_str();
  for (int i = 0; i < 100; ++i) root.addString("more");
  EXPECT_EQ(first.c_str(), address);
  EXPECT_STREQ(address, "one");
  const std::u16string& wide = root.addUnicode(u"w");
  EXPECT_EQ(wide, u"w");
}

TEST(FieldContainer, SearchModesAndFormats) {
  ZemCFieldContainer root(newXml("<a><p><n>1</n></p><q><n>2</n></q><t>01AB</t></a>"));
  const ZEMFLDOPT search = zemhf_test::fieldOpt(1, ZEMFLDOPT_SEARCH);
  const ZEMFLDOPT unique = zemhf_test::fieldOpt(1, ZEMFLDOPT_UNIQUE | 0x10);
  EXPECT_EQ(zemhf_test::getString(root.handle(), "n", &search), "1");
  EXPECT_EQ(zemhf_test::getString(root.handle(), "n", &unique), "#failed");
  EXPECT_EQ(zemhf_test::lastCode(), 20209u);
  const ZEMFLDOPT hex = zemhf_test::fieldOpt(2, 0, ZEMFLDOPT_FORMAT_HEX);
  const ZemField view = root.getFormattedField("t", &hex);
  ZemDataBuffer bytes;
  view.get(bytes);
  ASSERT_EQ(bytes.getDataLen(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes.getBuffer()[1]), 0xABu);
}

}  // namespace
