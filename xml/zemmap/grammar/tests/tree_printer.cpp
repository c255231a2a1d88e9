/*
 * Turns a syntax tree into one line of text by recursive descent, so a test can check a whole tree
 * with a string comparison. parseText parses, then hands the root to printTree or formats the
 * error; printTree runs print over a string stream. print picks a case by node type and calls
 * itself for children, directly or through printList.
 */
#include "grammar/tests/tree_printer.h"

#include <sstream>

#include "vobutil/rc.h"

namespace {
// Indexed by the operator's enum value, so the order here must follow the enum. The index operator
// has no entry; print handles it before the lookup.
const char* const kBinary[] = {
    "*", "/", "%", "+", "-", "<", "<=", ">", ">=", "==", "!=", "&", "^", "|", "&&", "||", "."};
const char* const kUnary[] = {"!", "~", "-", "+", "all"};

// Declared ahead because printList and print call each other.
void print(std::ostream& os, const ZemMpStNode& node);

void printList(std::ostream& os, const std::vector<ZemMpStNode*>& nodes, const char* separator) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) os << separator;
    // Entries are dereferenced unchecked, so a list must not hold null nodes.
    print(os, *nodes[i]);
  }
}

void printField(std::ostream& os, const ZemMpStField& field) {
  switch (field.getRefKind()) {
    case ZEMMP_REF_SOURCE:
      os << "#source";
      break;
    case ZEMMP_REF_TARGET:
      os << "#target";
      break;
    case ZEMMP_REF_QUOTED:
      os << '\'' << field.getName().toString() << '\'';
      break;
    default:
      os << field.getName().toString();
      break;
  }
  // An empty filter name means no filter. The name already includes its @, so only the bracket is
  // added, as in item[@type=NOTHING].
  if (!field.getFilterName().empty()) {
    os << '[' << field.getFilterName().toString() << '=';
    if (field.getFilterValue())
      os << *field.getFilterValue();
    else
      os << "NOTHING";
    os << ']';
  }
}

void print(std::ostream& os, const ZemMpStNode& node) {
  switch (node.getType()) {
    case ZemMpStLiteral::TYPE_ID: {
      const auto& value = static_cast<const ZemMpStLiteral&>(node).getValue();
      if (value)
        os << *value;
      else
        os << "NOTHING";
      break;
    }
    case ZemMpStUnaryOp::TYPE_ID: {
      const auto& op = static_cast<const ZemMpStUnaryOp&>(node);
      // The parentheses come on top of those a binary operand prints, so -a * b gives -((a*b)).
      os << kUnary[op.getOperator()] << '(';
      print(os, op.getOperand());
      os << ')';
      break;
    }
    case ZemMpStBinaryOp::TYPE_ID: {
      const auto& op = static_cast<const ZemMpStBinaryOp&>(node);
      if (op.getOperator() == ZEMMP_BOP_INDEX) {
        print(os, op.getLeftOperand());
        os << '[';
        print(os, op.getRightOperand());
        os << ']';
      } else {
        os << '(';
        print(os, op.getLeftOperand());
        os << kBinary[op.getOperator()];
        print(os, op.getRightOperand());
        os << ')';
      }
      break;
    }
    case ZemMpStCall::TYPE_ID: {
      const auto& call = static_cast<const ZemMpStCall&>(node);
      // A method call's receiver is its first argument, so a.f(1) prints as m:f(a,BigInteger(1)).
      os << (call.isMethod() ? "m:" : "") << call.getName().toString() << '(';
      printList(os, call.getArgs().getArgs(), ",");
      os << ')';
      break;
    }
    case ZemMpStField::TYPE_ID:
      printField(os, static_cast<const ZemMpStField&>(node));
      break;
    case ZemMpStDecl::TYPE_ID: {
      const auto& decl = static_cast<const ZemMpStDecl&>(node);
      os << (decl.isGlobal() ? "global " : "local ") << decl.getName().toString();
      if (decl.getInit() != nullptr) {
        os << '=';
        print(os, *decl.getInit());
      }
      break;
    }
    case ZemMpStAssign::TYPE_ID: {
      const auto& assign = static_cast<const ZemMpStAssign&>(node);
      print(os, assign.getTarget());
      os << (assign.getMode() == ZEMMP_ASSIGN ? "=" : "?=");
      print(os, assign.getValue());
      break;
    }
    case ZemMpStStmtList::TYPE_ID:
      os << '{';
      // The separator goes between statements only, so x = 1 and x = 1; print alike. An empty
      // statement is itself an empty list, which makes ;; print as {{};{}}.
      printList(os, static_cast<const ZemMpStStmtList&>(node).getStatements(), ";");
      os << '}';
      break;
    case ZemMpStArgList::TYPE_ID:
      printList(os, static_cast<const ZemMpStArgList&>(node).getArgs(), ",");
      break;
    // Adds no mark of its own, so an expression statement prints exactly like its bare expression.
    case ZemMpStExprStmt::TYPE_ID:
      print(os, static_cast<const ZemMpStExprStmt&>(node).getExpression());
      break;
    default:
      os << "?";
  }
}
}  // namespace

std::string printTree(const ZemMpStNode& node) {
  std::ostringstream os;
  print(os, node);
  return os.str();
}

std::string parseText(const std::u16string& text, int version) {
  ZemMpStTree tree;
  VobRc rc;
  int32_t line = 0;
  int32_t column = 0;
  if (!tree.parse(rc, line, column, text.c_str(), version)) {
    std::ostringstream os;
    // A null message becomes empty text, which leaves the trailing space seen in expectations such
    // as "error 1:6 ".
    os << "error " << line << ':' << column << ' ' << (rc.getMsg() ? rc.getMsg() : "");
    return os.str();
  }
  // The root can be dereferenced because parse returns true only with a root set.
  return printTree(*tree.getRoot());
}
