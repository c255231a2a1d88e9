// Control documents received as message data: the bounded look first, then
// the parse by the root element.
#include <gtest/gtest.h>

#include <string>

#include "control_scan.h"
#include "zemrhf/zemrhf.h"

namespace {

struct ScanCase {
  const char* name;
  std::string data;
  const char* root;  // "" when refused
};

std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<a>";
    close = "</a>" + close;
  }
  return "<Connector_Status>" + open + close + "</Connector_Status>";
}

class ControlScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ControlScan, FindsTheRootOrRefuses) {
  EXPECT_EQ(zemrhf::controlRoot(GetParam().data), GetParam().root) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ControlScan,
    ::testing::Values(
        ScanCase{"request",
                 "<?xml version=\"1.0\"?>\n<YIXC_Control_Request><Name>YixConA</Name>"
                 "<Action>CONNECTOR_STATUS</Action></YIXC_Control_Request>\n",
                 "YIXC_Control_Request"},
        ScanCase{"comment", "<!-- c --><Connector_Response a='1'/>", "Connector_Response"},
        ScanCase{"doctype", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
                 ""},
        ScanCase{"cdata", "<Connector_Status><![CDATA[x]]></Connector_Status>", ""},
        ScanCase{"unclosed", "<Connector_Status><Name>", ""},
        ScanCase{"two roots", "<Connector_Status/><Connector_Status/>", ""},
        ScanCase{"text outside", "x<Connector_Status/>", ""},
        ScanCase{"stray end", "<a></a></a>", ""},
        ScanCase{"deep enough", nested(7), "Connector_Status"}, ScanCase{"too deep", nested(8), ""},
        ScanCase{"attributes", "<a b='1' c='2' d='3' e='4' f='5' g='6' h='7' i='8'/>", "a"},
        ScanCase{"too many attributes",
                 "<a b='1' c='2' d='3' e='4' f='5' g='6' h='7' i='8' j='9'/>", ""},
        ScanCase{"long text", "<a>" + std::string(zemrhf::kMaxText + 1, 'x') + "</a>", ""},
        ScanCase{"long name", "<" + std::string(zemrhf::kMaxName + 1, 'n') + "/>", ""},
        ScanCase{"too large", "<a>" + std::string(zemrhf::kMaxDocument, ' ') + "</a>", ""},
        ScanCase{"empty", "", ""}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

class ParseVelaMessage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    ASSERT_EQ(zemInitialize(&init, nullptr), 1);
  }
  static void TearDownTestSuite() { zemTerminate(nullptr, nullptr); }

  static PYLMSG message(std::string& data, int32_t length) {
    PYLMSG m{};
    m.Signature = PYLMSG_SIGNATURE;
    m.Version = PYLMSG_VERSION_3;
    m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
    m.MsgLen = length;
    return m;
  }
};

TEST_F(ParseVelaMessage, AControlDocumentIsParsedByItsRoot) {
  std::string data =
      std::string(
          "<Connector_Status><Name>YixConA</Name><Dispatcher><Name>D1</Name></Dispatcher>"
          "<Dispatcher><Name>D2</Name></Dispatcher></Connector_Status>") +
      '\0';
  PYLMSG m = message(data, static_cast<int32_t>(data.size()));
  ZEMHANDLE document = nullptr;
  ASSERT_EQ(zemParseVelaMessage(&m, 0, nullptr, &document), 1);
  const char* text = nullptr;
  ASSERT_EQ(zemGetString(document, "Name", &text, nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(text, "YixConA");
  ZEMHANDLE second = nullptr;
  ASSERT_EQ(zemGetField(document, "Dispatcher", 1, nullptr, nullptr, &second), 1);
  ASSERT_EQ(zemGetString(second, "Name", &text, nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(text, "D2");
  zemCloseHandle(&document, nullptr, nullptr);
}

TEST_F(ParseVelaMessage, OtherRootsAndMisuseFail) {
  std::string other = "<order><id>1</id></order>";
  PYLMSG m = message(other, static_cast<int32_t>(other.size()));
  ZEMHANDLE document = nullptr;
  EXPECT_EQ(zemParseVelaMessage(&m, 0, nullptr, &document), 0);
  EXPECT_EQ(document, nullptr);
  std::string request = "<Connector_Response><Name>A</Name></Connector_Response>";
  PYLMSG ok = message(request, static_cast<int32_t>(request.size()));
  EXPECT_EQ(zemParseVelaMessage(&ok, 1, nullptr, &document), 0);
  EXPECT_EQ(zemParseVelaMessage(&ok, 0, &ok, &document), 0);
  EXPECT_EQ(zemParseVelaMessage(nullptr, 0, nullptr, &document), 0);
  EXPECT_EQ(zemParseVelaMessage(&ok, 0, nullptr, nullptr), 0);
  // A length beyond the buffer is cut to the buffer, which here breaks the document.
  PYLMSG cut = message(request, 10);
  EXPECT_EQ(zemParseVelaMessage(&cut, 0, nullptr, &document), 0);
  PYLMSG longer = message(request, 100000);
  ASSERT_EQ(zemParseVelaMessage(&longer, 0, nullptr, &document), 1);
  zemCloseHandle(&document, nullptr, nullptr);
}

}  // namespace
