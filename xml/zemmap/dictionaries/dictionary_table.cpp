#include "dictionaries/dictionary_table.h"

#include <string>
#include <vector>

#include "dictionaries/dictionary_domain.h"
#include "vobcore/accessor_error.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemutil/return_codes.h"

bool ZemMpDictTable::parseMatch(const VobUniString& text, Match& match) {
  if (text == u"DICT_MATCH_VALUE") {
    match = MATCH_VALUE;
    return true;
  }
  if (text == u"DICT_MATCH_NAME") {
    match = MATCH_NAME;
    return true;
  }
  return false;
}

void ZemMpDictTable::read(VobRc& rc, VobRepInterface& repository, const VobUniString& name,
                          Match match) {
  std::vector<std::u16string> entries;
  try {
    const VobId id = zemMpDictionaryDomain().parseId(name.toUString());
    const VobCountRef<VobObject> object = repository.get(id);
    auto* dictionary = dynamic_cast<VobGenObject*>(object.get());
    if (dictionary == nullptr) VobAccessorError::badCast(*object, VobGenObject::rttiClassInfo());
    entries = dictionary->attrValueList("entry");
  } catch (const VobError& error) {
    if (error.getReturnCode() == VOBRC_UNKNOWN_OBJECT) {
      rc.setRc(ZEMRC_MAP_ERROR,
               VobInsert::subst("Dictionary '%s' is not defined.", VobUniInsert(name.toUString())));
    } else {
      rc.setRc(ZEMRC_MAP_ERROR, std::string(error.getErrorMessage()));
    }
    return;
  }
  for (const std::u16string& entry : entries) add(VobUniString(entry), match);
}

void ZemMpDictTable::add(const VobUniString& entry, Match match) {
  const uint32_t separator = entry.find_first_of(u'=');
  const bool paired = separator != VobUniString::npos;
  VobUniString name = paired ? entry.substr(0, separator) : entry;
  VobUniString value = paired ? entry.substr(separator + 1) : VobUniString();
  if (match == MATCH_NAME) {
    table_[name] = value;
  } else {
    table_[value] = name;
  }
}

const VobUniString* ZemMpDictTable::find(const VobUniString& key) const {
  const auto found = table_.find(key);
  return found == table_.end() ? nullptr : &found->second;
}
