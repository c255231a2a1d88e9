// Whether an agent's answer is the kind the viewer asked for: a page from
// something else on the port (an error page, a proxy's refusal) is a
// failure with its reason, never printed as a success.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw::view {

enum class AskedFor {
  TableList,  // GET /tables: a JSON object with a "tables" list
  Command,    // POST /commands: a JSON object
  Text,       // a table's rows or the subnodes as aligned text
};

// The words that name what was asked for, as the refusal prints them.
const char* askedForWords(AskedFor asked);

// Why the answer (its Content-Type header, empty when none, and its body)
// is not what was asked for; nullopt when it is.
std::optional<std::string> notAsked(AskedFor asked, std::string_view contentType,
                                    std::string_view body);

// The most of an answer's words (a command's text or message, an error, a
// body that holds no result) the viewer prints.
inline constexpr size_t kMaxShownWords = 1024;

// Words of the answer as the viewer prints them: at most kMaxShownWords
// bytes, cut before a character it would split, then " ... (N more bytes)";
// controls other than line feed and tab are left out, so that no answer
// moves the terminal about.
std::string shownWords(std::string_view words);

}  // namespace agentfw::view
