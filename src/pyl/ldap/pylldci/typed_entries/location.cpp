// Location entries.
#include "pylldci/typed_entries/pyl_location.h"

#include <string_view>

namespace {

constexpr pylKeyword kStyleWords[] = {
    {pylLocStyleZip, "zipcode"}, {pylLocStyleArea, "areacode"}, {pylLocStyleCoord, "coordinates"}};

}  // namespace

pylLocationImpl::pylLocationImpl()
    : pylTypedEntryImpl(pylETLocation, m_sciNumAttrs, {20075, 20076}) {}

pylLocationImpl& pylLocationImpl::operator=(const pylLocationImpl& other) {
  if (&other == this) return *this;
  pylTypedEntryImpl::operator=(other);
  namePieces_.clear();
  return *this;
}

pylLocStyle pylLocationImpl::locationStyle() const {
  return static_cast<pylLocStyle>(keyword(m_sciLocationStyle, kStyleWords, pylLocStyleNone));
}

bool pylLocationImpl::setLocationStyle(pylLocStyle style) {
  return setKeyword(m_sciLocationStyle, style, kStyleWords, "");
}

int pylLocationImpl::getTokenizedName(char*** out) {
  if (!out) return refuseNullOutput();
  namePieces_.clear();
  const char* name = getName();
  if (!name || !*name) return 0;
  std::string_view rest(name);
  while (!rest.empty()) {
    size_t end = rest.find(m_sccDelimiter);
    std::string_view piece = rest.substr(0, end);
    if (!piece.empty() && !namePieces_.add(std::string(piece).c_str())) {
      refuse("Storage allocation failure.");
      namePieces_.clear();
      return 0;
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  namePieces_.makePresent();
  // Callers of this interface take char**; the texts stay the entry's.
  *out = const_cast<char**>(namePieces_.data());
  return *out ? namePieces_.count() : 0;
}
