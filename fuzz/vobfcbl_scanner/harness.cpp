// The copybook importer's source reader and token scanner on arbitrary
// text, in fixed and free format, with the COPY-statement and pseudo-text
// modes entered where the parser would, and the directive parser run on
// the COPY and *INCLURE statements of every other pass. The text is also
// the member "M" of the copy-member search, so "COPY M REPLACING ..." runs
// a REPLACING pass over it. Every token is a known terminal, every text
// stays within its bound, the scan ends and no temporary file is left.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vobfcbl_member_folder.h"

#include "directive/directive_parser.h"
#include "names/keyword_table.h"
#include "names/terminals.h"
#include "source/include_levels.h"
#include "source/scanner.h"
#include "source/source_reader.h"
#include "support/copy_search.h"
#include "support/exit_hooks.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"
#include "tree/operand_words.h"
#include "tree/tree_nodes.h"

namespace {

struct FatalStop {};

const std::string& member_folder() { return vobfcbl_member_folder(); }
[[noreturn]] void stop() { throw FatalStop{}; }

void check_token(int code) {
  using namespace vobcbl;
  if (code < 0 || code > tLastTerminal) std::abort();
  if (code == tString || code == tReal || code == tPseudoText) {
    if (string_text(Attribute.value1).size() > kMaxTokenText + 2) std::abort();
  }
  if (code != tEOF && Attribute.Position.Line == 0) std::abort();
}

void scan_once(const std::string& path, bool free, bool directives) {
  using namespace vobcbl;
  begin_idents();
  build_keyword_table();
  begin_strings();
  begin_messages();
  store_messages(true);
  release_tree();
  Begin_rFsearch(false);
  rAddDir(member_folder());
  rAddExtension("");
  rReadAllDirs();
  try {
    StartTrafo();
    init_directive_names();
    set_directive_chain(make_nostatement());
    StartScanner(free);
    PushInputFile(path);
    EnterIncludeLevel(make_ident(path));
    bool copy_mode = false;
    // The token a directive stopped at comes next, as the main parser takes
    // it: read past, the scanner would offer the directive again.
    int handed_back = -1;
    for (int i = 0; i < 200000; ++i) {
      const bool was_handed_back = handed_back >= 0;
      const int code = was_handed_back ? handed_back : NextToken();
      handed_back = -1;
      check_token(code);
      if (code == tEOF) break;
      // Enter the modes the parsers select, as they would.
      if (directives && !was_handed_back && (code == kwCOPY || code == tInclure)) {
        handed_back = parse_directive(code);
        if (copy_mode) LeaveCopyStatementMode();
        copy_mode = false;
      } else if (code == kwCOPY && !copy_mode) {
        EnterCopyStatementMode();
        copy_mode = true;
      } else if (code == tPeriod && copy_mode) {
        LeaveCopyStatementMode();
        copy_mode = false;
      } else if (code == tPseudoDelimiter && copy_mode && (Attribute.Position.Column & 1)) {
        EnterPseudoTextMode();
      }
    }
    if (copy_mode) LeaveCopyStatementMode();
  } catch (const FatalStop&) {
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  write_messages(sink);
  std::fclose(sink);
  StopScanner();
  release_tree();
  Close_rFsearch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vobcbl;
  for (Module m : {Module::Errors, Module::Scanner, Module::Tree, Module::Trafo, Module::Parser})
    set_exit_routine(m, &stop);
  const int fd = memfd_create("copybook", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (!member_folder().empty()) {
    std::FILE* member = std::fopen((member_folder() + "/M").c_str(), "wb");
    if (member) {
      if (size > 0) std::fwrite(data, 1, size, member);
      std::fclose(member);
    }
  }
  scan_once(path, false, size % 2 == 0);
  scan_once(path, true, size % 2 == 1);
  close(fd);
  return 0;
}
