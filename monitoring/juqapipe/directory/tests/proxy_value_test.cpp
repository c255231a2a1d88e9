#include "directory/proxy_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each record as "index host:port mask" or "-" when unusable.
std::vector<std::string> parse(std::vector<std::string> values, size_t count) {
  juq::ProxyList list(count);
  for (const std::string& v : values) juq::ParseProxyValue(v.c_str(), &list);
  std::vector<std::string> out;
  for (const juq::HttpProxyEntry& r : list.records) {
    if (r.Index < 0) {
      out.emplace_back("-");
      continue;
    }
    out.push_back(std::to_string(r.Index) + " " + r.Host + ":" + std::to_string(r.Port) + " " +
                  std::to_string(r.Mask[0]) + "." + std::to_string(r.Mask[1]) + "." +
                  std::to_string(r.Mask[2]) + "." + std::to_string(r.Mask[3]));
  }
  return out;
}

TEST(ProxyValue, Table) {
  struct Case {
    std::vector<std::string> values;
    size_t count;
    std::vector<std::string> want;
  } cases[] = {
      {{"0;255.255.255.0 proxy1:8080"}, 1, {"0 proxy1:8080 255.255.255.0"}},
      {{"1;255.255.0.0 px2:80", "0;10.0.0.0 px1:8080"},
       2,
       {"0 px1:8080 10.0.0.0", "1 px2:80 255.255.0.0"}},
      {{"0;255.0.0.0 a:1", "0;255.0.0.0 b:2"}, 2, {"-", "-"}},
      {{"0;255.0.0.0 a:1", "0;255.0.0.0 b:2", "0;255.0.0.0 c:3"}, 1, {"-"}},
      {{"5;255.0.0.0 a:1"}, 2, {"-", "-"}},
      {{"x;1.2.3.4 h:9"}, 1, {"0 h:9 1.2.3.4"}},
      {{"   0;1.2.3.4    h:9"}, 1, {"0 h:9 1.2.3.4"}},
      {{"0;255.0.0.0a:1"}, 1, {"-"}},
      {{"0;255.0.0.0 a:70000"}, 1, {"-"}},
      {{"0;255.0.0.0 :80"}, 1, {"-"}},
      {{"0;256.0.0.0 a:80"}, 1, {"-"}},
      {{"0 255.0.0.0 a:80"}, 1, {"-"}},
      {{"0;255.0.0.0 a"}, 1, {"-"}},
      {{"0;1.2.3.4 " + std::string(130, 'h') + ":80"}, 1, {"-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.values, c.count), c.want) << c.values[0];
}

}  // namespace
