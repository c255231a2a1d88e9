// The data file: tokens (words, numbers, "texts", {GUIDs}, punctuation),
// '#' comments to the end of the line, blocks closed by "end".
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "typelib_model.h"

namespace comgen {

namespace {

// The text of a data file is cut into a flat token list, which one recursive-descent pass turns
// into a Library. Library attributes come first, then enum, interface and coclass blocks in the
// order the file gives them. Order matters: an enumeration has to precede the parameters that use
// it and an interface the coclasses that list it, while parameters and bases may name interfaces
// declared further down. Syntax and type errors stop the parse with an exception that carries a
// line number; unknown bases are found in a last pass and reported by interface name.
constexpr size_t kMaxProgIdBytes = 39;

// One lexical unit, with the line it was pushed on for error messages. Number tokens stay text,
// because the same spelling can be read as an integer, a real or a major.minor version depending
// on where it stands.
struct Token {
  enum Kind { kWord, kNumber, kText, kGuid, kPunct, kEnd } kind;
  std::string text;
  int line;
};

// One pass over the bytes, choosing the token kind by its first character. A throw leaves no
// partial result.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0;
  // Captures line by reference, so the message names the line the scan has reached at the time of
  // the call.
  auto error = [&](const std::string& what) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line, ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '"') {
      std::string text;
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\n') error("unterminated text");
        // A backslash makes the next character literal, so \" puts a quote in the text. There are
        // no other escapes: \n yields the letter n, not a line break.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        text += s[i];
      }
      if (i >= s.size()) error("unterminated text");
      ++i;
      out.push_back({Token::kText, text, line});
    } else if (c == '{') {
      // The braces are dropped and what stands between them is kept unchanged; headerText passes
      // it on to com::guid.
      const size_t close = s.find('}', i);
      if (close == std::string::npos) error("unterminated GUID");
      out.push_back({Token::kGuid, s.substr(i + 1, close - i - 1), line});
      i = close + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '-' && i + 1 < s.size() &&
                std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      // Takes letters and dots too, so 0x1F and 1.10 each stay one token. Something like 12abc is
      // also one token here and is refused later by integerOf.
      size_t j = i + 1;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
      out.push_back({Token::kNumber, s.substr(i, j - i), line});
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // Dots belong to a word after its first character, so a.b is one word, not three tokens.
      size_t j = i + 1;
      while (j < s.size() &&
             (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '.'))
        ++j;
      out.push_back({Token::kWord, s.substr(i, j - i), line});
      i = j;
    } else if (std::string("()[],*=").find(c) != std::string::npos) {
      out.push_back({Token::kPunct, std::string(1, c), line});
      ++i;
    } else {
      error(std::string("unexpected character '") + c + "'");
    }
  }
  // The closing kEnd token lets the parser peek at any time without a bounds check.
  out.push_back({Token::kEnd, "", line});
  return out;
}

// One row of the built-in type table; typeOf copies its strings into a TypeSpec, from which the
// emitter writes C++ types and VARIANT field names.
struct BaseType {
  const char* cpp;
  const char* vt;
  const char* field;
  const char* refField;
  int impliedStars;  // 1 for interface types written without '*'
  bool isInterface;
};

// Several spellings share a row's content: long, LONG and I4 all give int32_t with VT_I4. VARIANT
// has an empty value field because the emitter passes the whole VARIANT instead of one of its
// fields.
const std::map<std::string, BaseType>& baseTypes() {
  static const std::map<std::string, BaseType> types = {
      {"long", {"int32_t", "VT_I4", "lVal", "plVal", 0, false}},
      {"LONG", {"int32_t", "VT_I4", "lVal", "plVal", 0, false}},
      {"I4", {"int32_t", "VT_I4", "lVal", "plVal", 0, false}},
      {"int", {"int32_t", "VT_INT", "intVal", "pintVal", 0, false}},
      {"INT", {"int32_t", "VT_INT", "intVal", "pintVal", 0, false}},
      {"uint", {"uint32_t", "VT_UINT", "uintVal", "puintVal", 0, false}},
      {"UINT", {"uint32_t", "VT_UINT", "uintVal", "puintVal", 0, false}},
      {"ulong", {"uint32_t", "VT_UI4", "ulVal", "pulVal", 0, false}},
      {"ULONG", {"uint32_t", "VT_UI4", "ulVal", "pulVal", 0, false}},
      {"UI4", {"uint32_t", "VT_UI4", "ulVal", "pulVal", 0, false}},
      {"short", {"int16_t", "VT_I2", "iVal", "piVal", 0, false}},
      {"I2", {"int16_t", "VT_I2", "iVal", "piVal", 0, false}},
      {"ushort", {"uint16_t", "VT_UI2", "uiVal", "puiVal", 0, false}},
      {"UI2", {"uint16_t", "VT_UI2", "uiVal", "puiVal", 0, false}},
      {"char", {"char", "VT_I1", "cVal", "pcVal", 0, false}},
      {"I1", {"char", "VT_I1", "cVal", "pcVal", 0, false}},
      {"byte", {"uint8_t", "VT_UI1", "bVal", "pbVal", 0, false}},
      {"BYTE", {"uint8_t", "VT_UI1", "bVal", "pbVal", 0, false}},
      {"UI1", {"uint8_t", "VT_UI1", "bVal", "pbVal", 0, false}},
      {"hyper", {"int64_t", "VT_I8", "llVal", "pllVal", 0, false}},
      {"I8", {"int64_t", "VT_I8", "llVal", "pllVal", 0, false}},
      {"float", {"float", "VT_R4", "fltVal", "pfltVal", 0, false}},
      {"R4", {"float", "VT_R4", "fltVal", "pfltVal", 0, false}},
      {"double", {"double", "VT_R8", "dblVal", "pdblVal", 0, false}},
      {"R8", {"double", "VT_R8", "dblVal", "pdblVal", 0, false}},
      {"VARIANT_BOOL", {"VARIANT_BOOL", "VT_BOOL", "boolVal", "pboolVal", 0, false}},
      {"BOOL", {"VARIANT_BOOL", "VT_BOOL", "boolVal", "pboolVal", 0, false}},
      {"BSTR", {"BSTR", "VT_BSTR", "bstrVal", "pbstrVal", 0, false}},
      {"DATE", {"DATE", "VT_DATE", "date", "pdate", 0, false}},
      {"CY", {"CY", "VT_CY", "cyVal", "pcyVal", 0, false}},
      {"CURRENCY", {"CY", "VT_CY", "cyVal", "pcyVal", 0, false}},
      {"DECIMAL", {"DECIMAL", "VT_DECIMAL", "decVal", "pdecVal", 0, false}},
      {"SCODE", {"SCODE", "VT_ERROR", "scode", "pscode", 0, false}},
      {"VARIANT", {"VARIANT", "VT_VARIANT", "", "pvarVal", 0, false}},
      {"IUnknown", {"IUnknown*", "VT_UNKNOWN", "punkVal", "ppunkVal", 0, true}},
      {"UNKNOWN", {"IUnknown*", "VT_UNKNOWN", "punkVal", "ppunkVal", 1, true}},
      {"IDispatch", {"IDispatch*", "VT_DISPATCH", "pdispVal", "ppdispVal", 0, true}},
      {"DISPATCH", {"IDispatch*", "VT_DISPATCH", "pdispVal", "ppdispVal", 1, true}},
  };
  return types;
}

// Recursive descent with one token of lookahead. Each parse method begins on the first token it
// owns and leaves pos_ just after its last one.
class Parser {
 public:
  explicit Parser(const std::string& text) : tokens_(tokenize(text)) {}

  Library parse() {
    expectWord("library");
    lib_.name = word();
    lib_.libid = guid();
    while (!atBlockStart() && peek().kind != Token::kEnd) {
      const std::string key = word();
      if (key == "version") {
        // Split as text, not read as a real, so 1.10 gives major 1 and minor 10 and not the same
        // as 1.1.
        const std::string v = number();
        const size_t dot = v.find('.');
        if (dot == std::string::npos) fail("version is major.minor");
        lib_.major = static_cast<uint16_t>(std::stoul(v.substr(0, dot)));
        lib_.minor = static_cast<uint16_t>(std::stoul(v.substr(dot + 1)));
      } else if (key == "help") {
        lib_.help = text();
      } else if (key == "helpfile") {
        lib_.helpFile = text();
      } else {
        fail("unknown library attribute " + key);
      }
    }
    while (peek().kind != Token::kEnd) {
      const std::string kind = word();
      if (kind == "enum")
        parseEnum();
      else if (kind == "interface")
        parseInterface();
      else if (kind == "coclass")
        parseCoclass();
      else
        fail("expected enum, interface or coclass, got " + kind);
    }
    // Runs after the last block, when declaredInterfaces_ is complete, so a base may be named
    // before its declaration has been read.
    check();
    return lib_;
  }

 private:
  // In range at every call: pos_ moves only past a token that matched a word, number, text, GUID
  // or punctuation, so it stops at kEnd.
  const Token& peek() const { return tokens_[pos_]; }
  // Names the line of the next unread token. Being noreturn, it lets typeOf and integerOf end with
  // a call to it instead of a return value.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("line " + std::to_string(peek().line) + ": " + what);
  }
  // Fails before advancing, so the error names the line and text of the token that did not fit.
  const Token& take(Token::Kind kind, const char* what) {
    if (peek().kind != kind)
      fail(std::string("expected ") + what + ", got \"" + peek().text + "\"");
    return tokens_[pos_++];
  }
  std::string word() { return take(Token::kWord, "a name").text; }
  std::string text() { return take(Token::kText, "a quoted text").text; }
  std::string guid() { return take(Token::kGuid, "a {GUID}").text; }
  std::string number() { return take(Token::kNumber, "a number").text; }
  void expectWord(const char* w) {
    if (peek().kind != Token::kWord || peek().text != w) fail(std::string("expected ") + w);
    ++pos_;
  }
  // Consumes the character only on a match, so it serves both as a test for optional punctuation
  // and as the condition of comma loops.
  bool punct(char c) {
    if (peek().kind == Token::kPunct && peek().text[0] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void expectPunct(char c) {
    if (!punct(c)) fail(std::string("expected '") + c + "'");
  }
  bool atWord(const char* w) const { return peek().kind == Token::kWord && peek().text == w; }
  bool atBlockStart() const { return atWord("enum") || atWord("interface") || atWord("coclass"); }

  // Base 0 lets the prefix choose the radix: 0x10 is 16, 010 is 8 and 10 is 10. The whole token
  // must be used up. stoll's invalid_argument and out_of_range are both logic_error and become a
  // line-numbered message; the runtime_error thrown by fail passes through the catch.
  static int64_t integerOf(const std::string& t, const Parser& p) {
    try {
      size_t used = 0;
      const long long v = std::stoll(t, &used, 0);
      if (used != t.size()) p.fail("bad number " + t);
      return v;
    } catch (const std::logic_error&) {
      p.fail("bad number " + t);
    }
  }
  uint32_t context() { return static_cast<uint32_t>(integerOf(number(), *this)); }

  void parseEnum() {
    Enum e;
    e.name = word();
    // Before the first member, help and context are read as attributes, so the first member of an
    // enumeration cannot bear either name.
    while (!atWord("end") && peek().kind == Token::kWord && (atWord("help") || atWord("context"))) {
      if (word() == "help")
        e.help = text();
      else
        e.context = context();
    }
    // A missing "end" cannot loop forever: at the end of input word() fails. The other block loops
    // stop in the same way.
    while (!atWord("end")) {
      EnumMember m;
      m.name = word();
      expectPunct('=');
      m.value = integerOf(number(), *this);
      // Accepts signed and unsigned 32-bit spellings alike, from -2147483648 to 4294967295.
      if (m.value < INT32_MIN || m.value > UINT32_MAX) fail("enumeration value out of 32 bits");
      // Folds the unsigned upper half to its signed equal, because the generated enumeration is
      // based on int32_t: 0xFFFFFFFF becomes 4294967295 - 4294967296 = -1.
      if (m.value > INT32_MAX) m.value -= int64_t{1} << 32;
      e.members.push_back(m);
    }
    expectWord("end");
    lib_.enums.push_back(e);
  }

  // Resolves a type name and checks its stars against the direction. Built-in names win over
  // enumerations, and those over interfaces. An out parameter needs one star more than an in
  // parameter, but cpp leaves that star out, since paramType adds it again.
  TypeSpec typeOf(const std::string& name, int stars, bool out) {
    const int wanted = out ? 1 : 0;
    TypeSpec t;
    auto it = baseTypes().find(name);
    if (it != baseTypes().end()) {
      const BaseType& b = it->second;
      t.cpp = b.cpp, t.vt = b.vt, t.field = b.field, t.refField = b.refField;
      t.isVariant = t.vt == "VT_VARIANT";
      stars += b.impliedStars;
      // With IDispatch, [in] needs one star and [out] two. DISPATCH already implies one, so it is
      // written bare for [in] and with a single star for [out].
      if (stars != wanted + (b.isInterface ? 1 : 0)) fail("wrong pointer level for " + name);
      return t;
    }
    // Searches the enumerations read so far, so one declared below its first use is not found.
    for (const Enum& e : lib_.enums)
      if (e.name == name) {
        if (stars != wanted) fail("wrong pointer level for " + name);
        t.cpp = name, t.vt = "VT_I4", t.field = "lVal", t.refField = "plVal", t.isEnum = true;
        return t;
      }
    if (declaredInterfaces_.count(name) || isInterfaceAhead(name)) {
      if (stars != wanted + 1) fail("wrong pointer level for " + name);
      t.cpp = name + "*", t.vt = "VT_DISPATCH", t.field = "pdispVal", t.refField = "ppdispVal";
      // A non-empty iid marks a library interface to the emitter, which then casts from the
      // IDispatch fields of the VARIANT. The built-in interface types leave it empty and use their
      // field directly.
      t.iid = "IID_" + name;
      return t;
    }
    fail("unknown type " + name);
  }

  // Interfaces may be named before they are declared.
  bool isInterfaceAhead(const std::string& name) const {
    // Scans the whole token list for the word "interface" followed by the name, without moving
    // pos_.
    for (size_t i = 0; i + 1 < tokens_.size(); ++i)
      if (tokens_[i].kind == Token::kWord && tokens_[i].text == "interface" &&
          tokens_[i + 1].text == name)
        return true;
    return false;
  }

  Literal literal() {
    Literal l;
    if (peek().kind == Token::kText) {
      l.kind = Literal::kText;
      l.text = text();
    } else if (atWord("true") || atWord("false")) {
      l.kind = Literal::kBool;
      // True is stored as -1, the value of VARIANT_TRUE, because the emitter writes the integer
      // straight into the default value.
      l.integer = word() == "true" ? -1 : 0;
    } else {
      const std::string t = number();
      // A dot makes the number real: 1.0 goes to stod, while 1 and 0x10 stay integers under the
      // default kind.
      if (t.find('.') != std::string::npos && t.rfind("0x", 0) != 0) {
        l.kind = Literal::kReal;
        l.real = std::stod(t);
      } else {
        l.integer = integerOf(t, *this);
      }
    }
    return l;
  }

  // Reads attributes, type, stars and name in that order. The attributes must come first because
  // typeOf needs to know about [out] to judge the stars.
  Param param(const std::string& kind) {
    Param p;
    if (punct('[')) {
      do {
        const std::string a = word();
        if (a == "in") {
          p.in = true;
        } else if (a == "out") {
          p.out = true;
        } else if (a == "retval") {
          p.retval = true;
        } else if (a == "optional") {
          p.optional = true;
        } else if (a == "defaultvalue") {
          expectPunct('(');
          p.defaultValue = literal();
          expectPunct(')');
          // A default makes the parameter optional even when the attribute is not written, which
          // affects the count of required arguments in the emitted table.
          p.optional = true;
        } else {
          fail("unknown parameter attribute " + a);
        }
      } while (punct(','));
      expectPunct(']');
    } else {
      p.in = true;
    }
    const std::string type = word();
    int stars = 0;
    while (punct('*')) ++stars;
    p.type = typeOf(type, stars, p.out);
    // Only the value of a put or putref may go unnamed; it is then called newValue.
    if (peek().kind == Token::kWord)
      p.name = word();
    else if (kind == "put" || kind == "putref")
      p.name = "newValue";
    else
      fail("parameter without a name");
    if (p.retval && !p.out) fail("a retval parameter is [out, retval]");
    // Without a default, an omitted argument needs a type that can express absence, hence the
    // VARIANT; out parameters are exempt.
    if (p.optional && !p.defaultValue && !p.type.isVariant && !p.out)
      fail("an optional parameter without a default is a VARIANT");
    return p;
  }

  void parseInterface() {
    Interface i;
    i.name = word();
    i.iid = guid();
    // Entered before the members are read, so that they can use the interface's own type.
    declaredInterfaces_.insert(i.name);
    while (peek().kind == Token::kWord && !atWord("end")) {
      const std::string a = word();
      if (a == "base")
        i.base = word();
      else if (a == "dual")
        i.dual = true;
      else if (a == "hidden")
        i.hidden = true;
      else if (a == "help")
        i.help = text();
      else if (a == "context")
        i.context = context();
      else
        fail("unknown interface attribute " + a);
    }
    // An empty base stands for IDispatch in the model; the emitter derives from IDispatch and
    // writes a null base pointer for it.
    if (i.base == "IDispatch") i.base.clear();
    while (!atWord("end")) {
      Member m;
      m.line = peek().line;
      // Each member opens with its number. The cast keeps the low 32 bits, so a DISPID may be
      // written unsigned: 0xFFFFFFFC becomes -4.
      m.id = static_cast<int32_t>(integerOf(number(), *this));
      m.kind = word();
      if (m.kind != "method" && m.kind != "get" && m.kind != "put" && m.kind != "putref")
        fail("member kind is method, get, put or putref");
      m.name = word();
      expectPunct('(');
      if (!punct(')')) {
        do m.params.push_back(param(m.kind));
        while (punct(','));
        expectPunct(')');
      }
      // Trailing attributes end at the first token that is not a word, normally the number of the
      // next member, or at "end".
      while (peek().kind == Token::kWord && !atWord("end")) {
        const std::string a = word();
        if (a == "hidden")
          m.hidden = true;
        else if (a == "restricted")
          m.restricted = true;
        else if (a == "help")
          m.help = text();
        else if (a == "context")
          m.context = context();
        else
          fail("unknown member attribute " + a);
      }
      checkMember(m);
      i.members.push_back(m);
    }
    expectWord("end");
    lib_.interfaces.push_back(i);
  }

  // Checked once the member's line is read; errors name the line it began on.
  static void checkMember(const Member& m) {
    // A separate fail is needed: the parser's own would name the next unread token, which by now
    // may be on a later line.
    auto fail = [&](const std::string& what) {
      throw std::runtime_error("line " + std::to_string(m.line) + ": " + what);
    };
    if (m.params.size() > 32) fail("more than 32 parameters");
    for (size_t k = 0; k < m.params.size(); ++k) {
      // The emitter looks for the result in the last parameter only, so a retval anywhere else
      // would be treated as an ordinary argument.
      if (m.params[k].retval && k + 1 != m.params.size()) fail("the retval parameter comes last");
    }
    if ((m.kind == "put" || m.kind == "putref") &&
        (m.params.empty() || m.params.back().out || m.params.back().optional))
      fail("a put takes its value as its last [in] parameter");
    if (m.kind == "get" && (m.params.empty() || !m.params.back().retval))
      fail("a get returns its value through an [out, retval] parameter");
  }

  void parseCoclass() {
    Coclass c;
    c.name = word();
    c.clsid = guid();
    // Attributes end at "default" or at the name of an interface already read. Coclass blocks
    // therefore have to follow their interfaces; a name not yet declared is taken here for an
    // unknown attribute.
    while (peek().kind == Token::kWord && !atWord("end") && !atWord("default") &&
           !declaredInterfaces_.count(peek().text)) {
      const std::string a = word();
      if (a == "creatable")
        c.creatable = true;
      else if (a == "progid")
        c.progId = text();
      else if (a == "version")
        c.version = static_cast<uint32_t>(integerOf(number(), *this));
      else if (a == "help")
        c.help = text();
      else if (a == "context")
        c.context = context();
      else
        fail("unknown coclass attribute " + a);
    }
    while (!atWord("end")) {
      CoclassItem item;
      if (atWord("default")) {
        ++pos_;
        item.isDefault = true;
      }
      item.interface = word();
      // Guards the generated source, which refers to info_ followed by this name.
      if (!declaredInterfaces_.count(item.interface)) fail("unknown interface " + item.interface);
      c.interfaces.push_back(item);
    }
    expectWord("end");
    // The registration store holds ProgIDs of up to 39 bytes; a longer one
    // would be refused at registration, so it is refused here first.
    if (!c.progId.empty() &&
        c.progId.size() + 1 + std::to_string(c.version).size() > kMaxProgIdBytes)
      fail("coclass " + c.name + ": ProgID " + c.progId + "." + std::to_string(c.version) +
           " is longer than " + std::to_string(kMaxProgIdBytes) + " bytes");
    lib_.coclasses.push_back(c);
  }

  void check() {
    for (const Interface& i : lib_.interfaces)
      if (!i.base.empty() && !declaredInterfaces_.count(i.base))
        throw std::runtime_error("interface " + i.name + ": unknown base " + i.base);
  }

  std::vector<Token> tokens_;
  // Index of the next unread token. It only moves forward, so a Parser serves for a single parse.
  size_t pos_ = 0;
  // Blocks are added only once they are complete, so typeOf never sees a half-read enumeration.
  Library lib_;
  std::set<std::string> declaredInterfaces_;
};

}  // namespace

Library parseLibrary(const std::string& text) { return Parser(text).parse(); }

}  // namespace comgen
