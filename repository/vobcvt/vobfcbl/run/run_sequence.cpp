/*
 * Runs one conversion from source text to definition file. The front end's tables are set up
 * first, then the source is parsed and its names are checked, and the declaration walk starts only
 * when no error was counted. A fatal stop leaves as an exception and passes through a guard object
 * that shuts the front end down. Two path helpers choose a default output name and decide whether
 * an existing file may be replaced.
 */
#include "run/run_sequence.h"

#include <cerrno>
#include <cstdio>

#include <cstdio>

#include "declare/declarations.h"
#include "directive/directive_parser.h"
#include "grammar/main_parser.h"
#include "names/keyword_table.h"
#include "run/declaration_walk.h"
#include "settings/conversion_log.h"
#include "source/include_levels.h"
#include "source/scanner.h"
#include "source/source_reader.h"
#include "support/exit_hooks.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"
#include "tree/operand_words.h"

using namespace vobcbl;

namespace {

constexpr const char* kSourceErrors = "Error: Cobol source contains errors. Conversion stopped.\n";

// The scanner and the tree are released however the run ends, so a
// REPLACING temporary file never outlives it.
struct FrontEndRun {
  ~FrontEndRun() {
    StopScanner();
    release_tree();
  }
};

// Where the walk starts: the record-level declarations after the root.
Tree walkStart() {
  Tree head = globals();
  auto* decl = as<n_decl>(head, k_decl);
  if (!decl) return NoTree;
  // With nothing after the head, the walk starts at its children.
  if (decl->next == NoTree) return decl->children;
  // A head at level 0 is the root and is skipped; at another level it is a record itself and is
  // converted too.
  return decl->level == 0 ? decl->next : head;
}

}  // namespace

// Throwing instead of ending the process lets the destructors on the way run, FrontEndRun's among
// them.
void vobCblExitHook() { throw VobCblFatalStop{}; }

void vobCblInstallExitHook() {
  for (Module m : {Module::Errors, Module::Scanner, Module::Tree, Module::Trafo, Module::Parser})
    set_exit_routine(m, &vobCblExitHook);
}

void vobCblReportFatalStop() {
  // The run stores its messages, so after a fatal stop they are still unwritten and have to come
  // out before the closing line.
  write_messages(stderr);
  std::fflush(stderr);
  std::fputs(kSourceErrors, stderr);
}

int vobCblRun(const std::string& input, bool freeFormat) {
  // Declared ahead of the set-up calls so that an exception from one of them also releases the
  // scanner and the tree.
  FrontEndRun run;
  begin_strings();
  begin_idents();
  begin_messages();
  store_messages(true);
  build_keyword_table();
  init_declarations();
  set_declaration_reports(true);
  StartTrafo();
  init_directive_names();
  set_directive_chain(make_nostatement());
  std::fputs("Starting Cobol parsing ...\n", stderr);

  StartScanner(freeFormat);
  PushInputFile(input);
  EnterIncludeLevel(make_ident(input));
  Parse(2);
  Tree root = tree_root();
  // The declarations are collected apart from the tree and must hang below the division before
  // check_names gets the root. A root of another kind is left as it is.
  if (auto* division = as<n_data_division>(root, k_data_division)) division->decls = globals();
  check_names(root);
  write_messages(stderr);
  // Only kError messages stop the run; a source with lesser ones is still converted.
  if (message_count(kError) > 0) {
    VobCvtLog::instance().write(kSourceErrors, true);
    return 1;
  }
  std::fputs("Starting conversion ...\n", stderr);
  vobCblConvertDecls(walkStart());
  return 0;
}

bool vobCblMayReplaceUnnamed(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // Only a missing file counts as free. One that exists but cannot be opened, for example for lack
  // of permission, gives false.
  if (!file) return errno == ENOENT;
  // The declaration, blanks and the root's start fit well in the head.
  char head[512];
  const std::size_t n = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  std::string text(head, n);
  std::size_t at = 0;
  if (text.rfind("<?xml", 0) == 0) {
    at = text.find("?>");
    // A declaration that does not end within the 512 bytes read is taken as a foreign file.
    if (at == std::string::npos) return false;
    at += 2;
  }
  at = text.find_first_not_of(" \t\r\n", at);
  // Compares just the 14 characters of the tag's start, so attributes may follow. An empty or
  // blank file has no such position and gives false.
  return at != std::string::npos && text.compare(at, 14, "<VelaDirectory") == 0;
}

std::string vobCblDefaultOutput(const std::string& input) {
  const std::size_t name = input.find_last_of("/\\");
  const std::size_t dot = input.rfind('.');
  // A dot counts only behind the last separator. In "/a.b/cust" the dot is at 2 and the separator
  // at 4, so the result is "/a.b/cust.mdr"; "/a.b/cust.cpy" gives the same name.
  const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
  return (hasExtension ? input.substr(0, dot) : input) + ".mdr";
}
