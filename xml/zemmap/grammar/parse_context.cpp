/*
 * Builds the syntax tree nodes that take more than a constructor call, and reduces parser errors
 * to two messages. A finished node has taken the text, value and positions it needs, and its
 * tokens then go back to the scanner, so a grammar action must not use them afterwards. Only the
 * bracket step can return null, after reporting an error.
 */
#include "grammar/parse_context.h"

#include <string_view>

#include "zemdata/bool_value.h"
#include "zemdata/string_value.h"

void zemMpParserError(ZemMpParseContext& ctx, const char* message) {
  // bison's own text for a full stack.
  if (std::string_view(message) == "memory exhausted") {
    ctx.scanner.reportParserError("Parser stack overflow");
  } else {
    ctx.scanner.reportParserError("Syntax error");
  }
}

ZemMpStField* zemMpNameNode(ZemMpParseContext& ctx, ZemMpToken* token, int32_t refKind) {
  auto* node = new ZemMpStField(ctx.tree, token->start, token->end, refKind, token->text);
  zemMpRelease(ctx, token);
  return node;
}

ZemMpStLiteral* zemMpLiteralNode(ZemMpParseContext& ctx, ZemMpToken* token) {
  ZemDcObjectRef value;
  switch (token->kind) {
    case ZEMMP_TOK_TRUE:
    case ZEMMP_TOK_FALSE:
      value = ZemDcBool::get(token->kind == ZEMMP_TOK_TRUE);
      break;
    case ZEMMP_TOK_STRING:
      value = zemDcCreate<ZemDcString>(VobFastHeapRef(), token->text);
      break;
    // The value stays empty, which is how a literal NOTHING is represented.
    case ZEMMP_TOK_NOTHING:
      break;
    // The remaining kinds, such as numbers, already carry their value in the token.
    default:
      value = token->value;
      break;
  }
  auto* node = new ZemMpStLiteral(ctx.tree, token->start, token->end, value);
  zemMpRelease(ctx, token);
  return node;
}

ZemMpStCall* zemMpCallNode(ZemMpParseContext& ctx, ZemMpToken* name, ZemMpStArgList* args,
                           ZemMpToken* close, ZemMpStNode* first, bool isMethod) {
  // The receiver becomes argument 0, so x.f(a) is stored as f with the arguments x and a.
  if (first != nullptr) args->prepend(first);
  // "if" has a token kind of its own, so its name is supplied here.
  const VobUniString callName = name->kind == ZEMMP_TOK_IF ? VobUniString(u"if") : name->text;
  auto* node = new ZemMpStCall(ctx.tree, name->start, close->end, isMethod ? 1 : 0, callName, args);
  zemMpRelease(ctx, name, close);
  return node;
}

namespace {
// The field a filter belongs to: the base itself, or the name of a field
// selection. Null when the base is no field.
ZemMpStField* filteredField(ZemMpStNode* base) {
  if (base->getType() == ZEMMPST_TYPEID(ZemMpStField)) return static_cast<ZemMpStField*>(base);
  auto* op = static_cast<ZemMpStBinaryOp*>(base);
  if (op->getOperator() == ZEMMP_BOP_SELECT &&
      op->getRightOperand().getType() == ZEMMPST_TYPEID(ZemMpStField)) {
    return static_cast<ZemMpStField*>(&op->getRightOperand());
  }
  return nullptr;
}

// Only == counts, so brackets around any other operation make an index node.
bool isComparison(const ZemMpStNode* inner) {
  return inner->getType() == ZEMMPST_TYPEID(ZemMpStBinaryOp) &&
         static_cast<const ZemMpStBinaryOp*>(inner)->getOperator() == ZEMMP_BOP_EQ;
}
}  // namespace

ZemMpStNode* zemMpIndexOrFilter(ZemMpParseContext& ctx, ZemMpStNode* base, ZemMpStNode* inner,
                                ZemMpToken* open, ZemMpToken* close) {
  const int baseType = base->getType();
  const bool fieldLike =
      baseType == ZEMMPST_TYPEID(ZemMpStField) || baseType == ZEMMPST_TYPEID(ZemMpStBinaryOp);
  // a[1] becomes an index node, and so does a comparison behind a base that is neither a field nor
  // a binary operation, such as a call.
  if (!isComparison(inner) || !fieldLike) {
    auto* node =
        new ZemMpStBinaryOp(ctx.tree, open->start, close->start, ZEMMP_BOP_INDEX, base, inner);
    zemMpRelease(ctx, open, close);
    return node;
  }
  // Only a field or a field selection takes a filter; an index or any
  // other operation before the brackets is refused like a malformed filter.
  ZemMpStField* field = filteredField(base);
  auto* comparison = static_cast<ZemMpStBinaryOp*>(inner);
  ZemMpStNode& left = comparison->getLeftOperand();
  ZemMpStNode& right = comparison->getRightOperand();
  const bool attribute = left.getType() == ZEMMPST_TYPEID(ZemMpStField) &&
                         static_cast<ZemMpStField&>(left).getName().startsWith(u"@");
  if (field == nullptr || !attribute || right.getType() != ZEMMPST_TYPEID(ZemMpStLiteral)) {
    // Points just behind the opening bracket, where the filter begins.
    ctx.scanner.reportErrorAt("XML filter should be [@attr==value]", open->start + 1);
    return nullptr;
  }
  // For a.b[@id=="7"], the field b keeps "@id" and "7", and the whole selection a.b is returned;
  // the comparison itself does not become part of it.
  field->setFilter(static_cast<ZemMpStField&>(left).getName(),
                   static_cast<ZemMpStLiteral&>(right).getValue());
  zemMpRelease(ctx, open, close);
  return base;
}
