#include "ntriples_graph.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "vobutil/text_conversion.h"

namespace rdfpeer {
namespace {

// Ends the walk when blank nodes form a cycle. Levels 0 to 300 are written out and anything deeper
// becomes [...], so graphs that differ only below that compare equal.
constexpr int kMaxDepth = 300;

void appendUtf8(std::string& out, unsigned long cp) {
  std::u16string unit;
  if (cp < 0x10000) {
    unit += static_cast<char16_t>(cp);
  } else {
    // Above U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose top part 0x3D
    // gives 0xD83D and whose low ten bits 0x200 give 0xDE00.
    unit += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    unit += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
  std::string bytes;
  vobUtf16ToUtf8(unit.data(), static_cast<uint32_t>(unit.size()), bytes);
  out += bytes;
}

// Reads one term at pos; literals come back decoded and re-escaped.
bool readTerm(const std::string& line, size_t& pos, std::string& term) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos >= line.size()) return false;
  if (line[pos] == '<') {  // rapper writes non-ASCII IRI characters as \u escapes
    const size_t end = line.find('>', pos);
    if (end == std::string::npos) return false;
    term.clear();
    for (size_t i = pos; i <= end; ++i) {
      const size_t digits = line[i] != '\\'      ? 0
                            : line[i + 1] == 'u' ? 4
                            : line[i + 1] == 'U' ? 8
                                                 : 0;
      // A backslash that starts no complete escape before the closing bracket is kept as it
      // stands.
      if (digits == 0 || i + 1 + digits >= end) {
        term += line[i];
        continue;
      }
      appendUtf8(term, std::stoul(line.substr(i + 2, digits), nullptr, 16));
      i += 1 + digits;
    }
    pos = end + 1;
    return true;
  }
  if (line.compare(pos, 2, "_:") == 0) {
    const size_t end = line.find(' ', pos);
    if (end == std::string::npos) return false;
    term = line.substr(pos, end - pos);
    pos = end;
    return true;
  }
  if (line[pos] != '"') return false;
  std::string value;
  for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
    if (line[pos] != '\\') {
      value += line[pos];
      continue;
    }
    if (++pos >= line.size()) return false;
    const char e = line[pos];
    if (e == 'u' || e == 'U') {
      const size_t digits = e == 'u' ? 4 : 8;
      if (pos + digits >= line.size()) return false;
      appendUtf8(value, std::stoul(line.substr(pos + 1, digits), nullptr, 16));
      pos += digits;
    } else {
      // The two strings run in parallel, so the position in one picks the character in the other;
      // an escape outside them, such as \b, makes the line unreadable.
      const std::string from = "tnr\"\\", to = "\t\n\r\"\\";
      const size_t at = from.find(e);
      if (at == std::string::npos) return false;
      value += to[at];
    }
  }
  if (pos >= line.size()) return false;
  ++pos;
  size_t end = pos;
  while (end < line.size() && line[end] != ' ') ++end;
  term = literalTerm(value) + line.substr(pos, end - pos);  // @lang or ^^<type>
  pos = end;
  return true;
}

struct Graph {
  std::multimap<std::string, std::pair<std::string, std::string>> arcs;

  std::string describe(const std::string& object, int depth) const {
    return object.rfind("_:", 0) == 0 ? arcsOf(object, depth) : object;
  }

  std::string arcsOf(const std::string& node, int depth) const {
    if (depth > kMaxDepth) return "[...]";
    std::vector<std::string> parts;
    const auto [from, to] = arcs.equal_range(node);
    for (auto it = from; it != to; ++it)
      parts.push_back(it->second.first + " " + describe(it->second.second, depth + 1));
    // Sorting the finished texts removes the order of lines: a node whose arc q "2" was read
    // before p "1" still gives [p "1" ; q "2"].
    std::sort(parts.begin(), parts.end());
    std::string text = "[";
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? " ; " : "") + parts[i];
    return text + "]";
  }
};

}  // namespace

std::string literalTerm(const std::string& utf8) {
  std::string term = "\"";
  for (char c : utf8) {
    switch (c) {
      case '\t':
        term += "\\t";
        break;
      case '\n':
        term += "\\n";
        break;
      case '\r':
        term += "\\r";
        break;
      case '"':
        term += "\\\"";
        break;
      case '\\':
        term += "\\\\";
        break;
      default:
        term += c;
    }
  }
  return term + "\"";
}

bool parseNTriples(const std::string& text, std::vector<Triple>& triples, std::string* bad) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    Triple triple;
    size_t pos = 0;
    // The three reads share one pos, and each leaves it just after its term, so the closing " ."
    // has to stand exactly there. Triples from earlier lines stay in the vector when a line fails.
    if (!readTerm(line, pos, triple.subject) || !readTerm(line, pos, triple.predicate) ||
        !readTerm(line, pos, triple.object) || line.find(" .", pos) != pos) {
      if (bad) *bad = line;
      return false;
    }
    triples.push_back(std::move(triple));
  }
  return true;
}

std::string canonicalGraph(const std::vector<Triple>& triples) {
  Graph graph;
  std::set<std::string> objects;
  for (const Triple& t : triples) {
    graph.arcs.emplace(t.subject, std::make_pair(t.predicate, t.object));
    objects.insert(t.object);
  }
  std::vector<std::string> roots;
  std::set<std::string> seen;
  for (const Triple& t : triples) {
    if (!seen.insert(t.subject).second) continue;
    const bool blank = t.subject.rfind("_:", 0) == 0;
    // Such a node is already written out inside the arc that names it. An IRI subject stays a root
    // even when it is also an object, because describe writes IRIs without their arcs.
    if (blank && objects.count(t.subject)) continue;
    roots.push_back((blank ? "" : t.subject + " ") + graph.arcsOf(t.subject, 0));
  }
  std::sort(roots.begin(), roots.end());
  std::string text;
  for (const std::string& root : roots) text += root + "\n";
  return text;
}

}  // namespace rdfpeer
