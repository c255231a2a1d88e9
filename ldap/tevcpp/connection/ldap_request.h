// The requests a DConnection sends to an LDAP server, built from the API's
// objects, and the records of pending asynchronous requests.
#pragma once

#include <ldap.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tevcpp/memory.h"

class Attribute;
class DList;

// An LDAPMod array and the binary forms its values point into; freed
// together (freeModStruct).
struct AttrArray {
  AttrArray() = default;
  ~AttrArray();
  AttrArray(const AttrArray&) = delete;
  AttrArray& operator=(const AttrArray&) = delete;

  std::vector<LDAPMod*> mods;   // ended by a null pointer once complete
  std::vector<Dbinary*> forms;  // the values' binary forms
  std::deque<berval> values;    // views of the forms; a deque keeps them in place
};

// The prepared parameters of one search.
struct SearchPar {
  int32_t scope = 0;
  // The caller's attribute names (not copies), ended by null; empty for all.
  std::vector<char*> attributeNames;
  char** names() { return attributeNames.empty() ? nullptr : attributeNames.data(); }
};

// The texts a rename keeps for the move that follows its answer.
struct RenameTexts {
  std::string dn, newRdn, newParent;
};

// One pending asynchronous request whose answer needs more than a code.
struct AsynVal {
  int32_t operation;  // RES_SEARCH, RES_RENAME or RES_READ
  int32_t messageId;
  void* data;  // SearchPar for a search or read, RenameTexts for a rename
};

class LdapRequest {
 public:
  // Appends an LDAPMod of op with the attribute's values; false when a
  // value has no binary form or is empty.
  static bool addMod(AttrArray& request, int op, Attribute* attribute);
  static LDAPMod** finish(AttrArray& request);
  // The search's attribute names from a list of texts (none or empty: all).
  static SearchPar* makeSearchPar(int32_t scope, DList* attributeNames);
};
