#include "http/row_views.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "agentfw/tavo.h"
#include "http/display_width.h"
#include "http/metric_labels.h"
#include "http/platform_text.h"
#include "http/stamp_text.h"
#include "oslayer/ascii_text.h"
#include "oslayer/utf8_sequence.h"

namespace agentfw {
namespace {

void appendLatin1(std::string& out, unsigned char c) {
  out += static_cast<char>(0xC0 | (c >> 6));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

std::string lowerMetricName(std::string_view text) {
  std::string name;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    name += osl::isAsciiAlnum(u) ? static_cast<char>(osl::asciiLower(u)) : '_';
  }
  return name;
}

// Printable UTF-8: controls become blanks, stray bytes Latin-1. Label
// values of the Prometheus text format also escape backslash and quote.
std::string printable(std::string_view text, bool labelValue) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (labelValue && c == '\\')
      out += "\\\\";
    else if (labelValue && c == '"')
      out += "\\\"";
    else if (c < 0x20 || c == 0x7F)
      out += ' ';
    else if (c < 0x80)
      out += static_cast<char>(c);
    else if (size_t length = osl::utf8SequenceLength(text, i)) {
      out.append(text.substr(i, length));
      i += length - 1;
    } else
      appendLatin1(out, c);
  }
  return out;
}

}  // namespace

std::string printableText(std::string_view text) { return printable(text, false); }

std::string jsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (size_t length = osl::utf8SequenceLength(text, i)) {
      out.append(text.substr(i, length));
      i += length - 1;
    } else {
      appendLatin1(out, c);
    }
  }
  return out;
}

std::string_view columnText(const char* row, const TableColumn& column) {
  const char* field = row + column.offset;
  size_t length = 0;
  while (length < column.width && field[length] != '\0') ++length;
  while (length > 0 && field[length - 1] == ' ') --length;
  return {field, length};
}

int64_t columnNumber(const char* row, const TableColumn& column) {
  uint32_t word = 0;
  std::memcpy(&word, row + column.offset, sizeof word);
  if (column.flags & AVO_COLUMN_UNSIGNED) return word;
  return static_cast<int32_t>(word);
}

std::string viewText(const char* row, const TableColumn& column) {
  const std::string_view text = columnText(row, column);
  if (column.width == kStampChars)
    if (std::optional<std::string> iso = isoFromStamp(text)) return *iso;
  if (std::optional<std::string> system = runningPlatformFor(column.name, text)) return *system;
  return std::string(text);
}

std::string rowsJson(std::string_view table, const std::vector<TableColumn>& columns,
                     const tavo& rows) {
  std::string out = "{\"table\":\"" + jsonEscape(table) + "\",\"rows\":[";
  for (uint32_t i = 0; i < rows.NumDataItems(); ++i) {
    const char* row = rows.Data(static_cast<int>(i));
    out += i ? ",{" : "{";
    for (size_t c = 0; c < columns.size(); ++c) {
      out += (c ? ",\"" : "\"") + jsonEscape(columns[c].name) + "\":";
      if (columns[c].type == AVO_COLUMN_INTEGER)
        out += std::to_string(columnNumber(row, columns[c]));
      else
        out += "\"" + jsonEscape(viewText(row, columns[c])) + "\"";
    }
    out += "}";
  }
  return out + "]}";
}

std::string rowsText(const std::vector<TableColumn>& columns, const tavo& rows) {
  std::vector<std::vector<std::string>> cells(1);
  for (const TableColumn& column : columns) cells[0].push_back(column.name);
  for (uint32_t i = 0; i < rows.NumDataItems(); ++i) {
    const char* row = rows.Data(static_cast<int>(i));
    auto& line = cells.emplace_back();
    for (const TableColumn& column : columns) {
      if (column.type == AVO_COLUMN_INTEGER)
        line.push_back(std::to_string(columnNumber(row, column)));
      else
        line.push_back(printable(viewText(row, column), false));
    }
  }
  // Aligned by the columns a terminal gives each cell, not its bytes: a
  // name with letters outside ASCII keeps the columns after it in line.
  std::vector<std::vector<size_t>> shown(cells.size());
  std::vector<size_t> widths(columns.size(), 0);
  for (size_t l = 0; l < cells.size(); ++l)
    for (const std::string& cell : cells[l]) {
      shown[l].push_back(displayWidth(cell));
      widths[shown[l].size() - 1] = std::max(widths[shown[l].size() - 1], shown[l].back());
    }
  std::string out;
  for (size_t l = 0; l < cells.size(); ++l) {
    const auto& line = cells[l];
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) {
      if (c) text += "  ";
      const bool number = columns[c].type == AVO_COLUMN_INTEGER;
      const std::string pad(widths[c] - shown[l][c], ' ');
      text += number && l != 0 ? pad + line[c] : line[c] + pad;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  return out;
}

std::string rowsMetrics(std::string_view table, const std::vector<TableColumn>& columns,
                        const tavo& rows) {
  const std::string prefix = lowerMetricName(table) + "_";
  // One label set per row, the same for every gauge of the table; a row
  // whose identifying texts repeat an earlier row's gets its ordinal too,
  // so that no two samples of a gauge share their labels.
  std::vector<std::string> labels;
  std::map<std::string, unsigned> seen;
  for (uint32_t i = 0; i < rows.NumDataItems(); ++i) {
    const char* row = rows.Data(static_cast<int>(i));
    std::string set;
    for (const TableColumn& key : columns) {
      if (key.type != AVO_COLUMN_TEXT || !isIdentifyingColumn(key.name)) continue;
      set += (set.empty() ? "" : ",") + lowerMetricName(key.name) + "=\"" +
             printable(columnText(row, key), true) + "\"";
    }
    if (const unsigned repeat = ++seen[set]; repeat > 1)
      set += (set.empty() ? "row=\"" : ",row=\"") + std::to_string(repeat) + "\"";
    labels.push_back(set.empty() ? set : "{" + set + "}");
  }
  std::string out;
  for (const TableColumn& column : columns) {
    if (column.type != AVO_COLUMN_INTEGER) continue;
    const std::string metric = prefix + lowerMetricName(column.name);
    out += "# HELP " + metric + " Column " + printable(column.name, false) + " of " +
           printable(table, false) + ", one sample per row.\n";
    out += "# TYPE " + metric + " gauge\n";
    for (uint32_t i = 0; i < rows.NumDataItems(); ++i)
      out += metric + labels[i] + " " +
             std::to_string(columnNumber(rows.Data(static_cast<int>(i)), column)) + "\n";
  }
  return out;
}

std::string tablesJson(
    const std::vector<std::pair<std::string, std::vector<TableColumn>>>& tables) {
  std::string out = "{\"tables\":[";
  for (size_t t = 0; t < tables.size(); ++t) {
    out +=
        (t ? ",{\"name\":\"" : "{\"name\":\"") + jsonEscape(tables[t].first) + "\",\"columns\":[";
    const auto& columns = tables[t].second;
    for (size_t c = 0; c < columns.size(); ++c) {
      out += (c ? ",{\"name\":\"" : "{\"name\":\"") + jsonEscape(columns[c].name) +
             "\",\"type\":\"" + (columns[c].type == AVO_COLUMN_INTEGER ? "integer" : "text") +
             "\",\"offset\":" + std::to_string(columns[c].offset) +
             ",\"width\":" + std::to_string(columns[c].width) + "}";
    }
    out += "]}";
  }
  return out + "]}";
}

}  // namespace agentfw
