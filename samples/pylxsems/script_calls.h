// Calls into the ActiveX messaging API's objects the way the form's script
// makes them: every failed call raises FormError with the description the
// API set; values come back as the report writes them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "com/com_script.h"

namespace pylxsems {

// A failed call, or the program's own failure, with its description.
class FormError : public std::runtime_error {
 public:
  explicit FormError(const std::string& description) : std::runtime_error(description) {}
};

// Throws FormError with the script's error description when hr failed.
void Check(com::ComScript& script, HRESULT hr, std::u16string_view member);

com::Variant Get(com::ComScript& script, std::u16string_view name);
int32_t GetInt(com::ComScript& script, std::u16string_view name);
bool GetBool(com::ComScript& script, std::u16string_view name);
std::string GetText(com::ComScript& script, std::u16string_view name);
std::vector<uint8_t> GetBytes(com::ComScript& script, std::u16string_view name);
com::ComScript GetObject(com::ComScript& script, std::u16string_view name);
void Put(com::ComScript& script, std::u16string_view name, const com::Variant& value);
void Call(com::ComScript& script, std::u16string_view name,
          std::initializer_list<com::Variant> args, com::Variant* result = nullptr);
// An object of the API by its ProgID ("Vela.VelaGetOptions").
com::ComScript Create(std::u16string_view progId);
// The object a VARIANT holds; none for VT_EMPTY, VT_NULL or a null object.
com::ComScript ObjectOf(const com::Variant& value);

std::string Utf8(std::u16string_view text);

}  // namespace pylxsems
