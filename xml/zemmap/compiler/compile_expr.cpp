// The compiler's expressions: literals, field references, operators and
// calls, each giving its definition as far as it is known before run time.
#include "compiler/compiler.h"
#include "functions/function.h"
#include "functions/registration.h"
#include "functions/registry.h"
#include "machine/operations.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemdata/bool_value.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/options.h"
#include "zemdata/type_table.h"
#include "zemdata/value.h"
#include "zemdata/xml_name.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
// Field lookup options handed to the field layer as they stand.
constexpr uint32_t kLookupArray = 65536;
// `selectField` picks one of the three options per lookup: array first, then filtered, then this
// one.
constexpr uint32_t kLookupPlain = 32768;
constexpr uint32_t kLookupFiltered = 524288;

// True when nothing can be checked before run time, either because there is no definition or
// because it allows any type.
bool unknown(const ZemRef<ZemDcDefinition>& def) { return !def || def->isAny(); }
}  // namespace

// Emits the operations of a node after those already in the program and returns the definition of
// its value with the position of its first operation. That position lets `joinLogical` put a jump
// in front of an operand compiled earlier. The mode matters to fields and selections; the other
// kinds of node ignore it.
ZemMpCompiler::Result ZemMpCompiler::compileExpr(const ZemMpStNode& node, Mode mode) {
  switch (node.getType()) {
    case ZemMpStLiteral::TYPE_ID:
      return compileLiteral(static_cast<const ZemMpStLiteral&>(node));
    case ZemMpStField::TYPE_ID:
      return compileField(static_cast<const ZemMpStField&>(node), mode);
    case ZemMpStUnaryOp::TYPE_ID:
      return compileUnary(static_cast<const ZemMpStUnaryOp&>(node));
    case ZemMpStBinaryOp::TYPE_ID:
      return compileBinary(static_cast<const ZemMpStBinaryOp&>(node), mode);
    case ZemMpStCall::TYPE_ID:
      return compileCall(static_cast<const ZemMpStCall&>(node));
    default:
      ZEM_CHECK(false, "zemmap/zemmpcc");
  }
}

ZemMpCompiler::Result ZemMpCompiler::compileLiteral(const ZemMpStLiteral& node) {
  const ZemDcObjectRef& value = node.getValue();
  const ZemMpPos op = emit(std::make_unique<ZemMpOpLiteral>(value), node);
  // A literal without a value gets the definition of nothing.
  return {ZemDcDefinition::get(value ? value->getClassId() : ZEMDC_NOTHING), op};
}

ZemMpCompiler::Result ZemMpCompiler::readRoot(int32_t variable, const ZemRef<ZemDcDefinition>& def,
                                              const ZemMpStNode& at) {
  return {def, emit(std::make_unique<ZemMpOpGetVar>(variable), at)};
}

// A standalone expression has no map and thus no target, so the reference is refused before
// `targetVar_` is used.
ZemMpCompiler::Result ZemMpCompiler::readTarget(const ZemMpStNode& at) {
  if (map_ == nullptr) fail(at, "Expression has no #target.");
  return readRoot(targetVar_, targetDef_, at);
}

// An unquoted name is tried as a variable first and then as a field, so a variable hides a field
// of the same name; the quoted form still reaches the field.
ZemMpCompiler::Result ZemMpCompiler::compileField(const ZemMpStField& node, Mode mode) {
  switch (node.getRefKind()) {
    case ZEMMP_REF_ID: {
      const int32_t variable = program_.getVarTable().find(node.getName());
      if (variable != kZemMpNoVariable) {
        if (!node.getFilterName().empty())
          fail(node, "XML selector can't be specified for variable.");
        // What a variable holds is not tracked here, so uses of it are left to checks at run time.
        return {ZemDcDefinition::getAny(), emit(std::make_unique<ZemMpOpGetVar>(variable), node)};
      }
      [[fallthrough]];
    }
    case ZEMMP_REF_QUOTED: {
      // A bare field name belongs to the target or the source message, depending on which side is
      // being compiled.
      const Result root = targetSide_ ? readTarget(node) : readRoot(sourceVar_, sourceDef_, node);
      return selectField(root, node, mode);
    }
    case ZEMMP_REF_SOURCE:
      return readRoot(sourceVar_, sourceDef_, node);
    default:
      return readTarget(node);
  }
}

// Reads a field of the value that `base` has just produced. With a known definition the field is
// resolved and checked now; otherwise the lookup by name is left to run time.
ZemMpCompiler::Result ZemMpCompiler::selectField(const Result& base, const ZemMpStField& node,
                                                 Mode mode) {
  const bool filtered = !node.getFilterName().empty();
  // Array mode wins over a filter: a filtered field under an index is looked up with the array
  // option.
  const uint32_t option =
      mode == Mode::ARRAY ? kLookupArray : (filtered ? kLookupFiltered : kLookupPlain);
  const ZemMpStDebugInfo pathInfo(indexStart_, indexEnd_, action_);
  auto emitRead = [&](std::unique_ptr<ZemMpOp> op) {
    op->setPathInfo(pathInfo);
    emit(std::move(op), node);
  };
  const ZemDcRef<ZemDcValue> filterValue(node.getFilterValue());
  // Without a definition a misspelled field name cannot be noticed here, and the result is unknown
  // as well, so later steps of the same path also take this branch.
  if (unknown(base.def)) {
    if (!filtered) {
      emitRead(std::make_unique<ZemMpOpGetField>(node.getName(), option));
    } else {
      VobRc rc;
      const ZemDcPathItem step(ZemDcPathItem::TYPE_FIELD, node.getName(), -1, node.getFilterName(),
                               filterValue);
      zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(rc, step, true));
      if (rc.isError()) fail(node, rc.getMsg() ? rc.getMsg() : "");
      emitRead(std::make_unique<ZemMpOpGetXmlField>(id, option));
    }
    return {ZemDcDefinition::getAny(), base.first};
  }
  VobRc rc;
  uint32_t index = 0;
  zemauto_ptr<ZemDcXmlId> id;
  // Fills in `index` or `id` along with the definition: a raw field is read by `index` below, an
  // XML field by `id`.
  ZemRef<ZemDcDefinition> field = base.def->getFieldDef(rc, node.getName(), index, id, option);
  if (rc.isError() || !field) {
    const std::string message = rc.getMsg() ? rc.getMsg() : "";
    // When an indexed field is no array, the index expression is the better place to point at, so
    // the error marks that node instead of the field name.
    if (rc.getRc() == static_cast<int32_t>(ZEMRC_NOT_ARRAY) && indexNode_ != nullptr)
      fail(*indexNode_, message);
    fail(node, message);
  }
  if (field->isRawField()) {
    if (filtered) fail(node, "Filter for raw field is not allowed.");
    emitRead(std::make_unique<ZemMpOpGetRawField>(index));
  } else if (filtered) {
    if (!field->isSupportedType(ZEMDC_XMLELEMBASE))
      fail(node, "Filter can only be specified for XML element.");
    // The attribute belongs to a single element, so for a repeating field the lookup has to start
    // from the element definition, not the array.
    const ZemRef<ZemDcDefinition> element =
        field->isSupportedType(ZEMDC_XMLELEMARRAY) ? field->getArrayElementDef() : field;
    VobRc attrRc;
    uint32_t attrIndex = 0;
    zemauto_ptr<ZemDcXmlId> attrId;
    // The returned definition is not needed; the call serves to resolve the filter name into
    // `attrId`, which shows whether it names an attribute.
    element->getFieldDef(attrRc, node.getFilterName(), attrIndex, attrId, option);
    if (attrRc.isError()) fail(node, attrRc.getMsg() ? attrRc.getMsg() : "");
    if (attrId.get() == nullptr || attrId->getType() != ZemDcXmlId::ID_ATTR)
      fail(node, "Filter must be an XML-Attribute.");
    if (id.get() == nullptr) fail(node, "Filter can only be specified for XML element.");
    // The filter is added to the id of the element itself, using the resolved attribute name.
    id->setFilter(attrId->getName(), filterValue);
    emitRead(std::make_unique<ZemMpOpGetXmlField>(id, option));
  } else {
    emitRead(std::make_unique<ZemMpOpGetXmlField>(id, option, base.def->getSchTypeDef(),
                                                  field->getSchDeclUse()));
  }
  // The read follows the operations of the base, so the first operation of the whole path is still
  // that of the base.
  return {field, base.first};
}

ZemMpCompiler::Result ZemMpCompiler::compileBinary(const ZemMpStBinaryOp& node, Mode mode) {
  switch (node.getOperator()) {
    case ZEMMP_BOP_SELECT:
      return compileSelect(node, mode);
    case ZEMMP_BOP_INDEX:
      return compileIndex(node);
    default:
      return compileOperator(node);
  }
}

// The mode applies to the last step alone. In a.b[1] the index compiles a.b in array mode; here a
// is compiled as a normal value and b gets the array lookup.
ZemMpCompiler::Result ZemMpCompiler::compileSelect(const ZemMpStBinaryOp& node, Mode mode) {
  const Result left = compileExpr(node.getLeftOperand(), Mode::NORMAL);
  checkType(left, ZEMDC_GROUP, "left operand", node);
  ZEM_CHECK(node.getRightOperand().getType() == ZEMMPST_TYPEID(ZemMpStField), "zemmap/zemmpcc");
  return selectField(left, static_cast<const ZemMpStField&>(node.getRightOperand()), mode);
}

ZemMpCompiler::Result ZemMpCompiler::compileIndex(const ZemMpStBinaryOp& node) {
  // Set before the left operand is compiled, because `selectField` reads it for its error position
  // and path information. An index inside the right operand may replace it, which does no harm to
  // the array, compiled by then.
  setIndexNode(&node);
  const Result array = compileExpr(node.getLeftOperand(), Mode::ARRAY);
  const Result index = compileExpr(node.getRightOperand(), Mode::NORMAL);
  return bindOperator(node, array, index);
}

// Both operands are compiled before the operator is looked at, so their operations already stand
// in the program when `joinLogical` is called.
ZemMpCompiler::Result ZemMpCompiler::compileOperator(const ZemMpStBinaryOp& node) {
  setIndexNode(nullptr);
  const Result left = compileExpr(node.getLeftOperand(), Mode::NORMAL);
  const Result right = compileExpr(node.getRightOperand(), Mode::NORMAL);
  const int32_t op = node.getOperator();
  if (op == ZEMMP_BOP_AND || op == ZEMMP_BOP_OR) return joinLogical(node, left, right);
  return bindOperator(node, left, right);
}

// Operators are functions of the registry, so operand types are checked and the result type is
// found by the same binding as for a named call.
ZemMpCompiler::Result ZemMpCompiler::bindOperator(const ZemMpStBinaryOp& node, const Result& left,
                                                  const Result& right) {
  ZemMpFunction* op = zemMpGetFuncRegistry().getBinaryOperator(node.getOperator());
  ZEM_CHECK(op != nullptr, "zemmap/zemmpcc");
  return bindCall(*op, node, {&node.getLeftOperand(), &node.getRightOperand()}, {left, right});
}

// Turns the two compiled operands into a short-circuit form. For "and" the order becomes: left,
// jump to the literal if false, right, jump to the end, literal false, end. "Or" jumps if true and
// has the literal true. The right operand thus runs only when the left one does not decide the
// result.
ZemMpCompiler::Result ZemMpCompiler::joinLogical(const ZemMpStBinaryOp& node, const Result& left,
                                                 const Result& right) {
  const bool isAnd = node.getOperator() == ZEMMP_BOP_AND;
  checkType(left, ZEMDC_BOOLEAN, "left operand", node);
  checkType(right, ZEMDC_BOOLEAN, "right operand", node);
  std::unique_ptr<ZemMpOpBoolGoto> shortCut;
  if (isAnd) {
    shortCut = std::make_unique<ZemMpOpFalseGoto>();
  } else {
    shortCut = std::make_unique<ZemMpOpTrueGoto>();
  }
  // The program takes over the operation, but its targets do not exist yet, so a plain pointer is
  // kept to set them at the end.
  ZemMpOpBoolGoto* branch = shortCut.get();
  // `insert` is not given the node as `emit` is, so the source span is set by hand.
  shortCut->setStatementInfo(ZemMpStDebugInfo(node.getStart(), node.getEnd(), action_));
  // The jump has to go between the operands, and the right one is already in place, hence an
  // insertion at its first operation.
  program_.insert(right.first, std::move(shortCut));
  auto toEnd = std::make_unique<ZemMpOpGoto>();
  ZemMpOpGoto* jump = toEnd.get();
  emit(std::move(toEnd), node);
  // The value that decides the result early: false for "and", true for "or".
  const ZemMpPos decided =
      emit(std::make_unique<ZemMpOpLiteral>(ZemDcObjectRef(ZemDcBool::get(!isAnd))), node);
  // Gives both jumps a place to land after the literal, whatever the surrounding expression emits
  // next.
  const ZemMpPos end = emit(std::make_unique<ZemMpOpNop>(), node);
  branch->setTarget(decided, program_);
  // A left operand of nothing goes to the end, past the right operand and the literal.
  branch->setNothingTarget(end);
  jump->setTarget(end, program_);
  return {ZemDcDefinition::get(ZEMDC_BOOLEAN), left.first};
}

// The "all" operator needs its operand looked up as an array, just as an index does, and is
// likewise the node to blame when the field is none.
ZemMpCompiler::Result ZemMpCompiler::compileUnary(const ZemMpStUnaryOp& node) {
  const bool all = node.getOperator() == ZEMMP_UOP_ALL;
  if (all) {
    setIndexNode(&node);
  } else {
    indexNode_ = nullptr;  // the offsets of the last index stay
  }
  return bindUnary(node, compileExpr(node.getOperand(), all ? Mode::ARRAY : Mode::NORMAL));
}

ZemMpCompiler::Result ZemMpCompiler::bindUnary(const ZemMpStUnaryOp& node, const Result& operand) {
  ZemMpFunction* op = zemMpGetFuncRegistry().getUnaryOperator(node.getOperator());
  ZEM_CHECK(op != nullptr, "zemmap/zemmpcc");
  return bindCall(*op, node, {&node.getOperand()}, {operand});
}

// "if" is recognized before the registry is asked, since a normal call would evaluate every
// argument. In compatibility mode IF, If and iF count as well.
ZemMpCompiler::Result ZemMpCompiler::compileCall(const ZemMpStCall& node) {
  const VobUniString& name = node.getName();
  const bool isIf = name == VobUniString(u"if") ||
                    (compatibility_ && name.size() == 2 && (name[0] == u'i' || name[0] == u'I') &&
                     (name[1] == u'f' || name[1] == u'F'));
  if (isIf) return compileIf(node);
  // Must come before the loop over the arguments, as it may put the current message in front of
  // them.
  ZemMpFunction& function = findCallee(node);
  std::vector<const ZemMpStNode*> nodes;
  std::vector<Result> results;
  for (const ZemMpStNode* arg : node.getArgs().getArgs()) {
    nodes.push_back(arg);
    results.push_back(compileExpr(*arg, Mode::NORMAL));
  }
  return bindCall(function, node, nodes, results);
}

// Looks up the function by name and kind of call, and fails at the call when there is none. It may
// change the argument list of the node, so a call node must be compiled just once: a second pass
// would add the message again.
ZemMpFunction& ZemMpCompiler::findCallee(const ZemMpStCall& node) {
  VobRc rc;
  ZemMpFunction* function = zemMpGetFuncRegistry().findFunction(rc, node.getName(), node.isMethod(),
                                                                compatibility_, this);
  if (function == nullptr) fail(node, rc.getMsg() ? rc.getMsg() : "");
  if (!node.isMethod() && function->isMethod()) {
    // A member called as a function works on the current message.
    node.getArgs().prepend(new ZemMpStField(*tree_, node.getStart(), node.getEnd(),
                                            targetSide_ ? ZEMMP_REF_TARGET : ZEMMP_REF_SOURCE,
                                            VobUniString()));
  }
  return *function;
}

// Emits jumps so that one branch runs: condition, jump if false, second argument, jump to the end,
// third argument, end.
ZemMpCompiler::Result ZemMpCompiler::compileIf(const ZemMpStCall& node) {
  const auto& args = node.getArgs().getArgs();
  if (args.size() < 2 || args.size() > 3) fail(node, "Wrong number of parameters.");
  const Result condition = compileExpr(*args[0], Mode::NORMAL);
  checkType(condition, ZEMDC_BOOLEAN, "first parameter", node);
  auto test = std::make_unique<ZemMpOpFalseGoto>();
  ZemMpOpFalseGoto* branch = test.get();
  emit(std::move(test), node);
  compileExpr(*args[1], Mode::NORMAL);
  auto toEnd = std::make_unique<ZemMpOpGoto>();
  ZemMpOpGoto* jump = toEnd.get();
  emit(std::move(toEnd), node);
  // The first operation of the else branch does not exist yet, so the position before it is
  // remembered and the next one taken once the branch is there.
  const ZemMpPos mark = last();
  if (args.size() == 3) {
    compileExpr(*args[2], Mode::NORMAL);
  } else {
    // Without a third argument the else branch gives nothing, so both ways still leave a value.
    emit(std::make_unique<ZemMpOpLiteral>(ZemDcObjectRef()), node);
  }
  const ZemMpPos otherwise = after(mark, program_);
  const ZemMpPos end = emit(std::make_unique<ZemMpOpNop>(), node);
  branch->setTarget(otherwise, program_);
  // A condition of nothing skips both branches.
  branch->setNothingTarget(end);
  jump->setTarget(end, program_);
  // The branches may give different types and which one runs is not known yet, so the result is
  // left open.
  return {ZemDcDefinition::getAny(), condition.first};
}

// Binds a function to the argument definitions and emits the call. The arguments are already in
// the program, so the call follows them and is told how many there are.
ZemMpCompiler::Result ZemMpCompiler::bindCall(ZemMpFunction& function, const ZemMpStNode& node,
                                              const std::vector<const ZemMpStNode*>& args,
                                              const std::vector<Result>& results) {
  ZemMpCallInfo info;
  info.compiler = this;
  info.count = static_cast<int32_t>(args.size());
  std::vector<ZemDcObjectRef> literals(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    info.defs.push_back(results[i].def);
    // Values are passed on for literals alone; other arguments stay empty in the list. A format
    // name "ID4" can therefore be looked up now, whereas "ID" + "4" is an operator node and has to
    // wait until the call runs.
    if (args[i]->getType() == ZemMpStLiteral::TYPE_ID)
      literals[i] = static_cast<const ZemMpStLiteral*>(args[i])->getValue();
  }
  info.values = literals.data();
  VobRc rc;
  ZemMpCallableRef callable = function.bind(rc, info);
  if (rc.isError()) fail(node, rc.getMsg() ? rc.getMsg() : "");
  const ZemMpPos op = emit(std::make_unique<ZemMpOpFuncCall>(function, callable, info.count), node);
  // A function that does not state its result type gives an unknown one. A call without arguments
  // starts with its own operation, others with that of their first argument.
  return {info.resultDef ? info.resultDef : ZemDcDefinition::getAny(),
          results.empty() ? op : results.front().first};
}

// Rejects an operand whose known definition cannot give the type. An unknown definition passes,
// which leaves the check to run time.
void ZemMpCompiler::checkType(const Result& operand, ZemDcTypeId type, const char* operandName,
                              const ZemMpStNode& at) {
  if (unknown(operand.def) || operand.def->canGet(type, ZemDcOptions::NO_TO_STRING)) return;
  fail(at, VobInsert::subst("The %s should be of %s type.", VobTextInsert(operandName),
                            VobTextInsert(ZemDcType::getType(type).getName())));
}
