#include "tree/qualification.h"

#include <string>

#include "support/exit_hooks.h"
#include "support/messages.h"

namespace vobcbl {
namespace {

[[noreturn]] void trafo_failed(const char* routine) {
  std::string text = "Trafo.";
  text += routine;
  report_text("routine failed", kFatal, no_position, MessageInfo::of_text(text));
  leave_module(Module::Trafo);
}

// Bounds the search below a qualifier; declarations nest at most a few
// dozen levels, so this only stops a malformed chain.
constexpr int kMaxMatchDepth = 256;

tIdent ident_of(Tree e) {
  if (auto* n = as<n_name>(e, k_name)) return n->ident;
  if (auto* q = as<n_qualification>(e, k_qualification)) return q->ident;
  return no_ident;
}

Tree match(Tree list, Tree decl, int depth) {
  if (is_type(list, k_noidentifier)) return object_mark();
  if (depth > kMaxMatchDepth) return NoTree;
  auto* element = as<n_identifier>(list, k_identifier);
  if (!element) return NoTree;
  Tree e = element->item;
  if (!is_type(e, k_name) && !is_type(e, k_qualification)) return NoTree;
  for (Tree d = decl; d != NoTree; d = static_cast<n_decl*>(d)->next) {
    auto* dd = static_cast<n_decl*>(d);
    if (ident_of(e) == dd->ident && match(element->next, dd->children, depth + 1) != NoTree) {
      static_cast<n_identifier_c*>(e)->object = d;
      return d;
    }
    if (Tree below = match(list, dd->children, depth + 1)) return below;
  }
  return NoTree;
}

}  // namespace

Tree qualification2list(Tree reference) {
  // Built newest first, then turned round: A OF B OF C gives A, B, C.
  Tree list = make_noidentifier();
  while (auto* q = as<n_qualification>(reference, k_qualification)) {
    list = make_identifier(list, reference);
    reference = q->qualifier;
  }
  if (!is_type(reference, k_name)) trafo_failed("qualification2list");
  return reverse_list(make_identifier(list, reference));
}

Tree MatchQualifierList(Tree list, Tree decl) { return match(list, decl, 0); }

}  // namespace vobcbl
