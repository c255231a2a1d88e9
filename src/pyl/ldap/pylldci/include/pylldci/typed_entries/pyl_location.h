// A location: its style (zip code, area code or coordinates), data and
// nickname. Its name may consist of pieces separated by ':'.
#pragma once

#include "pylldci/entry_model/pyl_text_array.h"
#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylLocationImpl : public pylTypedEntryImpl {
 public:
  pylLocationImpl();
  // A copy holds no name pieces until it hands some out.
  pylLocationImpl(const pylLocationImpl& other) : pylTypedEntryImpl(other) {}
  pylLocationImpl& operator=(const pylLocationImpl& other);

  pylLocStyle locationStyle() const;
  // Unknown styles store the empty text.
  bool setLocationStyle(pylLocStyle style);
  const char* locationData() const { return text(m_sciLocationData); }
  bool setLocationData(const char* s) { return setText(m_sciLocationData, s); }
  const char* nickname() const { return text(m_sciNickname); }
  bool setNickname(const char* s) { return setText(m_sciNickname, s); }

  // The non-empty pieces of the name between ':', owned by the entry until
  // the next call. The number of pieces stored; 0 (and *out untouched)
  // without a name.
  int getTokenizedName(char*** out);

 private:
  static constexpr char m_sccDelimiter = ':';
  static constexpr uint32_t m_sciLocationStyle = 0, m_sciLocationData = 1, m_sciNickname = 2,
                            m_sciNumAttrs = 3;

  pylTextArray namePieces_;
};
