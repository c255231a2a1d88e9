// The trace lines a tool process wrote to the file SAQ_RAS1_FILE names,
// each as the service delivered it to its sink, without the time, process
// and place head: "<function>: <text>". A text with line ends inside runs
// over several lines of the file; they are joined back into its one line.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace ztest {

using TraceLines = std::vector<std::string>;

inline TraceLines traceLines(const std::string& path) {
  // "<date> <time>.<ms> [<pid>:<tid>] <file>:<line> " begins each line.
  static const std::regex head(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\d+:\d+\] \S+:\d+ )");
  TraceLines lines;
  std::istringstream in(fileText(path));
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, head))
      lines.push_back(match.suffix());
    else if (!lines.empty())
      lines.back() += "\n" + line;
  }
  return lines;
}

// The lines of the named functions, in their order.
inline TraceLines traceLinesOf(const TraceLines& lines, const std::vector<std::string>& functions) {
  TraceLines found;
  for (const std::string& line : lines)
    for (const std::string& function : functions)
      if (line.compare(0, function.size() + 2, function + ": ") == 0) found.push_back(line);
  return found;
}

}  // namespace ztest
