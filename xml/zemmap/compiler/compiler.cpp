// The compiler's entries, statements and assignments.
#include "compiler/compiler.h"

#include "functions/registry.h"
#include "machine/operations.h"
#include "vobcore/impl/rep_interface.h"
#include "vobmf/map_def.h"
#include "vobutil/rc.h"
#include "zemconv/map_cache_intf.h"
#include "zemdata/field_path.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
// The names of the two message variables.
constexpr const char16_t* kSourceName = u"#source";
constexpr const char16_t* kTargetName = u"#target";
}  // namespace

ZemMpCompiler::ZemMpCompiler(ZemMapCacheIntf& context, ZemMpCode& program,
                             const ZemMpMapToCompile* map)
    : program_(program), context_(context), map_(map) {
  if (map != nullptr) compatibility_ = map->def.version().code() < kZemMpVersion320;
}

VobId ZemMpCompiler::getScope() const {
  if (map_ != nullptr) return map_->def.id().scope();
  return context_.getRep().defaultNamespace();
}

void ZemMpCompiler::compileMap(VobRc& rc, ZemMapCacheIntf& context, ZemMpCode& program,
                               const ZemMpMapToCompile& map) {
  ZemMpCompiler compiler(context, program, &map);
  try {
    compiler.sourceDef_ = map.source ? map.source : ZemDcDefinition::getAny();
    compiler.targetDef_ = map.target ? map.target : ZemDcDefinition::getAny();
    compiler.sourceVar_ = program.getVarTable().declare(VobUniString(kSourceName), false);
    compiler.targetVar_ = program.getVarTable().declare(VobUniString(kTargetName), false);
    if (map.def.numActions() == 0) {
      compiler.compileImplicitAssignment();
    } else {
      compiler.compileActions();
    }
  } catch (const VobRc& failure) {
    rc = failure;
  }
}

ZemRef<ZemDcDefinition> ZemMpCompiler::compileExpression(VobRc& rc, ZemMapCacheIntf& context,
                                                         const VobUniString& text,
                                                         const ZemRef<ZemDcDefinition>& source,
                                                         ZemMpCode& program) {
  ZemMpCompiler compiler(context, program, nullptr);
  try {
    compiler.text_ = text;
    compiler.sourceDef_ = source ? source : ZemDcDefinition::getAny();
    compiler.sourceVar_ = program.getVarTable().declare(VobUniString(kSourceName), false);
    ZemMpStTree tree;
    int32_t line = -1;
    int32_t column = -1;
    VobRc parsed;
    if (!tree.parse(parsed, line, column, text.c_str(), kZemMpVersion320)) {
      compiler.failSyntax(line, column, parsed.getMsg() ? parsed.getMsg() : "");
    }
    compiler.tree_ = &tree;
    const auto& statements = tree.getRoot()->getStatements();
    // These two go out as they stand, with the map code.
    VobRc shape;
    if (statements.empty()) {
      shape.setRc(ZEMRC_INVALID_MAP, VobStaticString{"Syntax error: Expression is empty."});
      throw shape;
    }
    if (statements.back()->getType() != ZemMpStExprStmt::TYPE_ID) {
      shape.setRc(ZEMRC_INVALID_MAP,
                  VobStaticString{"Syntax error: Last statement should be expression."});
      throw shape;
    }
    for (size_t i = 0; i + 1 < statements.size(); ++i) compiler.compileStatement(*statements[i]);
    compiler.targetSide_ = false;
    return compiler
        .compileExpr(static_cast<const ZemMpStExprStmt*>(statements.back())->getExpression(),
                     Mode::NORMAL)
        .def;
  } catch (const VobRc& failure) {
    rc = failure;
  }
  return ZemRef<ZemDcDefinition>();
}

void ZemMpCompiler::compileActions() {
  const int32_t version = map_->def.version().code();
  for (uint32_t i = 0; i < map_->def.numActions(); ++i) {
    action_ = static_cast<int32_t>(i);
    text_ = VobUniString(map_->def.actionAt(i));
    ZemMpStTree tree;
    int32_t line = -1;
    int32_t column = -1;
    VobRc parsed;
    if (!tree.parse(parsed, line, column, text_.c_str(), version)) {
      failSyntax(line, column, parsed.getMsg() ? parsed.getMsg() : "");
    }
    tree_ = &tree;
    compileStatement(*tree.getRoot());
    tree_ = nullptr;
  }
}

void ZemMpCompiler::compileImplicitAssignment() {
  ZemMpStTree tree;
  tree_ = &tree;
  auto* target = new ZemMpStField(tree, -1, -1, ZEMMP_REF_TARGET, VobUniString());
  auto* source = new ZemMpStField(tree, -1, -1, ZEMMP_REF_SOURCE, VobUniString());
  auto* assign = new ZemMpStAssign(tree, -1, -1, ZEMMP_ASSIGN, target, source);
  compileAssignment(*assign);
  tree_ = nullptr;
}

void ZemMpCompiler::compileStatement(const ZemMpStNode& node) {
  switch (node.getType()) {
    case ZemMpStStmtList::TYPE_ID:
      for (const ZemMpStNode* statement : static_cast<const ZemMpStStmtList&>(node).getStatements())
        compileStatement(*statement);
      return;
    case ZemMpStExprStmt::TYPE_ID: {
      targetSide_ = false;
      const ZemMpStNode& expression = static_cast<const ZemMpStExprStmt&>(node).getExpression();
      compileExpr(expression, Mode::NORMAL);
      emit(std::make_unique<ZemMpPop>(), expression);
      return;
    }
    case ZemMpStDecl::TYPE_ID: {
      const auto& decl = static_cast<const ZemMpStDecl&>(node);
      // Declared first, so the initial value already reads the new variable.
      const int32_t index = program_.getVarTable().declare(decl.getName(), decl.isGlobal());
      if (decl.getInit() != nullptr) {
        targetSide_ = false;
        compileExpr(*decl.getInit(), Mode::NORMAL);
        emit(std::make_unique<ZemMpOpSetVar>(index), decl);
      }
      return;
    }
    case ZemMpStAssign::TYPE_ID:
      compileAssignment(static_cast<const ZemMpStAssign&>(node));
      return;
    default:
      ZEM_CHECK(false, "zemmap/zemmpcc");
  }
}

void ZemMpCompiler::compileAssignment(const ZemMpStAssign& node) {
  const bool skipNothing = node.getMode() == ZEMMP_ASSIGN_IF_VALUE || compatibility_;
  targetSide_ = false;
  const Result value = compileExpr(node.getValue(), Mode::NORMAL);
  targetSide_ = true;
  ZemMpOpNothingGoto* guard = nullptr;
  if (skipNothing) {
    auto jump = std::make_unique<ZemMpOpNothingGoto>();
    guard = jump.get();
    emit(std::move(jump), node);
  }
  const ZemMpStNode& target = node.getTarget();
  const bool indexed = target.getType() == ZemMpStBinaryOp::TYPE_ID &&
                       static_cast<const ZemMpStBinaryOp&>(target).getOperator() == ZEMMP_BOP_INDEX;
  const bool variable = target.getType() == ZemMpStField::TYPE_ID &&
                        static_cast<const ZemMpStField&>(target).getRefKind() == ZEMMP_REF_ID &&
                        program_.getVarTable().find(
                            static_cast<const ZemMpStField&>(target).getName()) != kZemMpNoVariable;
  if (indexed) {
    const auto& element = static_cast<const ZemMpStBinaryOp&>(target);
    setIndexNode(&element);
    const Result array = compileExpr(element.getLeftOperand(), Mode::ARRAY);
    checkType(array, ZEMDC_ARRAY, "left operand", element);
    const Result index = compileExpr(element.getRightOperand(), Mode::NORMAL);
    checkType(index, ZEMDC_INTEGER, "right operand", element);
    VobRc rc;
    ZemRef<ZemDcArrayAssignment> assignment =
        ZemDcArrayAssignment::create(rc, array.def, value.def, 0);
    if (rc.isError() || !assignment) fail(node, rc.getMsg() ? rc.getMsg() : "");
    ZemMpPos op = emit(std::make_unique<ZemMpOpSetArrayElement>(assignment), node);
    (*op)->setPathInfo(ZemMpStDebugInfo(target.getStart(), target.getEnd(), action_));
  } else if (variable) {
    const int32_t index =
        program_.getVarTable().find(static_cast<const ZemMpStField&>(target).getName());
    emit(std::make_unique<ZemMpOpSetVar>(index), node);
  } else {
    const Result field = compileExpr(target, Mode::NORMAL);
    VobRc rc;
    ZemRef<ZemDcAssignment> assignment = ZemDcAssignment::create(rc, field.def, value.def, 0);
    if (rc.isError() || !assignment) fail(node, rc.getMsg() ? rc.getMsg() : "");
    emit(std::make_unique<ZemMpOpSetField>(assignment), node);
  }
  if (guard != nullptr) {
    const ZemMpPos landing = emit(std::make_unique<ZemMpOpNop>(), node);
    guard->setTarget(landing, program_);
  }
  targetSide_ = false;
}

ZemMpPos ZemMpCompiler::emit(std::unique_ptr<ZemMpOp> op, const ZemMpStNode& at) {
  return emit(std::move(op), at.getStart(), at.getEnd());
}

ZemMpPos ZemMpCompiler::emit(std::unique_ptr<ZemMpOp> op, int32_t start, int32_t end) {
  op->setStatementInfo(ZemMpStDebugInfo(start, end, action_));
  return program_.append(std::move(op));
}

ZemMpPos ZemMpCompiler::last() const {
  return program_.size() == 0 ? program_.end() : std::prev(program_.end());
}

ZemMpPos ZemMpCompiler::after(ZemMpPos mark, const ZemMpCode& program) {
  return mark == program.end() ? program.begin() : std::next(mark);
}

void ZemMpCompiler::setIndexNode(const ZemMpStNode* node) {
  indexNode_ = node;
  if (node != nullptr) {
    indexStart_ = node->getStart();
    indexEnd_ = node->getEnd();
  }
}
