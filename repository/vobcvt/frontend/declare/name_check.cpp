// The name check: every data-name reference of the tree gets its
// declaration; what cannot be found is declared implicitly at its first
// occurrence and reported once.
#include "declare/declarations.h"
#include "support/messages.h"
#include "tree/qualification.h"

namespace vobcbl {
namespace {

n_decl* as_decl(Tree t) { return as<n_decl>(t, k_decl); }

void report_ambiguity(const n_name* name) {
  // Reads the candidates left by the latest lookup, so no other lookup may come between that one
  // and this call.
  if (candidate_count() <= 1) return;
  report_text("ambiguous data name", kError, name->pos, MessageInfo::of_ident(name->ident));
  for (std::size_t i = 0; i < candidate_count(); ++i)
    report_text("possible declaration", kInformation, name->pos,
                MessageInfo::of_position(as_decl(candidate(i))->pos));
}

void check_name(n_name* name) {
  // A marked reference is cleared and left without a declaration, so it is neither looked up nor
  // reported.
  if (name->object == object_mark()) {
    name->object = NoTree;
    return;
  }
  // A reference that is already resolved keeps its declaration, so checking the same tree again
  // does not report it twice.
  if (as_decl(name->object)) return;
  name->object = lookup(name->ident);
  if (name->object == NoTree) {
    tScanAttribute token;
    token.Position = name->pos;
    token.EndPosition = name->end_pos;
    token.value1 = name->ident;
    token.value2 = name->spelling;
    // Level 0 puts the name in the hash without disturbing the level stack. The next reference to
    // the same name finds this declaration, which is why a name used twice is reported once.
    name->object = declare(0, token, NoTree, name->end_pos);
    report_text("name not declared", kError, name->pos, MessageInfo::of_ident(name->ident));
  }
  // After an implicit declaration the count is still 0 from the failed lookup, so this reports
  // nothing.
  report_ambiguity(name);
}

// The full search for A OF B OF C from the top-level chain.
void match_qualification(n_qualification* q) {
  // The matcher takes the outermost qualifier first: A OF B OF C is listed as A, B, C and reversed
  // to C, B, A. The match is stored in the nodes themselves, so the returned value is not needed
  // here.
  Tree list = reverse_list(qualification2list(q));
  MatchQualifierList(list, globals());
}

void check(Tree t, int depth);

void check_qualification(n_qualification* q, int depth) {
  // The qualifier has to be resolved first, because its declaration is where the search for this
  // name starts.
  check(q->qualifier, depth + 1);
  if (q->object == object_mark()) {
    q->object = NoTree;
    return;
  }
  if (as_decl(q->object)) return;
  // A qualifier of another kind counts as undeclared; lookup_qualified then finds nothing and the
  // full search decides.
  Tree qualifier = is_type(q->qualifier, k_identifier_c)
                       ? static_cast<n_identifier_c*>(q->qualifier)->object
                       : NoTree;
  q->object = lookup_qualified(q->ident, qualifier);
  // The full search runs only if nothing was found below the qualifier. It fills q->object itself,
  // hence the second test.
  if (q->object == NoTree) match_qualification(q);
  if (q->object != NoTree) return;
  // An exempt qualifier has no declaration to hang the field on.
  n_decl* parent = as_decl(qualifier);
  if (!parent) return;
  // The missing field becomes the first child of its qualifier, with the old children behind it,
  // and takes over the section of the parent. A later reference to the same field of that
  // qualifier finds it and is not reported.
  Tree member = make_decl(parent->children, q->ident, q->pos, q->end_pos, q->end_pos, 0, NoTree,
                          qualifier, NoTree, NoTree, parent->section);
  insert_decl(member);
  parent->children = member;
  q->object = member;
  report_text("field not declared", kError, q->pos, MessageInfo::of_ident(q->ident));
}

// Visits one node and, for list elements, the rest of its list.
void check(Tree t, int depth) {
  // Anything nested deeper than kMaxCheckDepth stays unresolved, which bounds the recursion.
  if (depth > kMaxCheckDepth) return;
  for (; t != NoTree; t = list_next(t)) {
    // A case that ends in break goes on with the next list element, one that ends in return stops
    // at this node. A new node kind has to choose between them: with return on a list element, the
    // rest of its list would be skipped.
    switch (t->Kind) {
      case k_data_division:
        // The order of the sections decides which use of an undeclared name comes first and so
        // carries the report.
        check(static_cast<n_data_division*>(t)->working_storage, depth + 1);
        check(static_cast<n_data_division*>(t)->communication, depth + 1);
        check(static_cast<n_data_division*>(t)->report, depth + 1);
        return;
      case k_input:
      case k_i_o:
        check(static_cast<n_communication_desc*>(t)->records, depth + 1);
        break;
      case k_output:
        check(static_cast<n_output*>(t)->indexed_by, depth + 1);
        check(static_cast<n_output*>(t)->records, depth + 1);
        break;
      case k_report_description:
        check(static_cast<n_report_description*>(t)->clauses, depth + 1);
        check(static_cast<n_report_description*>(t)->groups, depth + 1);
        break;
      case k_r_code:
        check(static_cast<n_r_code*>(t)->code_value, depth + 1);
        break;
      case k_r_control:
        check(static_cast<n_r_control*>(t)->names, depth + 1);
        break;
      case k_report_group_description:
        check(static_cast<n_report_group_description*>(t)->clauses, depth + 1);
        break;
      case k_g_type:
        check(static_cast<n_g_type*>(t)->operand, depth + 1);
        break;
      case k_g_source:
        check(static_cast<n_g_source*>(t)->operand, depth + 1);
        break;
      case k_g_value:
        check(static_cast<n_g_value*>(t)->operand, depth + 1);
        break;
      case k_g_sum:
        check(static_cast<n_g_sum*>(t)->operands, depth + 1);
        check(static_cast<n_g_sum*>(t)->upon, depth + 1);
        check(static_cast<n_g_sum*>(t)->reset_on, depth + 1);
        break;
      case k_format_1:
        check(static_cast<n_format_1*>(t)->clauses, depth + 1);
        break;
      case k_format_2:
        // Both ends of a renamed range are references of their own and are resolved separately.
        check(static_cast<n_format_2*>(t)->renames, depth + 1);
        check(static_cast<n_format_2*>(t)->renames_thru, depth + 1);
        break;
      case k_format_3:
        check(static_cast<n_format_3*>(t)->values, depth + 1);
        check(static_cast<n_format_3*>(t)->false_value, depth + 1);
        break;
      case k_format_4:
        check(static_cast<n_format_4*>(t)->value, depth + 1);
        break;
      case k_format_copy:
        check(static_cast<n_format_copy*>(t)->clauses, depth + 1);
        break;
      case k_redefines:
        check(static_cast<n_redefines*>(t)->redefined, depth + 1);
        break;
      case k_picture:
        check(static_cast<n_picture*>(t)->depending, depth + 1);
        break;
      case k_occurs:
        check(static_cast<n_occurs*>(t)->depending, depth + 1);
        check(static_cast<n_occurs*>(t)->keys, depth + 1);
        check(static_cast<n_occurs*>(t)->indexes, depth + 1);
        break;
      case k_value_is:
        check(static_cast<n_value_is*>(t)->values, depth + 1);
        break;
      case k_usage_obj_ref:
        check(static_cast<n_usage_obj_ref*>(t)->class_name, depth + 1);
        break;
      case k_a_de_scending:
        check(static_cast<n_a_de_scending*>(t)->keys, depth + 1);
        break;
      case k_identifier:
        check(static_cast<n_identifier*>(t)->item, depth + 1);
        break;
      case k_expression:
      case k_expression_word:
        check(static_cast<n_expression*>(t)->item, depth + 1);
        break;
      case k_binary:
        check(static_cast<n_binary*>(t)->left, depth + 1);
        check(static_cast<n_binary*>(t)->right, depth + 1);
        return;
      case k_unary:
        check(static_cast<n_unary*>(t)->operand, depth + 1);
        return;
      case k_parentheses:
        check(static_cast<n_parentheses*>(t)->inner, depth + 1);
        return;
      case k_name:
        check_name(static_cast<n_name*>(t));
        return;
      case k_qualification:
        check_qualification(static_cast<n_qualification*>(t), depth);
        return;
      case k_subscription: {
        auto* s = static_cast<n_subscription*>(t);
        // The item is resolved before its declaration is copied up to this node. Code that asks a
        // reference for its object, as check_qualification does with a qualifier, then gets the
        // same answer with or without subscripts.
        check(s->subscripted, depth + 1);
        if (is_type(s->subscripted, k_identifier_c))
          s->object = static_cast<n_identifier_c*>(s->subscripted)->object;
        // Subscripts are references in their own right and do not affect the object of the node.
        check(s->subscripts, depth + 1);
        return;
      }
      case k_ref_modification: {
        auto* r = static_cast<n_ref_modification*>(t);
        // Same order as for subscripts: first the item, then the copy of its declaration, then the
        // bounds.
        check(r->modified, depth + 1);
        if (is_type(r->modified, k_identifier_c))
          r->object = static_cast<n_identifier_c*>(r->modified)->object;
        check(r->bounds, depth + 1);
        return;
      }
      case k_function_call:
        // A function name is not a data name, so the object is cleared and only the arguments are
        // checked.
        static_cast<n_function_call*>(t)->object = NoTree;
        check(static_cast<n_function_call*>(t)->arguments, depth + 1);
        return;
      case k_noexpression:
        static_cast<n_noexpression*>(t)->object = NoTree;
        return;
      default:
        // Statements, comments and literals hold no data-name reference;
        // list elements go on with the next one.
        break;
    }
  }
}

}  // namespace

// The declarations must be entered before this call, since lookup sees only what is hashed by
// then; a name declared later would get an implicit declaration and a report.
void check_names(Tree node) { check(node, 0); }

}  // namespace vobcbl
