#include "monitors/monitor_search.h"

#include "tevcpp/attribute.h"
#include "tevcpp/attribute_set.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/dexception.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp/search_results.h"

namespace nyf {
namespace {

// The attributes of one entry with their first values.
MonitorEntry entryOf(DConnection& connection, DEntry& entry) {
  MonitorEntry out;
  out.dn = entry.getDN() ? entry.getDN() : "";
  AttributeSet* set = entry.getAttributeSet();
  const int count = set ? set->size() : 0;
  for (int i = 0; i < count && out.attributes.size() < kMaxMonitorAttributes; ++i) {
    Attribute* attribute = set->elementAt(i);
    if (!attribute || !attribute->getName()) continue;
    DList* values = attribute->getStringValues();
    if (!values) continue;
    const char* first = static_cast<const char*>(values->getFirst());
    if (first) out.attributes.emplace_back(attribute->getName(), first);
    connection.deleteObject(values);
  }
  return out;
}

}  // namespace

int32_t SearchMonitor(DConnection& connection, MonitorData& data) {
  // All user and operational attributes: OpenLDAP keeps its figures in
  // the operational ones.
  DList* names = connection.newDList();
  if (!names) return -1;
  names->append(const_cast<char*>("*"), DLIST_STRING, true);
  names->append(const_cast<char*>("+"), DLIST_STRING, true);
  DException* error = nullptr;
  SearchResults* results =
      connection.search("cn=monitor", DSCOPE_SUBTREE, "objectclass=*", names, false, &error);
  connection.deleteObject(names);
  if (error) {
    const int32_t code = error->getResultCode();
    connection.deleteObject(error);
    if (results) connection.deleteObject(results);
    return code != 0 ? code : -1;
  }
  if (!results) return -1;
  int32_t result = -1;
  for (DEntry* entry = results->first(); entry; entry = results->next()) {
    result = 0;
    // Only the entries the record reads are kept, so neither a busy
    // server's connection entries nor one over the bounds (it is left out)
    // hides the figures behind them.
    if (!entry->getDN() || !FeedsRecord(entry->getDN())) continue;
    if (data.entries().size() >= kMaxMonitorEntries) break;
    data.add(entryOf(connection, *entry));
  }
  connection.deleteObject(results);
  return result;
}

bool ServerAnswers(DConnection& connection) {
  DList* names = connection.newDList();
  if (!names) return false;
  names->append(const_cast<char*>("1.1"), DLIST_STRING, true);
  DException* error = nullptr;
  // The negative scope reads the entry and drops the answer unparsed.
  SearchResults* results =
      connection.search("", DSCOPE_BASE - 3, "objectclass=*", names, true, &error);
  connection.deleteObject(names);
  if (results) connection.deleteObject(results);
  if (!error) return true;
  connection.deleteObject(error);
  return false;
}

}  // namespace nyf
