/*
 * Checks the layout of the two monitoring tables and their behaviour when no directory is being
 * watched, without any server. Two tests build a table object directly and ask it about columns
 * and exceptions. The last goes through the framework instead: it registers both tables, opens
 * requests and samples them. Registrations are shared state, so that test resets the framework
 * before and after itself.
 */
#include "tables/dir_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "agentfw/test_driver.h"

namespace {

TEST(NyfTables, DirperfColumnsEndWithTheServer) {
  nyf_dirperf_agent table(nullptr, nullptr, nullptr);
  EXPECT_EQ(table.NumColumns(), 17u);
  EXPECT_EQ(table.RowSize(), 312u);
  EXPECT_EQ(table.AllocationDefault(), 10u);
  ColumnInfo info;
  // Columns are numbered from 0, so 16 is the last of 17 and 17 is refused. The server text ends
  // exactly at the row's end: 180 + 132 = 312.
  ASSERT_EQ(table.GetColumnInfo(&info, 16), 0u);
  EXPECT_STREQ(info.name, "server");
  EXPECT_EQ(info.offset, 180);
  EXPECT_EQ(info.width, 132);
  EXPECT_EQ(info.type, 9);
  EXPECT_EQ(table.GetColumnInfo(&info, 17), 0x21060007u);
  ASSERT_EQ(table.GetColumnInfo(&info, 8), 0u);
  EXPECT_STREQ(info.name, "opercomplt");
  EXPECT_EQ(info.type, 3);
}

TEST(NyfTables, DirstatusKnowsOnlyItsThreeColumns) {
  nyf_dirstatus_agent table(nullptr, nullptr, nullptr);
  EXPECT_EQ(table.NumColumns(), 3u);
  EXPECT_EQ(table.RowSize(), 200u);
  // Blanks against 'z' always differ, so a known column must report an exception for "not equal".
  // A zero therefore means the column was not recognised; "state" shows that names match by case.
  std::string row(200, ' ');
  std::string any(256, 'z');
  for (const char* column : {"ORIGINNODE", "SERVER", "STATE"})
    EXPECT_NE(table.IsColumnException(row.data(), column, AVO_OPER_NE, any.data()), 0) << column;
  for (const char* column : {"state", "VERSION", "OPERCOMPLT", ""})
    EXPECT_EQ(table.IsColumnException(row.data(), column, AVO_OPER_NE, any.data()), 0) << column;
}

TEST(NyfTables, WithoutMonitorsBothTablesGiveNoRows) {
  agentfw::resetFramework();
  ASSERT_EQ(nyf_dirperf_register(), 0u);
  ASSERT_EQ(nyf_dirstatus_register(), 0u);
  for (const char* name : {"NYF.DIRPERF", "NYF.DIRSTATUS"}) {
    for (uint32_t interval : {0u, 60u}) {
      agentfw::RequestSpec spec;
      spec.table = name;
      spec.interval = interval;
      auto request = agentfw::TestRequest::open(spec);
      ASSERT_TRUE(request) << name;
      ASSERT_TRUE(request->sample());
      EXPECT_TRUE(request->rows().empty()) << name;
    }
  }
  agentfw::resetFramework();
}

}  // namespace
