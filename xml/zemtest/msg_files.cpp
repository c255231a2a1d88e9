#include "msg_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "msg_record.h"
#include "test_error.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"
#include "vobdom/xml_checks.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"
#include "vobutil/utf8_character.h"
#include "vobutil/whole_file.h"

namespace {

constexpr uint32_t kListParseOptions = 10;  // trimmed, entities resolved
constexpr uint32_t kElementWriteOptions = 34;
constexpr size_t kBlock = 512;
constexpr const char* kInlineAdvice =
    "; a list file (-o FILE) keeps each message's bytes in a data file of its own";

std::string displayName(const std::optional<std::string>& path) {
  return path ? *path : std::string("standard input");
}

std::string outputName(const std::optional<std::string>& path) {
  return path ? *path : std::string("standard output");
}

[[noreturn]] void failOn(const char* text, const std::string& file, const std::string& where = {}) {
  throw ZemTestError(std::string(text) + "\nFile: " + file + where);
}

// Reads blocks until the end; more than the bound is a read error too.
std::string readStream(FILE* in, const std::string& name) {
  std::string data;
  char block[kBlock];
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof block, in);
    if (data.size() + n > kZemTestMaxFileBytes)
      failOn("Read error", name, "\nMore than " + std::to_string(kZemTestMaxFileBytes) + " bytes");
    data.append(block, n);
    if (n < sizeof block) break;
  }
  if (std::ferror(in)) failOn("Read error", name);
  return data;
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

std::string readFile(const std::string& path, const std::string& where = {}) {
  // Only regular files: a device or a pipe named by a list could block or
  // never end.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    failOn("Error in opening input file", path, where);
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) failOn("Error in opening input file", path, where);
  return readStream(file.get(), path + where);
}

std::string narrow(const XMLCh* text) {
  if (text == nullptr) return {};
  return vobToMbcs(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)), true);
}

// Deepest element nesting below the node, walked without recursion.
uint32_t depthOf(const xercesc::DOMNode* root) {
  uint32_t depth = 0, deepest = 0;
  const xercesc::DOMNode* node = root;
  for (;;) {
    if (const xercesc::DOMNode* child = node->getFirstChild()) {
      node = child;
      deepest = std::max(deepest, ++depth);
      continue;
    }
    while (node != root && node->getNextSibling() == nullptr) {
      node = node->getParentNode();
      --depth;
    }
    if (node == root) return deepest;
    node = node->getNextSibling();
  }
}

// Points the message at the data read, or at a copy of it when the caller
// asked for one, and names its format.
void handOver(PYLMSG_3& message, const std::string& data, bool copy,
              const std::string& formatName) {
  const void* bytes = data.data();
  if (copy) {
    char* block = new char[data.size() + 1];
    std::memcpy(block, data.data(), data.size());
    bytes = block;
  }
  zemTestSetData(message, bytes, data.size());
  zemTestSetFormatName(message, formatName);
}

// The offset of the first byte below 0x20 that XML has no character for.
size_t unwritableAt(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return i;
  }
  return std::string::npos;
}

// The offset of the first byte inline data cannot carry as it stands: a
// control byte, or a byte of no well-formed UTF-8 sequence (read leniently,
// it would come back as other bytes).
size_t unwritableInlineAt(const char* bytes, size_t length) {
  const auto* start = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = start + length;
  for (const unsigned char* at = start; at != end;) {
    const unsigned char* here = at;
    const std::optional<uint32_t> c = vobNextUtf8(at, end);
    if (!c || (*c < 0x20 && *c != '\t' && *c != '\n' && *c != '\r'))
      return static_cast<size_t>(here - start);
  }
  return std::string::npos;
}

bool isListSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// A list is read back trimmed, so white space at either end of the data
// must be kept by xml:space; an XML document's line ends after its root
// element are no part of it and are left to the trim.
bool needsPreserve(const std::u16string& text) {
  if (text.empty()) return false;
  if (isListSpace(text.front())) return true;
  const size_t last = text.find_last_not_of(u"\r\n");
  if (text.front() == u'<' && last != std::u16string::npos && text[last] == u'>') return false;
  return isListSpace(text.back());
}

std::string hexByte(unsigned char byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

}  // namespace

void zemTestReplaceFile(const std::string& path, const std::string& contents) {
  if (!vobReplaceFile(path, contents)) failOn("Write error", path);
}

std::string zemTestReadAll(const std::optional<std::string>& path) {
  return path ? readFile(*path) : readStream(stdin, displayName(path));
}

// Text and binary mode read alike on this platform.
ZemMsgListSource::ZemMsgListSource(bool /*textMode*/, const std::optional<std::string>& path)
    : name_(displayName(path)) {
  parse(zemTestReadAll(path));
}

ZemMsgListSource::ZemMsgListSource(bool /*textMode*/, const std::string& name,
                                   const std::string& text)
    : name_(name) {
  parse(text);
}

ZemMsgListSource::~ZemMsgListSource() {
  if (document_ != nullptr) document_->release();
}

void ZemMsgListSource::parse(const std::string& text) {
  zemDomInit();
  try {
    document_ =
        vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), kListParseOptions, nullptr);
  } catch (const VobError& error) {
    throw ZemTestError(std::string("Cannot parse the message list\nFile: ") + name_ + "\n" +
                       error.getErrorMessage());
  }
  if (depthOf(document_) > kZemTestMaxListDepth) {
    // The constructor fails: no destructor releases the document.
    document_->release();
    document_ = nullptr;
    failOn("Read error", name_,
           "\nElements nested deeper than " + std::to_string(kZemTestMaxListDepth));
  }
  messages_ = document_->getElementsByTagName(u"Message");
}

bool ZemMsgListSource::read(PYLMSG_3& message) {
  std::string key;
  return readEx(message, key, nullptr, false);
}

bool ZemMsgListSource::readEx(PYLMSG_3& message, std::string& key, const char* keyAttribute,
                              bool copy) {
  if (messages_ == nullptr || next_ >= messages_->getLength()) return false;
  const auto* element = static_cast<const xercesc::DOMElement*>(messages_->item(next_++));
  const std::string where = "\nMessage " + std::to_string(next_) + " of " + name_;
  const std::string fileName = narrow(element->getAttribute(u"fileName"));
  const std::string formatName = narrow(element->getAttribute(u"formatName"));
  if (keyAttribute != nullptr) {
    const std::u16string attribute =
        vobToUnicode(keyAttribute, static_cast<uint32_t>(std::strlen(keyAttribute)), true);
    key = narrow(element->getAttribute(attribute.c_str()));
  }
  if (fileName.empty()) {
    VobUniString text;
    zemGetText(element, text);
    data_ = text.toString();
  } else {
    data_ = readFile(fileName, where);
  }
  handOver(message, data_, copy, formatName);
  return true;
}

ZemMsgDataSource::ZemMsgDataSource(bool /*textMode*/, std::string formatName,
                                   const std::optional<std::string>& path)
    : path_(path), formatName_(std::move(formatName)) {}

bool ZemMsgDataSource::read(PYLMSG_3& message) {
  std::string key;
  return readEx(message, key, nullptr, false);
}

bool ZemMsgDataSource::readEx(PYLMSG_3& message, std::string& key, const char* /*keyAttribute*/,
                              bool copy) {
  if (!pending_) return false;
  pending_ = false;
  data_ = zemTestReadAll(path_);
  key.clear();
  handOver(message, data_, copy, formatName_);
  return true;
}

ZemMsgListSink::ZemMsgListSink(bool /*textMode*/, const std::optional<std::string>& path)
    : path_(path) {
  list() << "<zemtest>" << std::endl;
}

ZemMsgListSink::~ZemMsgListSink() {
  if (!path_) std::cout << "</zemtest>" << std::endl;
}

void ZemMsgListSink::finish() {
  if (!path_) return;
  for (const auto& [name, contents] : dataFiles_) zemTestReplaceFile(name, contents);
  text_ << "</zemtest>" << std::endl;
  zemTestReplaceFile(*path_, text_.str());
}

std::string ZemMsgListSink::dataFileName(const std::string& listName, int32_t n) {
  const size_t dot = listName.rfind('.');
  const bool extension =
      dot != std::string::npos && listName.find_first_of("/\\", dot) == std::string::npos;
  return listName.substr(0, extension ? dot : listName.size()) + "_" + std::to_string(n) + ".dat";
}

void ZemMsgListSink::write(PYLMSG_3& message) {
  zemDomInit();
  xercesc::DOMDocument* document = zemCreateDoc(u"Message");
  std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> owner(
      document, [](xercesc::DOMDocument* d) { d->release(); });
  xercesc::DOMElement* element = document->getDocumentElement();
  const std::string formatName = zemTestFormatName(message);
  const std::string where = "\nMessage " + std::to_string(next_ + 1) + ": ";
  if (const size_t bad = unwritableAt(formatName.data(), formatName.size());
      bad != std::string::npos)
    failOn("Write error", outputName(path_),
           where + "the format name holds the character " +
               hexByte(static_cast<unsigned char>(formatName[bad])) +
               ", which a message list cannot hold");
  element->setAttribute(
      u"formatName",
      vobToUnicode(formatName.data(), static_cast<uint32_t>(formatName.size()), true).c_str());
  const char* data = static_cast<const char*>(message.MsgBuffer.pBuffer);
  const size_t length = message.MsgLen > 0 && data != nullptr ? message.MsgLen : 0;
  if (!path_) {
    // Inline data is text: a byte XML cannot carry would make the list
    // unreadable, and a NUL would end the text there.
    if (const size_t bad = unwritableInlineAt(data, length); bad != std::string::npos)
      failOn("Write error", outputName(path_),
             where + "the data holds the byte " + hexByte(static_cast<unsigned char>(data[bad])) +
                 " at offset " + std::to_string(bad) + ", which a message list cannot hold" +
                 kInlineAdvice);
    const std::u16string text = vobToUnicode(data, static_cast<uint32_t>(length), true);
    char reason[128];
    if (!vobCheckXmlText(text.c_str(), static_cast<uint32_t>(text.size()), reason))
      failOn("Write error", outputName(path_),
             where + "the data holds text a message list cannot hold (" + reason + ")" +
                 kInlineAdvice);
    if (needsPreserve(text)) element->setAttribute(VobUni::s_xmlSpace, VobUni::s_preserve);
    zemAddText(element, text.c_str());
  } else {
    const std::string name = dataFileName(*path_, next_);
    dataFiles_.emplace_back(name, std::string(data, length));
    element->setAttribute(
        u"fileName", vobToUnicode(name.data(), static_cast<uint32_t>(name.size()), true).c_str());
  }
  VobStdOutputStream stream(list());
  vobWriteNode(document, stream, kElementWriteOptions, nullptr);
  list().flush();
  ++next_;
}

// Text and binary mode write alike on this platform.
ZemMsgDataSink::ZemMsgDataSink(bool /*textMode*/, const std::optional<std::string>& path)
    : path_(path) {}

void ZemMsgDataSink::finish() {
  if (path_) zemTestReplaceFile(*path_, text_.str());
}

void ZemMsgDataSink::write(PYLMSG_3& message) {
  std::ostream& out = path_ ? static_cast<std::ostream&>(text_) : std::cout;
  if (!first_ && path_) out << '\n';
  first_ = false;
  if (message.MsgLen > 0 && message.MsgBuffer.pBuffer != nullptr)
    out.write(static_cast<const char*>(message.MsgBuffer.pBuffer), message.MsgLen);
  if (!path_) out << '\n';
  out.flush();
  if (!out) failOn("Write error", outputName(path_));
}
