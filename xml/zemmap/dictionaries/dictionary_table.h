// The look-up table of one "convertByDictionary" call, read from a stored
// dictionary: by name (the pairs as stored) or by value (reversed).
#pragma once
#include <map>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

class VobRepInterface;

class ZemMpDictTable {
 public:
  enum Match { MATCH_NAME, MATCH_VALUE };

  // The match option of its text: "DICT_MATCH_NAME" or "DICT_MATCH_VALUE";
  // false for any other text.
  static bool parseMatch(const VobUniString& text, Match& match);

  // Reads the dictionary of the name from the repository. An unknown
  // dictionary sets 20002 "Dictionary '%s' is not defined.", another
  // repository failure 20002 with its own message.
  void read(VobRc& rc, VobRepInterface& repository, const VobUniString& name, Match match);
  // Adds one entry: the text before the first "=" is the name, the rest
  // the value (empty without "="); a later key replaces an earlier one.
  void add(const VobUniString& entry, Match match);

  // The result text of the key, or null.
  const VobUniString* find(const VobUniString& key) const;
  size_t size() const { return table_.size(); }

 private:
  struct Less {
    bool operator()(const VobUniString& a, const VobUniString& b) const { return a.compare(b) < 0; }
  };
  std::map<VobUniString, VobUniString, Less> table_;
};
