/*
 * Checks the tables that map numeric codes to names, and the lookup through them. Each table is an
 * array of pairs that ends at a null name. One parameterized test walks whole tables for
 * duplicates and prefixes, and another looks up chosen codes with findName.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "name_table.h"

namespace {

using pyl::NamePair;

// An empty prefix accepts any name. minimumPairs is a lower bound, so a table may grow without a
// change here.
struct TableCase {
  const char* title;
  const NamePair* table;
  const char* prefix;
  size_t minimumPairs;
};

// The end is marked by the null name and not by code 0, which is a real entry in several tables,
// such as NO_ERROR.
size_t countPairs(const NamePair* table) {
  size_t n = 0;
  while (table[n].name) ++n;
  return n;
}

class NameTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(NameTable, CodesAreUniqueAndNamesCarryTheProductPrefix) {
  const TableCase& c = GetParam();
  EXPECT_GE(countPairs(c.table), c.minimumPairs);
  std::set<uint32_t> codes;
  std::set<std::string> names;
  for (const NamePair* pair = c.table; pair->name; ++pair) {
    // insert reports false for a code already in the set. A lookup returns one name per code, so a
    // repeated code would hide one of its names.
    EXPECT_TRUE(codes.insert(pair->code).second) << c.title << " repeats code " << pair->code;
    EXPECT_TRUE(names.insert(pair->name).second) << c.title << " repeats " << pair->name;
    EXPECT_EQ(std::string(pair->name).rfind(c.prefix, 0), 0u) << pair->name;
  }
}

// The MQSeries prefix has no underscore because that table also holds MQRCCF_ names. The Windows
// names share no prefix.
INSTANTIATE_TEST_SUITE_P(
    Tables, NameTable,
    ::testing::Values(TableCase{"return codes", pyl::returnCodeNames, "PYLRC_", 117},
                      TableCase{"error types", pyl::errorTypeNames, "PYLETYPE_", 4},
                      TableCase{"LDIF", pyl::ldifCodeNames, "PYLRC_LDIF_", 9},
                      TableCase{"CICS", pyl::cicsErrorNames, "PYLRC_CICS_", 14},
                      TableCase{"MQSeries", pyl::mqseriesReasonNames, "MQRC", 259},
                      TableCase{"MSMQ", pyl::msmqErrorNames, "MQ_", 91},
                      TableCase{"Windows", pyl::windowsErrorNames, "", 292},
                      TableCase{"LDAP", pyl::ldapResultNames, "LDAP_", 46},
                      TableCase{"TIB/RV", pyl::tibrvStatusNames, "TIBRV_", 51}));

// This table mixes EXCEPTION_ and ppfm_fault__ names, so it does not fit the single-prefix test
// and is checked by exact count and samples.
TEST(NameTable, ExceptionReasonsHoldTheStructuredAndFrameFaults) {
  EXPECT_EQ(countPairs(pyl::exceptionReasonNames), 29u);
  EXPECT_STREQ(pyl::findName(pyl::exceptionReasonNames, 0xC00000FDu), "EXCEPTION_STACK_OVERFLOW");
  EXPECT_STREQ(pyl::findName(pyl::exceptionReasonNames, 0x120041u), "ppfm_fault__fp_exception");
}

struct LookupCase {
  const NamePair* table;
  uint32_t code;
  const char* name;
};

class NameLookup : public ::testing::TestWithParam<LookupCase> {};

// EXPECT_STREQ also compares null pointers, so a case with a null name passes only when the lookup
// finds nothing.
TEST_P(NameLookup, FindsTheProductName) {
  EXPECT_STREQ(pyl::findName(GetParam().table, GetParam().code), GetParam().name);
}

// Return code 19 has no entry and gives null. The MSMQ codes 0xC00E0001 and 0x400E0009 differ in
// their top bits too, so the full 32-bit value has to be compared.
INSTANTIATE_TEST_SUITE_P(
    Known, NameLookup,
    ::testing::Values(
        LookupCase{pyl::returnCodeNames, 150, "PYLRC_CANNOT_REDEFINE_DIR_ACCESS"},
        LookupCase{pyl::returnCodeNames, 19, nullptr},
        LookupCase{pyl::mqseriesReasonNames, 0, "MQRC_NONE"},
        LookupCase{pyl::mqseriesReasonNames, 2009, "MQRC_CONNECTION_BROKEN"},
        LookupCase{pyl::mqseriesReasonNames, 2085, "MQRC_UNKNOWN_OBJECT_NAME"},
        LookupCase{pyl::mqseriesReasonNames, 2339, "MQRC_RFH_PARM_MISSING"},
        LookupCase{pyl::mqseriesReasonNames, 3016, "MQRCCF_MSG_LENGTH_ERROR"},
        LookupCase{pyl::mqseriesReasonNames, 3094, "MQRCCF_BROKER_COMMAND_FAILED"},
        LookupCase{pyl::msmqErrorNames, 0xC00E0001u, "MQ_ERROR"},
        LookupCase{pyl::msmqErrorNames, 0xC00E0069u, "MQ_ERROR_REMOTE_MACHINE_NOT_AVAILABLE"},
        LookupCase{pyl::msmqErrorNames, 0x400E0009u, "MQ_INFORMATION_FORMATNAME_BUFFER_TOO_SMALL"},
        LookupCase{pyl::windowsErrorNames, 0, "NO_ERROR"},
        LookupCase{pyl::windowsErrorNames, 2, "ERROR_FILE_NOT_FOUND"},
        LookupCase{pyl::windowsErrorNames, 5, "ERROR_ACCESS_DENIED"},
        LookupCase{pyl::windowsErrorNames, 1157, "ERROR_DLL_NOT_FOUND"},
        LookupCase{pyl::ldapResultNames, 0x09, "LDAP_PARTIAL_RESULTS"},
        LookupCase{pyl::ldapResultNames, 0x5A, "LDAP_NO_MEMORY"},
        LookupCase{pyl::tibrvStatusNames, 0, "TIBRV_OK"},
        LookupCase{pyl::tibrvStatusNames, 91, "TIBRV_ALREADY_EXISTS"}));

}  // namespace
