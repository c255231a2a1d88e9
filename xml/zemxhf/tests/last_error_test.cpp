// The error report and the member frame: HRESULT, the stored error and the
// thread's error object.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "com/client.h"
#include "frame/last_error.h"
#include "server/module.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

// Each test gets a registry folder of its own with the server registered in it, and a fresh error
// holder, so neither registrations nor stored errors pass from one test to the next.
class LastError : public ::testing::Test {
 protected:
  LastError() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a modifiable
    // array.
    char pattern[] = "/tmp/zemxhf-unit.XXXXXX";
    folder_ = ::mkdtemp(pattern);
    ::setenv("ORVANE_QUVO_COM_REGISTRY", (folder_ + "/com-registry").c_str(), 1);
    // Registration has to follow the change of the environment variable, or it would go to
    // whatever registry was set before.
    EXPECT_EQ(module().registerServer(), S_OK);
    // The holder is reference counted. The fixture takes one reference here and gives it back in
    // the destructor instead of deleting the object.
    holder_->addRef();
  }
  ~LastError() override {
    holder_->release();
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which matters inside a
    // destructor.
    std::filesystem::remove_all(folder_, ignored);
  }
  struct Info {
    GUID guid{};
    std::u16string source, description, helpFile;
    DWORD context = 0;
  };
  static Info threadInfo() {
    Info info;
    com::Ptr<IErrorInfo> error;
    // GetErrorInfo takes the error object off the thread, so one report can be read only once; a
    // second call without a new report would fail this check.
    EXPECT_EQ(GetErrorInfo(0, error.put()), S_OK);
    if (!error) return info;
    com::Bstr source, description, helpFile;
    error->GetGUID(&info.guid);
    error->GetSource(source.put());
    error->GetDescription(description.put());
    error->GetHelpFile(helpFile.put());
    error->GetHelpContext(&info.context);
    info.source = source.view();
    info.description = description.view();
    info.helpFile = helpFile.view();
    return info;
  }

  std::string folder_;
  ZemAxLastError* holder_ = new ZemAxLastError;
};

TEST_F(LastError, ReportNamesTheRegisteredSourceAndTheCalledInterface) {
  // 20001 is 0x4E21, which added to 0x80040000 gives the expected 0x80044E21. The class ID passed
  // to report decides the source name, and the interface ID becomes the GUID of the error object.
  const VobError error(20001, 0, 2, 0, VobError::ERROR, "here", "map text", nullptr);
  EXPECT_EQ(holder_->report(error, CLSID_ZemDate, IID_IZemField1),
            static_cast<HRESULT>(0x80044E21));
  ASSERT_NE(holder_->error(), nullptr);
  EXPECT_EQ(holder_->error()->getReturnCode(), 20001u);
  const Info info = threadInfo();
  EXPECT_EQ(info.guid, IID_IZemField1);
  EXPECT_EQ(info.source, u"Zem.ZemDate.1");
  EXPECT_EQ(info.description, u"map text");
  EXPECT_EQ(info.helpFile, u"zemxhf.hlp");
  EXPECT_EQ(info.context, 20001u);
}

TEST_F(LastError, UnregisteredClassAndCodeZero) {
  const VobError ok(0, 0, 0, 0, VobError::API, nullptr, nullptr, nullptr);
  // Reporting code 0 still returns a failure, the bare base 0x80040000, but gives no help file and
  // context 0. The source is empty for another reason: the field class has no registered ProgID to
  // name.
  EXPECT_EQ(holder_->report(ok, CLSID_ZemField, IID_IZemField), static_cast<HRESULT>(0x80040000));
  const Info info = threadInfo();
  EXPECT_EQ(info.source, u"");
  EXPECT_EQ(info.helpFile, u"");
  EXPECT_EQ(info.context, 0u);
}

TEST_F(LastError, FrameClearsReportsAndMapsOutOfMemory) {
  const VobError error(20205, 0, 2, 0, VobError::ERROR, nullptr, "unknown field", nullptr);
  // The frame turns an exception into a stored error and an HRESULT, so nothing is thrown across
  // the COM boundary: 20205 is 0x4EED, giving 0x80044EED.
  EXPECT_EQ(framed(*holder_, CLSID_ZemField, IID_IZemField, [&]() -> HRESULT { throw error; }),
            static_cast<HRESULT>(0x80044EED));
  ASSERT_NE(holder_->error(), nullptr);
  // Out of memory arrives as a standard exception without a return code and is mapped to 21011
  // (0x5213). It replaces the stored 20205.
  EXPECT_EQ(
      framed(*holder_, CLSID_ZemField, IID_IZemField, []() -> HRESULT { throw std::bad_alloc(); }),
      static_cast<HRESULT>(0x80045213));
  EXPECT_EQ(holder_->error()->getReturnCode(), 21011u);
  // A call that succeeds empties the holder, so an error is readable only until the next framed
  // call.
  EXPECT_EQ(framed(*holder_, CLSID_ZemField, IID_IZemField, [] { return S_OK; }), S_OK);
  EXPECT_EQ(holder_->error(), nullptr);
}

}  // namespace
}  // namespace zemxhf_test
