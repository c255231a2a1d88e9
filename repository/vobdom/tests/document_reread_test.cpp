// A byte the decoder refuses in a document parsed from a file is placed by
// reading the file again; a file that is no longer the one parsed (rewritten,
// replaced by a pipe with no writer, or too large to read again) keeps the
// decoder's own place, and the report neither waits nor fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "vela_test/poll_within.h"
#include "vobdom/document_file.h"
#include "vobdom/xml_parser.h"
#include "vobutil/text_conversion.h"

namespace {

// Past the decoder's first buffer, so its own place is not the byte's.
std::string parsedDocument() {
  std::string text = "<a>\n";
  for (int i = 0; i < 3000; ++i) text += "<b>\xC3\xA9t\xC3\xA9</b>\n";
  return text + "<b>\xC3\xA9\xF5</b></a>";
}
const std::string kParsed = parsedDocument();

// Parses kParsed as the document of `file`, changed by `change` once the
// parser has taken the file, in a child (a read that waits cannot hold the
// test); the line and column reported, or {0, 0} (no report, or a change
// that could not be made).
std::pair<int64_t, int64_t> placeReported(const std::string& file,
                                          const std::function<void()>& change) {
  zemDomInit();
  int report[2];
  if (pipe(report) != 0) return {0, 0};
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    int64_t place[2] = {0, 0};
    {
      const std::u16string id = vobToUnicode(file.c_str(), VOB_NUL_TERMINATED, false);
      xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(kParsed.data()),
                                        kParsed.size(), id.c_str());
      VobXmlParser parser(VOB_PARSE_RAW_ERRORS, nullptr, source);
      parser.setDocumentFile(file);
      change();
      try {
        parser.parse(source);
      } catch (const xercesc::SAXParseException& e) {
        place[0] = static_cast<int64_t>(e.getLineNumber());
        place[1] = static_cast<int64_t>(e.getColumnNumber());
      }
    }
    const bool told = write(report[1], place, sizeof place) == static_cast<ssize_t>(sizeof place);
    _exit(told ? 0 : 1);
  }
  close(report[1]);
  int status = 0;
  const bool ended = vela_test::within(std::chrono::seconds(20),
                                       [&] { return waitpid(child, &status, WNOHANG) == child; });
  int64_t place[2] = {0, 0};
  if (ended) {
    if (read(report[0], place, sizeof place) != static_cast<ssize_t>(sizeof place)) place[0] = 0;
  } else {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(report[0]);
  return {place[0], place[1]};
}

TEST(DocumentReread, AFileNoLongerTheOneParsedKeepsTheDecodersPlace) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vobdom_reread_" + std::to_string(getpid()));
  const std::pair<int64_t, int64_t> exact{3002, 5};
  // No file to read again: the decoder's place, which is not the byte's.
  const std::pair<int64_t, int64_t> decoders = placeReported("", [] {});
  EXPECT_NE(decoders, exact);
  EXPECT_GT(decoders.first, 0);
  // The byte that stands first in the file now, were the file read again.
  const std::string rewritten = "<a>\n\n\n\n\n<b>\xFF</b></a>";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"rewritten", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << rewritten; }},
      {"a pipe with no writer",
       [&] {
         std::filesystem::remove(file);
         if (mkfifo(file.c_str(), 0600) != 0) _exit(3);
       }},
      {"too large",
       [&] {
         std::ofstream(file, std::ios::binary | std::ios::trunc);
         if (truncate(file.c_str(), static_cast<off_t>(kVobMaxRereadBytes)) != 0) _exit(3);
         std::ofstream(file, std::ios::binary | std::ios::app) << rewritten;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << kParsed;
    EXPECT_EQ(placeReported(file.string(), c.change), decoders);
  }
  // The same file, unchanged, is read again to place the byte exactly.
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary) << kParsed;
  EXPECT_EQ(placeReported(file.string(), [] {}), exact);
  std::filesystem::remove(file);
}

}  // namespace
