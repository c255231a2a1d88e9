// ZemMpCompiler turns map actions or one expression into operations of the
// stack machine: it resolves variables, checks operand types as far as the
// definitions tell before run time, binds calls and operators through the
// registry, lays out the jumps of and, or, "if" and "?=", and turns every
// error into a message with the map, action, line, column and marked text.
#pragma once
#include <cstdint>

#include "machine/code.h"
#include "tree/syntax_tree.h"
#include "vobcore/id.h"
#include "vobutil/uni_string.h"
#include "zemdata/definition.h"

class VobMapDef;
class ZemMap;
class ZemMapCycle;
class ZemMapCacheIntf;
class ZemMpFunction;

// What the compiler is given of a map: its definition (actions, version,
// identifier), the definitions of its source and target formats (null or
// "any" when they are known only at run time), the compiled map being
// built and its link in the chain of maps in progress.
struct ZemMpMapToCompile {
  const VobMapDef& def;
  ZemRef<ZemDcDefinition> source;
  ZemRef<ZemDcDefinition> target;
  ZemMap* map = nullptr;
  const ZemMapCycle* cycle = nullptr;
};

class ZemMpCompiler {
 public:
  // Appends the operations of every action of the map (or of the implicit
  // copy of "#source" to "#target" when it has none) to the program. An
  // error leaves its code (20001) and message in rc and the program partly
  // filled.
  static void compileMap(VobRc& rc, ZemMapCacheIntf& context, ZemMpCode& program,
                         const ZemMpMapToCompile& map);
  // Compiles one expression over a source definition; the value of its
  // last statement stays on the stack. Returns the value's definition.
  static ZemRef<ZemDcDefinition> compileExpression(VobRc& rc, ZemMapCacheIntf& context,
                                                   const VobUniString& text,
                                                   const ZemRef<ZemDcDefinition>& source,
                                                   ZemMpCode& program);

  // What functions read while they are bound.
  ZemMapCacheIntf& getContext() const { return context_; }
  ZemMap* getMap() const { return map_ != nullptr ? map_->map : nullptr; }
  const ZemMapCycle* getCycle() const { return map_ != nullptr ? map_->cycle : nullptr; }
  // The namespace of function lookup: the map's scope, or the
  // repository's default namespace for an expression.
  VobId getScope() const;
  bool is31Compatible() const { return compatibility_; }

 private:
  struct Result {
    ZemRef<ZemDcDefinition> def;
    ZemMpPos first;
  };
  enum class Mode { NORMAL, ARRAY };
  struct Failure {
    int32_t line;
    int32_t column;
    int32_t start;
    int32_t end;
    std::string message;
  };

  ZemMpCompiler(ZemMapCacheIntf& context, ZemMpCode& program, const ZemMpMapToCompile* map);

  void compileActions();
  void compileImplicitAssignment();
  void compileStatement(const ZemMpStNode& node);
  void compileAssignment(const ZemMpStAssign& node);
  // The recursive walk. The functions on the way down to an operand keep
  // small frames (the work before and after sits in the non-inlined steps
  // beside them), so the deepest tree the parser accepts fits a small
  // thread's stack.
  Result compileExpr(const ZemMpStNode& node, Mode mode);
  [[gnu::noinline]] Result compileLiteral(const ZemMpStLiteral& node);
  Result compileField(const ZemMpStField& node, Mode mode);
  Result selectField(const Result& base, const ZemMpStField& node, Mode mode);
  Result compileBinary(const ZemMpStBinaryOp& node, Mode mode);
  Result compileSelect(const ZemMpStBinaryOp& node, Mode mode);
  Result compileIndex(const ZemMpStBinaryOp& node);
  // Both operands, then the operator's call or the jumps of "&&" and "||".
  Result compileOperator(const ZemMpStBinaryOp& node);
  [[gnu::noinline]] Result bindOperator(const ZemMpStBinaryOp& node, const Result& left,
                                        const Result& right);
  [[gnu::noinline]] Result joinLogical(const ZemMpStBinaryOp& node, const Result& left,
                                       const Result& right);
  Result compileUnary(const ZemMpStUnaryOp& node);
  [[gnu::noinline]] Result bindUnary(const ZemMpStUnaryOp& node, const Result& operand);
  Result compileCall(const ZemMpStCall& node);
  [[gnu::noinline]] ZemMpFunction& findCallee(const ZemMpStCall& node);
  Result compileIf(const ZemMpStCall& node);
  // Binds the function for the compiled arguments and emits the call.
  [[gnu::noinline]] Result bindCall(ZemMpFunction& function, const ZemMpStNode& node,
                                    const std::vector<const ZemMpStNode*>& args,
                                    const std::vector<Result>& results);
  void checkType(const Result& operand, ZemDcTypeId type, const char* operandName,
                 const ZemMpStNode& at);
  Result readRoot(int32_t variable, const ZemRef<ZemDcDefinition>& def, const ZemMpStNode& at);
  // "#target", refused in an expression, which has none.
  Result readTarget(const ZemMpStNode& at);

  ZemMpPos emit(std::unique_ptr<ZemMpOp> op, const ZemMpStNode& at);
  ZemMpPos emit(std::unique_ptr<ZemMpOp> op, int32_t start, int32_t end);
  // The position of the next operation appended.
  ZemMpPos last() const;
  static ZemMpPos after(ZemMpPos mark, const ZemMpCode& program);
  void setIndexNode(const ZemMpStNode* node);

  [[noreturn]] void fail(const ZemMpStNode& at, const std::string& message);
  [[noreturn]] void fail(int32_t start, int32_t end, const std::string& message);
  [[noreturn]] void failSyntax(int32_t line, int32_t column, const std::string& message);
  [[noreturn]] void raise(const Failure& failure);

  ZemMpCode& program_;
  ZemMapCacheIntf& context_;
  const ZemMpMapToCompile* map_;
  int32_t action_ = -1;
  int32_t sourceVar_ = -1;
  int32_t targetVar_ = -1;
  ZemRef<ZemDcDefinition> sourceDef_;
  ZemRef<ZemDcDefinition> targetDef_;
  bool targetSide_ = false;
  VobUniString text_;  // the expression, or the action being compiled
  bool compatibility_ = false;
  ZemMpStTree* tree_ = nullptr;
  const ZemMpStNode* indexNode_ = nullptr;
  int32_t indexStart_ = -1;
  int32_t indexEnd_ = -1;
};
