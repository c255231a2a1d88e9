/*
 * Finds a setting's default in a file of name=value lines whose path comes from the environment; a
 * variable of the setting's own name goes before the file. The file is read anew at each lookup,
 * so an edit shows at the next one.
 */
#include "oslayer/setting_default.h"

#include <cstdlib>
#include <fstream>

namespace osl {
namespace {

std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string settingsFilePath() {
  if (const char* file = std::getenv("ORVANE_QUVO_SETTINGS"); file && *file) return file;
  if (const char* home = std::getenv("ORVANE_QUVO_HOME"); home && *home)
    return std::string(home) + "/etc/quvo.conf";
  return {};
}

std::optional<std::string> settingDefault(std::string_view name) {
  const std::string path = settingsFilePath();
  if (path.empty() || name.empty()) return std::nullopt;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view text(line);
    if (trimBlanks(text).starts_with('#')) continue;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    // Blanks around the name are dropped but the value stays as written: "a = b=c" gives " b=c"
    // for a. The first matching line wins.
    if (trimBlanks(text.substr(0, equals)) == name) return std::string(text.substr(equals + 1));
  }
  return std::nullopt;
}

std::optional<std::string> environmentOrSettingDefault(const char* name) {
  if (!name) return std::nullopt;
  // A variable set to an empty text still counts and hides the file's value.
  if (const char* value = std::getenv(name)) return std::string(value);
  return settingDefault(name);
}

}  // namespace osl
