// Parses copybook text through the main grammar with a fresh front end.
#pragma once

#include "declare/declarations.h"
#include "grammar/main_parser.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl::testing {

class GrammarTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    start_directives();
    setenv("TMPDIR", dir_.c_str(), 1);
    init_declarations();
    set_declaration_reports(true);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    FrontendTest::TearDown();
  }
  // The data_division of the text, names checked; errors counts syntax errors.
  Tree parse(const std::string& text, int* errors = nullptr) {
    search_test_folder();
    open_source(text);
    const int n = Parse(2);
    if (errors) *errors = n;
    Tree root = tree_root();
    if (auto* d = as<n_data_division>(root, k_data_division)) d->decls = globals();
    check_names(root);
    return root;
  }
  // The first entry of the working-storage list that has the kind.
  template <class T>
  static T* first(Tree root, int kind) {
    Tree t = static_cast<n_data_division*>(root)->working_storage;
    for (; t != NoTree; t = list_next(t))
      if (is_type(t, kind)) return static_cast<T*>(t);
    return nullptr;
  }
  // The name of a declaration.
  static std::string name(Tree decl) {
    return decl ? std::string(ident_text(static_cast<n_decl*>(decl)->ident)) : "";
  }
  static Tree children(Tree decl) { return static_cast<n_decl*>(decl)->children; }
  static Tree next(Tree decl) { return static_cast<n_decl*>(decl)->next; }
};

}  // namespace vobcbl::testing
