/*
 * Prepares a definition for rapper and runs it as a shell command. declareForPeer scans the text
 * once from left to right and hands each start tag to copyStartTag; the first one also gets the
 * missing namespace declarations. runRapper passes the result through files in a temporary
 * directory and collects output, messages and exit state. The IRIs in kDeclarations have to agree
 * with those from schemaIri, since the two readings are compared by IRI.
 */
#include "rapper_peer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace rdfpeer {
namespace {

// The prefixes the reader's context registers (see our_ntriples.cpp).
const std::pair<const char*, const char*> kDeclarations[] = {
    {"xmlns", "urn:vela:S#"},
    {"xmlns:d", "urn:vela:S#"},
    {"xmlns:x", "urn:vela:X#"},
    {"xmlns:rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"}};

bool isNameChar(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=' && c != '>' && c != '/';
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the start tag at text[pos] ('<' already copied), prefixing plain
// attribute names; returns the position after the tag.
size_t copyStartTag(const std::string& text, size_t pos, std::string& out, bool root) {
  while (pos < text.size() && isNameChar(text[pos])) out += text[pos++];
  if (root) {
    const std::string tag = text.substr(pos, text.find('>', pos) - pos);
    // The space and the = keep the match exact: a tag with " xmlns:x=" still gets the plain xmlns.
    // A declaration already found is not added again, as XML forbids the same attribute twice in a
    // tag.
    for (const auto& [name, iri] : kDeclarations)
      if (tag.find(std::string(" ") + name + "=") == std::string::npos)
        out += std::string(" ") + name + "=\"" + iri + "\"";
  }
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '>') return out += c, pos + 1;
    // Quoted values are copied whole, so a closing bracket or a space inside one is not taken for
    // markup.
    if (c == '"' || c == '\'') {
      const size_t end = text.find(c, pos + 1);
      if (end == std::string::npos) return out += text.substr(pos), text.size();  // left to rapper
      out += text.substr(pos, end + 1 - pos);
      pos = end + 1;
      continue;
    }
    if (!isNameChar(c)) {
      out += c;
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < text.size() && isNameChar(text[end])) ++end;
    const std::string name = text.substr(pos, end - pos);
    // The attribute a="1" becomes d:a="1", while x:a and xmlns stay as they are. Element names
    // need no prefix, because the default declaration covers them.
    if (name.find(':') == std::string::npos && name.rfind("xmlns", 0) != 0) out += "d:";
    out += name;
    pos = end;
  }
  return pos;
}

}  // namespace

std::string schemaIri(const std::string& schema) {
  if (schema == "rdf-syntax") return "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
  return "urn:vela:" + schema + "#";
}

std::string declareForPeer(const std::string& definition) {
  std::string out;
  bool root = true;
  size_t pos = 0;
  while (pos < definition.size()) {
    const size_t lt = definition.find('<', pos);
    if (lt == std::string::npos) {
      out += definition.substr(pos);
      break;
    }
    out += definition.substr(pos, lt + 1 - pos);
    pos = lt + 1;
    const char next = pos < definition.size() ? definition[pos] : '\0';
    if (next == '/') continue;
    if (next == '!' || next == '?') {  // comment, CDATA, PI, declaration: copied as they stand
      const char* close = definition.compare(pos, 3, "!--") == 0        ? "-->"
                          : definition.compare(pos, 8, "![CDATA[") == 0 ? "]]>"
                          : next == '?'                                 ? "?>"
                                                                        : ">";
      // For a DOCTYPE with one entity in brackets the first closing bracket found is the entity's;
      // the remaining "]" and its bracket are then copied as text on the next turn.
      const size_t end = definition.find(close, pos);
      const size_t stop =
          end == std::string::npos ? definition.size() : end + std::string(close).size();
      out += definition.substr(pos, stop - pos);
      pos = stop;
      continue;
    }
    pos = copyStartTag(definition, pos, out, root);
    root = false;
  }
  return out;
}

PeerRun runRapper(const std::string& rdfxml) {
  // mkdtemp writes the unique name over the X characters, which needs a writable array.
  char dir[] = "/tmp/rdfpeer.XXXXXX";
  if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
  const std::string base(dir);
  {
    // The block closes the stream, so the file is written out before rapper opens it.
    std::ofstream in(base + "/in.rdf", std::ios::binary);
    in << rdfxml;
  }
  const std::string command = "rapper -q -i rdfxml -o ntriples '" + base + "/in.rdf' " +
                              "http://example.org/base >'" + base + "/out.nt' 2>'" + base +
                              "/err.txt'";
  const int status = std::system(command.c_str());
  PeerRun run;
  run.ntriples = readAll(base + "/out.nt");
  run.messages = readAll(base + "/err.txt");
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 127 is the shell's code for a command it can't find; throwing keeps a missing tool from being
  // counted as a refused definition.
  if (code == 127) throw std::runtime_error("rapper is not installed (raptor2-utils)");
  run.accepted = code == 0 || code == 2;
  // rmdir removes only an empty directory, so the files go first, after their contents have been
  // read.
  for (const char* name : {"/in.rdf", "/out.nt", "/err.txt"}) unlink((base + name).c_str());
  rmdir(dir);
  return run;
}

}  // namespace rdfpeer
