// The file store under a user's locale and time zone: attribute names and
// values fold as in the "C" locale, and the monitor entry's times are UTC.
#include <ctime>
#include <string>

#include "store_fixture.h"
#include "test_peer.h"
#include "tevcpp/dconnection.h"
#include "vela_test/user_locale.h"

namespace {

// A domain with one person whose names and values hold an 'i' and an 'I'.
constexpr const char* kTurkishNames =
    "version: 1\n\ndn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: uid=ivan,dc=test\nobjectclass: person\nuid: ivan\ndescription: Istanbul office\n";

int found(DConnection& connection, const char* filter) {
  DException* error = nullptr;
  SearchResults* results = connection.search("dc=test", 2, filter, nullptr, false, &error);
  int count = 0;
  for (DEntry* entry = results ? results->first() : nullptr; entry; entry = results->next())
    ++count;
  connection.deleteObject(results);
  connection.deleteObject(error);
  return count;
}

// Sets TZ for the test's span and puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    const char* before = std::getenv("TZ");
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_)
      setenv("TZ", before_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string before_;
};

}  // namespace

TEST_F(StoreTest, NamesAndValuesFoldAsInTheCLocaleUnderTurkishLocales) {
  for (const char* name : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    SCOPED_TRACE(name);
    forgetStore();
    DConnection connection;
    open(connection, write("store.ldif", kTurkishNames));
    VELA_USER_LOCALE(turkish, name);
    EXPECT_EQ(found(connection, "(UID=ivan)"), 1);
    EXPECT_EQ(found(connection, "(uid=IVAN)"), 1);
    EXPECT_EQ(found(connection, "(DESCRIPTION=istanbul*)"), 1);
    // A byte above 0x7F is no letter of an attribute name, in any locale.
    DException* error = nullptr;
    EXPECT_EQ(connection.search("dc=test", 2, "(\xDD=ivan)", nullptr, false, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(TevcppTestPeer::secondary(error), "ERROR: invalid filter");
    connection.deleteObject(error);
  }
}

TEST_F(StoreTest, MonitorTimesAreUtcInAHalfHourZone) {
  ZoneScope zone("Asia/Kolkata");
  DConnection connection;
  open(connection, write("store.ldif", kTurkishNames));
  DException* error = nullptr;
  const std::time_t before = std::time(nullptr);
  DEntry* monitor = connection.read("cn=monitor", &error);
  const std::time_t after = std::time(nullptr);
  ASSERT_NE(monitor, nullptr);
  const std::string shown = firstText(connection, monitor, "currentTime");
  connection.deleteObject(monitor);
  auto utcText = [](std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%SZ", &utc);
    return std::string(text);
  };
  EXPECT_TRUE(shown >= utcText(before) && shown <= utcText(after))
      << shown << " is not between " << utcText(before) << " and " << utcText(after);
}
