/*
 * Checks how the viewer picks its default columns from the table list an agent sends: the key
 * columns and the integer columns, in the table's own order, as one comma-separated text. No value
 * means there is no such choice, either because the table has no integer column or because the
 * list cannot be read. The tests go from well-formed lists through unfamiliar ones to damaged
 * ones.
 */
#include "view/default_columns.h"
#include "view/json_tree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using agentfw::view::keyAndCountColumns;

// One column as JSON. Offset and width are the same for each, as the choice expected here depends
// on name and type alone.
std::string column(const std::string& name, const char* type) {
  return "{\"name\":\"" + name + "\",\"type\":\"" + type + "\",\"offset\":0,\"width\":4}";
}

// Two tables as GET /tables lists them.
const std::string kList =
    "{\"tables\":[{\"name\":\"TST.SVRSTATUS\",\"columns\":[" + column("node", "text") + "," +
    column("status", "text") + "," + column("active", "integer") +
    "]},{\"name\":\"JUQ.TFCCNTS\",\"columns\":[" + column("originnode", "text") + "," +
    column("inittime", "text") + "," + column("busservc", "text") + "," +
    column("reqcount", "integer") + "," + column("intstime", "text") + "," +
    column("hreqcount", "integer") + "]}]}";

TEST(DefaultColumns, AreTheKeyAndCountColumnsInTheTablesOrder) {
  // In the second table inittime and intstime are texts that are no keys and drop out, while
  // busservc stays as a key beside the two counts. A table with only "node" and "response" has no
  // count and gives no value; one with only a count gives that count.
  const struct {
    std::string list;
    const char* table;
    std::optional<std::string> shown;
  } cases[] = {
      {kList, "TST.SVRSTATUS", "node,active"},
      {kList, "JUQ.TFCCNTS", "originnode,busservc,reqcount,hreqcount"},
      {kList, "TST.NOPE", std::nullopt},
      // No count column (a question and its answer): the viewer shows them all.
      {"{\"tables\":[{\"name\":\"A.B\",\"columns\":[" + column("node", "text") + "," +
           column("response", "text") + "]}]}",
       "A.B", std::nullopt},
      // Counts without a key column.
      {"{\"tables\":[{\"name\":\"A.B\",\"columns\":[" + column("status", "text") + "," +
           column("count", "integer") + "]}]}",
       "A.B", "count"},
      {"{\"tables\":[{\"name\":\"A.B\",\"columns\":[]}]}", "A.B", std::nullopt},
      {"{\"tables\":[]}", "A.B", std::nullopt},
      // A name with an escaped quote is read whole.
      {"{\"tables\":[{\"name\":\"A\\\"B\",\"columns\":[" + column("node", "text") + "," +
           column("count", "integer") + "]}]}",
       "A\"B", "node,count"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyAndCountColumns(c.list, c.table), c.shown) << c.list;
}

// An agent of another version may order the members otherwise and add
// members of any kind: they are passed over.
TEST(DefaultColumns, MembersAnotherVersionAddsArePassedOver) {
  // The type stands before the name, the columns before the table's name, and unknown members hold
  // brackets inside a text, nested lists, null and an exponent. A reader that searched for
  // brackets or relied on the order would go wrong here.
  const std::string list =
      " {\"version\":2.5,\"tables\":[{\"columns\":[{\"type\":\"text\",\"name\":\"node\","
      "\"title\":\"a}b]\",\"flags\":[1,{\"x\":null}]},{\"name\":\"note\",\"type\":\"text\"},"
      "{\"width\":4,\"type\":\"integer\",\"name\":\"count\",\"unsigned\":true}],"
      "\"name\":\"A.B\",\"rows\":1e3}],\"more\":{}} ";
  EXPECT_EQ(keyAndCountColumns(list, "A.B"), "node,count");
  // Too deep a nesting is not read.
  std::string deep = "{\"tables\":[{\"name\":\"A.B\",\"x\":";
  // One level more than the reader takes, though the brackets match and a usable column follows.
  for (size_t i = 0; i < agentfw::view::kMaxJsonDepth + 1; ++i) deep += "[";
  for (size_t i = 0; i < agentfw::view::kMaxJsonDepth + 1; ++i) deep += "]";
  deep += ",\"columns\":[" + column("count", "integer") + "]}]}";
  EXPECT_EQ(keyAndCountColumns(deep, "A.B"), std::nullopt);
}

TEST(DefaultColumns, ADamagedOrOversizedListGivesNone) {
  const std::string longName(agentfw::view::kMaxColumnName + 1, 'n');
  std::string many = "{\"tables\":[{\"name\":\"A.B\",\"columns\":[";
  // Runs to the bound inclusive, which makes one column too many.
  for (size_t i = 0; i <= agentfw::view::kMaxListedColumns; ++i)
    many += (i ? "," : "") + column("node", "integer");
  many += "]}]}";
  const std::string whole = "{\"tables\":[{\"name\":\"A.B\",\"columns\":[" +
                            column("node", "text") + "," + column("count", "integer") + "]}]}";
  // The uncut list has to work first, or the empty results below would prove nothing about the
  // damage.
  ASSERT_EQ(keyAndCountColumns(whole, "A.B"), "node,count");
  // In turn: nothing at all, a list in place of an object, two cut-off texts, a column without a
  // type, an escape in a column name, a name one byte too long, and too many columns. Each gives
  // no value, never a partial choice.
  for (const std::string& list :
       {std::string(), std::string("[]"), whole.substr(0, whole.size() - 3),
        whole.substr(0, whole.size() / 2),
        std::string("{\"tables\":[{\"name\":\"A.B\",\"columns\":[{\"name\":\"node\"}]}]}"),
        std::string("{\"tables\":[{\"name\":\"A.B\",\"columns\":[") + column("no\\u0041", "text") +
            "]}]}",
        std::string("{\"tables\":[{\"name\":\"A.B\",\"columns\":[") + column(longName, "integer") +
            "]}]}",
        many})
    EXPECT_EQ(keyAndCountColumns(list, "A.B"), std::nullopt) << list.substr(0, 200);
}

}  // namespace
