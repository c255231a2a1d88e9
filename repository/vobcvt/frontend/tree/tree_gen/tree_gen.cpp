// Writes the node kinds of the copybook syntax tree from their table.
//
//   tree_gen node_kinds.def OUT_DIR
//       OUT_DIR/tree/tree_kinds.h     the kind numbers, the node layouts and
//                                     the constructors' declarations
//       OUT_DIR/tree/tree_tables.inc  the subkind ranges and the kind names
//       OUT_DIR/tree_make.cpp         the constructors
//
// The table holds one kind a line, its attributes on the lines under it:
//   kind NAME : PARENT [make]     PARENT is Node or a kind above; make: the
//                                 kind gets a constructor make_NAME
//     TYPE NAME                   an attribute the constructor sets
//     TYPE NAME = VALUE           an attribute set later, VALUE until then
//   /// TEXT                      a comment written above the kind's layout
//   // TEXT                       a comment of the table only
// Kinds are numbered in table order from 1; a kind's subkinds follow it, so
// a kind and its subkinds are one range of numbers.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Attribute {
  std::string type, name, later;  // later: the value until set, empty for set ones
};

struct Kind {
  std::string name, parent;
  bool make = false;
  std::vector<std::string> comments;
  std::vector<Attribute> attributes;
  int number = 0, last = 0;
  int parent_index = -1;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::vector<Kind> read_table(const std::string& file) {
  std::ifstream in(file);
  if (!in) fail(file, 0, "cannot open");
  std::vector<Kind> kinds;
  std::map<std::string, int> index;
  std::vector<std::string> comments;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "///") {
      std::string rest;
      std::getline(words >> std::ws, rest);
      comments.push_back(rest);
    } else if (first.rfind("//", 0) == 0) {
      continue;
    } else if (first == "kind") {
      Kind k;
      std::string colon, flag;
      if (!(words >> k.name >> colon >> k.parent) || colon != ":")
        fail(file, line, "kind NAME : PARENT");
      if (words >> flag) {
        if (flag != "make") fail(file, line, "unknown flag " + flag);
        k.make = true;
      }
      if (index.count(k.name)) fail(file, line, "kind " + k.name + " twice");
      if (k.parent != "Node") {
        auto p = index.find(k.parent);
        if (p == index.end()) fail(file, line, "parent " + k.parent + " not above");
        k.parent_index = p->second;
        // Subkinds must follow their parent without a gap, or the ranges break.
        for (int i = static_cast<int>(kinds.size()) - 1; i != p->second; i = kinds[i].parent_index)
          if (i < 0) fail(file, line, "parent " + k.parent + " ended above");
      }
      k.comments.swap(comments);
      k.number = static_cast<int>(kinds.size()) + 1;
      index[k.name] = static_cast<int>(kinds.size());
      kinds.push_back(k);
    } else {
      if (kinds.empty()) fail(file, line, "attribute before the first kind");
      Attribute a{first, "", ""};
      std::string equals;
      if (!(words >> a.name)) fail(file, line, "TYPE NAME");
      if (words >> equals) {
        if (equals != "=" || !(words >> a.later)) fail(file, line, "TYPE NAME = VALUE");
      }
      kinds.back().attributes.push_back(a);
    }
  }
  if (kinds.size() > 255) fail(file, 0, "more kinds than a node's kind byte holds");
  for (auto& k : kinds) k.last = k.number;
  for (auto& k : kinds)
    for (int p = k.parent_index; p >= 0; p = kinds[p].parent_index) kinds[p].last = k.number;
  return kinds;
}

// A kind's attributes, inherited ones first.
std::vector<Attribute> all_attributes(const std::vector<Kind>& kinds, const Kind& k) {
  std::vector<Attribute> all;
  if (k.parent_index >= 0) all = all_attributes(kinds, kinds[k.parent_index]);
  all.insert(all.end(), k.attributes.begin(), k.attributes.end());
  return all;
}

std::string parameters(const std::vector<Attribute>& attributes) {
  std::string out;
  for (const auto& a : attributes) {
    if (!a.later.empty()) continue;
    if (!out.empty()) out += ", ";
    out += (a.type == "NameSlot" ? "const NameSlot& " : a.type + " ") + a.name;
  }
  return out;
}

const char* kPreamble = "// Written by tree_gen from tree/node_kinds.def.\n";

void write_header(const std::vector<Kind>& kinds, std::ostream& out) {
  out << kPreamble << "#pragma once\n\n#include \"tree/tree_base.h\"\n\nnamespace vobcbl {\n\n";
  out << "enum NodeKind : uint8_t {\n  kNoTree = 0,\n";
  for (const auto& k : kinds) out << "  k_" << k.name << " = " << k.number << ",\n";
  out << "};\nconstexpr int kNodeKinds = " << kinds.size() << ";\n\n";
  for (const auto& k : kinds) {
    for (const auto& c : k.comments) out << "// " << c << "\n";
    out << "struct n_" << k.name << " : " << (k.parent_index < 0 ? "Node" : "n_" + k.parent)
        << " {";
    if (!k.attributes.empty()) out << "\n";
    for (const auto& a : k.attributes)
      out << "  " << a.type << " " << a.name << ";" << (a.later.empty() ? "" : "  // set later")
          << "\n";
    out << "};\n";
  }
  out << "\n// Constructors: the attributes in order, inherited ones first, without\n"
         "// those set later.\n";
  for (const auto& k : kinds)
    if (k.make)
      out << "Tree make_" << k.name << "(" << parameters(all_attributes(kinds, k)) << ");\n";
  out << "\n}  // namespace vobcbl\n";
}

void write_tables(const std::vector<Kind>& kinds, std::ostream& out) {
  out << kPreamble << "// last(k): the highest kind number of k and its subkinds.\n"
      << "constexpr uint8_t kLast[kNodeKinds + 1] = {0";
  for (const auto& k : kinds) out << ", " << k.last;
  out << "};\n\nconstexpr const char* kKindNames[kNodeKinds + 1] = {\"NoTree\"";
  for (const auto& k : kinds) out << ", \"" << k.name << "\"";
  out << "};\n";
}

void write_constructors(const std::vector<Kind>& kinds, std::ostream& out) {
  out << kPreamble << "#include \"tree/tree_nodes.h\"\n\nnamespace vobcbl {\n";
  for (const auto& k : kinds) {
    if (!k.make) continue;
    const auto attributes = all_attributes(kinds, k);
    out << "\nTree make_" << k.name << "(" << parameters(attributes) << ") {\n"
        << "  auto* n = new_node<n_" << k.name << ">(k_" << k.name << ");\n";
    for (const auto& a : attributes)
      out << "  n->" << a.name << " = " << (a.later.empty() ? a.name : a.later) << ";\n";
    out << "  return n;\n}\n";
  }
  out << "\n}  // namespace vobcbl\n";
}

template <class Write>
void write_file(const std::string& path, const std::vector<Kind>& kinds, Write write) {
  std::ostringstream text;
  write(kinds, text);
  // An unchanged file keeps its time, so nothing that includes it is rebuilt.
  std::ifstream old(path);
  std::ostringstream was;
  if (old) was << old.rdbuf();
  if (old && was.str() == text.str()) return;
  std::ofstream out(path);
  out << text.str();
  if (!out) fail(path, 0, "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tree_gen node_kinds.def OUT_DIR\n";
    return 2;
  }
  const auto kinds = read_table(argv[1]);
  const std::string dir = argv[2];
  write_file(dir + "/tree/tree_kinds.h", kinds, write_header);
  write_file(dir + "/tree/tree_tables.inc", kinds, write_tables);
  write_file(dir + "/tree_make.cpp", kinds, write_constructors);
  return 0;
}
