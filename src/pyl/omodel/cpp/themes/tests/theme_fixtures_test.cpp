// The table of theme query results that the Java natives read too
// (buffers/tests/theme_fixtures.txt): each read through readThemeQuery and
// summed up in the table's own words.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "themes/theme_records.h"

namespace {

std::string hex(const uint8_t* data, size_t length) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", data[i]);
    out += two;
  }
  return out;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

std::string summary(const VelaImplThemeInfo& info) {
  std::ostringstream out;
  out << "id=" << hex(static_cast<const uint8_t*>(static_cast<const void*>(info.m_themeId)), 24)
      << ";retry=" << info.m_retryCount << ";confirm=" << info.m_confirmFlags << ";ete=";
  if (info.m_ete) out << hex(info.m_ete->m_bytes.data(), info.m_ete->m_bytes.size());
  out << ";trailers=";
  const char* comma = "";
  for (const VelaImplTrailer* t = info.m_trailers ? info.m_trailers->first() : nullptr; t;
       t = t->m_next, comma = ",")
    out << comma << t->m_type << '/' << t->m_method << '/'
        << hex(t->m_data.data(), t->m_data.size());
  out << ";wf=";
  if (!info.m_workflow) {
    out << "none;routes=";
    return out.str();
  }
  const PYLWSERVICE_5& service = info.m_workflow->m_service->m_record;
  out << service.ServiceName << '/' << service.SourceService << ";routes=";
  comma = "";
  for (const VelaImplRoute* r = info.m_workflow->m_routes->first(); r; r = r->m_next, comma = ",")
    out << comma << r->m_record.Type << '/' << r->m_record.TargetQueue << '/'
        << r->m_record.TargetCodePage << '/' << r->m_record.Flags << '/'
        << r->m_record.SourceService;
  return out.str();
}

TEST(ThemeFixtures, EveryRowReadsAsTheTableSays) {
  std::ifstream table(PYLO_THEME_FIXTURES);
  ASSERT_TRUE(table) << PYLO_THEME_FIXTURES;
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hexBytes, expected;
    int client = 0;
    fields >> name >> client >> hexBytes >> expected;
    const std::vector<uint8_t> bytes = bytesOf(hexBytes);
    VelaImplThemeInfo* info = readThemeQuery(bytes.data(), bytes.size(), client == 1);
    EXPECT_EQ(info ? summary(*info) : "invalid", expected) << name;
    if (info) info->releaseInstance();
    ++rows;
  }
  EXPECT_EQ(rows, 6);
}

}  // namespace
