// A fresh front end for each test: identifier table, keyword table, string
// memory, message store and tree memory started anew; files written to a
// temporary folder removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

namespace vobcbl::testing {

// Thrown by the exit routine the tests install in place of ending the program.
struct FatalStop {};
[[noreturn]] inline void throw_fatal() { throw FatalStop{}; }

class FrontendTest : public ::testing::Test {
 protected:
  // A test may start a fresh front end again: the earlier folder goes too.
  void SetUp() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    char pattern[] = "/tmp/vobfcbl_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    begin_idents();
    build_keyword_table();
    begin_strings();
    begin_messages();
    release_tree();
    for (Module m : {Module::Errors, Module::Scanner, Module::Tree, Module::Trafo, Module::Parser})
      set_exit_routine(m, &throw_fatal);
  }
  void TearDown() override {
    Close_rFsearch();
    StopScanner();
    release_tree();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    dir_.clear();
  }

  std::string write_file(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Copy members are sought in the test's folder, by their names as given.
  void search_test_folder() {
    Begin_rFsearch(false);
    rAddDir(dir_);
    rAddExtension("");
    rReadAllDirs();
  }

  // What the directive parser and the REPLACING pass need, messages stored.
  void start_directives() {
    StartTrafo();
    init_directive_names();
    set_directive_chain(make_nostatement());
    store_messages(true);
  }

  // Starts the scanner on a source text written to a file.
  void open_source(const std::string& text, bool free = false, const std::string& name = "a.cpy") {
    const std::string path = write_file(name, text);
    StartScanner(free);
    PushInputFile(path);
    EnterIncludeLevel(make_ident(path));
  }

  // Every token code up to the end of input (bounded).
  std::vector<int> codes() {
    std::vector<int> out;
    for (int i = 0; i < 100000; ++i) {
      const int code = NextToken();
      if (code == 0) break;
      out.push_back(code);
    }
    return out;
  }

  // The stored messages as write_messages prints them; the store is emptied.
  static std::string written_messages() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    write_messages(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }

  std::string dir_;
};

}  // namespace vobcbl::testing
