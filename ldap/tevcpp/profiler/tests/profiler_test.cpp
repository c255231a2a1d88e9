// The profiler is process-wide and its declarations close for good, so one
// test walks through its life.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <string>
#include <thread>

#include "tevcpp/profiler.h"
#include "vela_test/user_locale.h"

namespace {

// Copies the report before tev_profile_memfree releases it, so the expectations below compare
// plain strings. A null report reads "(null)", which keeps it apart from an empty one.
std::string report(const char* name, uint32_t items, uint32_t subItems) {
  char* text = tev_profile_report(name, items, subItems, 0);
  std::string copy = text ? text : "(null)";
  tev_profile_memfree(text);
  return copy;
}

// Every block builds on the counts the earlier ones left, so a start added or moved here changes
// the numbers expected further down.
TEST(Profiler, DeclaresStartsStopsAndReports) {
  setenv("TEV_PROFILE", "on", 1);
  setenv("TEV_PROFILE_ACTIVITIES", "all", 1);
  setenv("TEV_PROFILE_REPORT_CPU", "unit,absolute", 1);
  setenv("TEV_PROFILE_REPORT_COUNT", "1", 1);
  tev_start_activity("ldap32");  // nothing declared yet: ignored
  tev_create_composite_activity("ldap32", "LDAP calls");
  tev_create_atomic_activity("ldap_search_s", "search");
  tev_create_atomic_activity("ldap_add_s", "add");
  // Differs from the name above only in case. The listing expected below has ldap_add_s once, so
  // the repeat must not become a second activity.
  tev_create_atomic_activity("LDAP_ADD_S", "again");
  tev_end_composite_activity();
  tev_create_atomic_activity("late", "after the end");
  // Index 1 belongs to the second declaration, after ldap32, and the lookup ignores case. A name
  // declared after the end has no index and gives -1.
  EXPECT_EQ(tev_lookup_activity_name("LDAP_Search_S"), 1);
  EXPECT_EQ(tev_lookup_activity_name("late"), -1);

  tev_start_activity("ldap_search_s");
  tev_start_activity("ldap_search_s");  // already running: not counted again
  tev_start_activity("ldap_add_s");     // stops its sibling
  tev_begin_activity("ldap_search_s");  // begin leaves the sibling running
  tev_stop_activity("ldap32");
  // The first start and the later begin make 2; the repeated start adds nothing.
  EXPECT_EQ(report("ldap_search_s", TEV_ITEM_COUNT, 0), "\n\tThread 0:  2");
  EXPECT_EQ(report("ldap32", 0, TEV_ITEM_COUNT),
            "\n\tThread 0: \nactivity: ldap_search_s\ncount: 2\nactivity: ldap_add_s\ncount: 1");
  EXPECT_EQ(report("nothing", TEV_ITEM_COUNT, 0), "(null)");

  // Counts are kept per thread. The join comes before the report, so the second thread's single
  // start is complete when it is read.
  std::thread([] {
    tev_start_activity("ldap_add_s");
    tev_stop_activity("ldap32");
  }).join();
  EXPECT_NE(report("ldap_add_s", TEV_ITEM_COUNT, 0).find("\n\tThread 1:  1"), std::string::npos);

  char* statistics = tev_get_statistics_report_for("ldap32");
  ASSERT_NE(statistics, nullptr);
  const std::string lines = statistics;
  tev_profile_memfree(statistics);
  EXPECT_EQ(lines.rfind("Thread 0\nldap32 CPU:", 0), 0u) << lines;
  EXPECT_NE(lines.find("  ldap_search_s CPU:"), std::string::npos);
  // A missing "s/unit" gives npos, which is less than nothing, so this line also fails when the
  // unit time is absent.
  EXPECT_LT(lines.find("s/unit"), lines.find("count: 2")) << lines;
  {
    // Seconds keep their decimal point under a host's decimal-comma locale.
    vela_test::UserLocale german("de_DE.UTF-8");
    if (german.installed()) {
      const std::string cpu = report("ldap_search_s", TEV_ITEM_CPU_TOTAL, 0);
      EXPECT_TRUE(std::regex_search(cpu, std::regex("[0-9]\\.[0-9]{3}s"))) << cpu;
      EXPECT_EQ(cpu.find(','), std::string::npos) << cpu;
    }
  }

  // The reset also reaches the thread that has ended: it stays in the report, with a count of 0.
  EXPECT_EQ(tev_profile_initial_activities(), 0);
  EXPECT_EQ(report("ldap_search_s", TEV_ITEM_COUNT, 0), "\n\tThread 0:  0\n\tThread 1:  0");
  tev_set_profile_flag(0);
  EXPECT_EQ(tev_get_statistics_report_for("ldap32"), nullptr);
}

}  // namespace
