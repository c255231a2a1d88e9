// Message files: a message list (an XML document of Message elements naming
// a format and holding their data inline or in a data file) and bare
// message data, read from files or standard input and written to files or
// standard output. Every file is read whole and bounded by
// kZemTestMaxFileBytes; a read error names the file and, for an entry of a
// list, its number.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "msg_source.h"

inline constexpr size_t kZemTestMaxFileBytes = 64u * 1024u * 1024u;
// Elements nested deeper in a message list are refused.
inline constexpr uint32_t kZemTestMaxListDepth = 256;

// Reads a whole file (path) or standard input (none), bounded; raises
// ZemTestError "Error in opening input file" or "Read error" naming it.
std::string zemTestReadAll(const std::optional<std::string>& path);

class ZemMsgListSource : public ZemMsgSource {
 public:
  // Parses the list file (none: standard input) at once.
  ZemMsgListSource(bool textMode, const std::optional<std::string>& path);
  // A list already in memory, named for messages.
  ZemMsgListSource(bool textMode, const std::string& name, const std::string& text);
  ~ZemMsgListSource() override;
  ZemMsgListSource(const ZemMsgListSource&) = delete;
  ZemMsgListSource& operator=(const ZemMsgListSource&) = delete;

  bool read(PYLMSG_3& message) override;
  bool readEx(PYLMSG_3& message, std::string& key, const char* keyAttribute, bool copy) override;

 private:
  void parse(const std::string& text);

  std::string name_;
  xercesc::DOMDocument* document_ = nullptr;
  xercesc::DOMNodeList* messages_ = nullptr;
  size_t next_ = 0;
  std::string data_;
};

class ZemMsgDataSource : public ZemMsgSource {
 public:
  ZemMsgDataSource(bool textMode, std::string formatName, const std::optional<std::string>& path);
  bool read(PYLMSG_3& message) override;
  bool readEx(PYLMSG_3& message, std::string& key, const char* keyAttribute, bool copy) override;

 private:
  std::optional<std::string> path_;
  std::string formatName_;
  bool pending_ = true;
  std::string data_;
};

// A list written to a file (and its data files) is held until finish; on
// standard output it is written as it comes.
class ZemMsgListSink : public ZemMsgSink {
 public:
  // Starts the list (none: standard output) with the opening tag.
  ZemMsgListSink(bool textMode, const std::optional<std::string>& path);
  // Writes the closing tag on standard output.
  ~ZemMsgListSink() override;
  ZemMsgListSink(const ZemMsgListSink&) = delete;
  ZemMsgListSink& operator=(const ZemMsgListSink&) = delete;

  // A format name holding a character that XML cannot carry (a control
  // byte) is refused, since the list could not be read back.
  void write(PYLMSG_3& message) override;
  // Replaces the data files, then the list file; "Write error" naming the
  // file that failed.
  void finish() override;

  // The data file of message n of the list file: the list's name without its
  // extension, "_", n and ".dat".
  static std::string dataFileName(const std::string& listName, int32_t n);

 private:
  std::ostream& list() { return path_ ? static_cast<std::ostream&>(text_) : std::cout; }

  std::optional<std::string> path_;
  int32_t next_ = 0;
  std::ostringstream text_;
  std::vector<std::pair<std::string, std::string>> dataFiles_;  // name, contents
};

// Bare message data, one message a line; a file is written at finish.
class ZemMsgDataSink : public ZemMsgSink {
 public:
  ZemMsgDataSink(bool textMode, const std::optional<std::string>& path);
  void write(PYLMSG_3& message) override;
  void finish() override;

 private:
  std::optional<std::string> path_;
  std::ostringstream text_;
  bool first_ = true;
};

// Writes contents as the whole of path; "Write error" naming it when it
// cannot.
void zemTestReplaceFile(const std::string& path, const std::string& contents);
