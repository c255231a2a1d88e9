// The syntax tree of one map action or expression. Every node is owned by
// its tree and linked into the tree's list when it is made, so a failed
// parse frees the nodes it never attached.
#pragma once
#include <cstdint>
#include <vector>

#include "vobutil/uni_string.h"
#include "zemdata/object.h"

class ZemMpStTree;

// The deepest nesting of operators, selections, indexes and calls a tree
// may hold. Left-leaning chains ("a + b + c ...", "x.a.b ...") cost the
// parser nothing, but the compiler walks the tree recursively, and that
// walk must fit a thread of 256 KiB. A deeper node is refused with
// "Parser stack overflow" at that node.
inline constexpr int32_t kZemMpMaxTreeDepth = 400;

// The kind number of a node class.
#define ZEMMPST_TYPEID(NodeClass) (NodeClass::TYPE_ID)

enum ZemMpStUnaryCode : int32_t {
  ZEMMP_UOP_NOT = 0,
  ZEMMP_UOP_COMPLEMENT = 1,
  ZEMMP_UOP_MINUS = 2,
  ZEMMP_UOP_PLUS = 3,
  ZEMMP_UOP_ALL = 4,  // "[*]"
};

enum ZemMpStBinaryCode : int32_t {
  ZEMMP_BOP_MUL = 0,
  ZEMMP_BOP_DIV = 1,
  ZEMMP_BOP_MOD = 2,
  ZEMMP_BOP_ADD = 3,
  ZEMMP_BOP_SUB = 4,
  ZEMMP_BOP_LT = 5,
  ZEMMP_BOP_LE = 6,
  ZEMMP_BOP_GT = 7,
  ZEMMP_BOP_GE = 8,
  ZEMMP_BOP_EQ = 9,
  ZEMMP_BOP_NE = 10,
  ZEMMP_BOP_BITAND = 11,
  ZEMMP_BOP_BITXOR = 12,
  ZEMMP_BOP_BITOR = 13,
  ZEMMP_BOP_AND = 14,
  ZEMMP_BOP_OR = 15,
  ZEMMP_BOP_SELECT = 16,  // "." name
  ZEMMP_BOP_INDEX = 17,   // "[i]"
};

class ZemMpStNode {
 public:
  ZemMpStNode(const ZemMpStNode&) = delete;
  ZemMpStNode& operator=(const ZemMpStNode&) = delete;
  virtual ~ZemMpStNode() = default;
  virtual int getType() const = 0;

  int32_t getStart() const { return start_; }
  int32_t getEnd() const { return end_; }
  // 1 for a leaf, else one more than the deepest operand.
  int32_t getDepth() const { return depth_; }

 protected:
  ZemMpStNode(ZemMpStTree& tree, int32_t start, int32_t end);
  // This node holds operands as deep as `operandDepth`; the tree notes the
  // first node that passes kZemMpMaxTreeDepth.
  void nestOver(ZemMpStTree& tree, int32_t operandDepth);

 private:
  friend class ZemMpStTree;
  int32_t start_;
  int32_t end_;
  int32_t depth_ = 1;
  ZemMpStNode* next_ = nullptr;
};

class ZemMpStTerm : public ZemMpStNode {
 protected:
  using ZemMpStNode::ZemMpStNode;
};

class ZemMpStLiteral : public ZemMpStTerm {
 public:
  static constexpr int TYPE_ID = 1;
  // A null value stands for NOTHING.
  ZemMpStLiteral(ZemMpStTree& tree, int32_t start, int32_t end, const ZemDcObjectRef& value)
      : ZemMpStTerm(tree, start, end), value_(value) {}
  int getType() const override { return TYPE_ID; }
  const ZemDcObjectRef& getValue() const { return value_; }

 private:
  ZemDcObjectRef value_;
};

class ZemMpStUnaryOp : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 2;
  ZemMpStUnaryOp(ZemMpStTree& tree, int32_t start, int32_t end, int32_t op, ZemMpStNode* operand)
      : ZemMpStNode(tree, start, end), op_(op), operand_(operand) {
    nestOver(tree, operand->getDepth());
  }
  int getType() const override { return TYPE_ID; }
  int32_t getOperator() const { return op_; }
  ZemMpStNode& getOperand() const { return *operand_; }

 private:
  int32_t op_;
  ZemMpStNode* operand_;
};

class ZemMpStBinaryOp : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 3;
  ZemMpStBinaryOp(ZemMpStTree& tree, int32_t start, int32_t end, int32_t op, ZemMpStNode* left,
                  ZemMpStNode* right)
      : ZemMpStNode(tree, start, end), op_(op), left_(left), right_(right) {
    nestOver(tree, left->getDepth() > right->getDepth() ? left->getDepth() : right->getDepth());
  }
  int getType() const override { return TYPE_ID; }
  int32_t getOperator() const { return op_; }
  ZemMpStNode& getLeftOperand() const { return *left_; }
  ZemMpStNode& getRightOperand() const { return *right_; }

 private:
  int32_t op_;
  ZemMpStNode* left_;
  ZemMpStNode* right_;
};

class ZemMpStArgList : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 9;
  ZemMpStArgList(ZemMpStTree& tree, int32_t start, int32_t end) : ZemMpStNode(tree, start, end) {}
  int getType() const override { return TYPE_ID; }
  const std::vector<ZemMpStNode*>& getArgs() const { return args_; }
  void append(ZemMpStNode* arg) { args_.push_back(arg); }
  void prepend(ZemMpStNode* arg) { args_.insert(args_.begin(), arg); }

 private:
  std::vector<ZemMpStNode*> args_;
};

class ZemMpStCall : public ZemMpStTerm {
 public:
  static constexpr int TYPE_ID = 4;
  ZemMpStCall(ZemMpStTree& tree, int32_t start, int32_t end, uint8_t isMethod,
              const VobUniString& name, ZemMpStArgList* args)
      : ZemMpStTerm(tree, start, end), isMethod_(isMethod), name_(name), args_(args) {
    int32_t deepest = 0;
    for (const ZemMpStNode* arg : args->getArgs())
      if (arg->getDepth() > deepest) deepest = arg->getDepth();
    nestOver(tree, deepest);
  }
  int getType() const override { return TYPE_ID; }
  bool isMethod() const { return isMethod_ != 0; }
  const VobUniString& getName() const { return name_; }
  ZemMpStArgList& getArgs() const { return *args_; }

 private:
  uint8_t isMethod_;
  VobUniString name_;
  ZemMpStArgList* args_;
};

enum ZemMpStRefKind : int32_t {
  ZEMMP_REF_ID = 0,
  ZEMMP_REF_QUOTED = 1,
  ZEMMP_REF_SOURCE = 2,
  ZEMMP_REF_TARGET = 3,
};

class ZemMpStField : public ZemMpStTerm {
 public:
  static constexpr int TYPE_ID = 5;
  ZemMpStField(ZemMpStTree& tree, int32_t start, int32_t end, int32_t refKind,
               const VobUniString& name)
      : ZemMpStTerm(tree, start, end), refKind_(refKind), name_(name) {}
  int getType() const override { return TYPE_ID; }
  int32_t getRefKind() const { return refKind_; }
  const VobUniString& getName() const { return name_; }
  // The attribute name keeps its at sign; empty without a filter.
  const VobUniString& getFilterName() const { return filterName_; }
  const ZemDcObjectRef& getFilterValue() const { return filterValue_; }
  void setFilter(const VobUniString& name, const ZemDcObjectRef& value) {
    filterName_ = name;
    filterValue_ = value;
  }

 private:
  int32_t refKind_;
  VobUniString name_;
  VobUniString filterName_;
  ZemDcObjectRef filterValue_;
};

class ZemMpStDeclBase : public ZemMpStNode {
 protected:
  using ZemMpStNode::ZemMpStNode;
};

class ZemMpStDecl : public ZemMpStDeclBase {
 public:
  static constexpr int TYPE_ID = 6;
  ZemMpStDecl(ZemMpStTree& tree, int32_t start, int32_t end, uint8_t isGlobal,
              const VobUniString& name, ZemMpStNode* init)
      : ZemMpStDeclBase(tree, start, end), isGlobal_(isGlobal), name_(name), init_(init) {}
  int getType() const override { return TYPE_ID; }
  bool isGlobal() const { return isGlobal_ != 0; }
  const VobUniString& getName() const { return name_; }
  // Null without an initial value.
  ZemMpStNode* getInit() const { return init_; }

 private:
  uint8_t isGlobal_;
  VobUniString name_;
  ZemMpStNode* init_;
};

enum ZemMpStAssignMode : int32_t { ZEMMP_ASSIGN = 0, ZEMMP_ASSIGN_IF_VALUE = 1 };

class ZemMpStAssign : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 7;
  ZemMpStAssign(ZemMpStTree& tree, int32_t start, int32_t end, int32_t mode, ZemMpStNode* target,
                ZemMpStNode* value)
      : ZemMpStNode(tree, start, end), mode_(mode), target_(target), value_(value) {}
  int getType() const override { return TYPE_ID; }
  int32_t getMode() const { return mode_; }
  ZemMpStNode& getTarget() const { return *target_; }
  ZemMpStNode& getValue() const { return *value_; }

 private:
  int32_t mode_;
  ZemMpStNode* target_;
  ZemMpStNode* value_;
};

class ZemMpStStmtList : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 8;
  explicit ZemMpStStmtList(ZemMpStTree& tree) : ZemMpStNode(tree, -1, -1) {}
  int getType() const override { return TYPE_ID; }
  const std::vector<ZemMpStNode*>& getStatements() const { return statements_; }
  void append(ZemMpStNode* statement) { statements_.push_back(statement); }

 private:
  std::vector<ZemMpStNode*> statements_;
};

class ZemMpStExprStmt : public ZemMpStNode {
 public:
  static constexpr int TYPE_ID = 10;
  ZemMpStExprStmt(ZemMpStTree& tree, ZemMpStNode* expression)
      : ZemMpStNode(tree, -1, -1), expression_(expression) {}
  int getType() const override { return TYPE_ID; }
  ZemMpStNode& getExpression() const { return *expression_; }

 private:
  ZemMpStNode* expression_;
};

class VobRc;

// Owns one parse result and every node made for it.
class ZemMpStTree {
 public:
  ZemMpStTree() = default;
  ZemMpStTree(const ZemMpStTree&) = delete;
  ZemMpStTree& operator=(const ZemMpStTree&) = delete;
  ~ZemMpStTree();

  // Parses a text with the grammar of the version: the current one from
  // 320 on, the compatibility grammar below. A failure sets 20001 with the
  // scanner's message (possibly empty) and the error's line and column.
  bool parse(VobRc& rc, int32_t& line, int32_t& column, const char16_t* text, int32_t version);

  ZemMpStStmtList* getRoot() const { return root_; }
  void setRoot(ZemMpStStmtList* root) { root_ = root; }
  // The first node made deeper than kZemMpMaxTreeDepth, or null.
  const ZemMpStNode* getTooDeep() const { return tooDeep_; }

 private:
  friend class ZemMpStNode;
  ZemMpStStmtList* root_ = nullptr;
  ZemMpStNode* head_ = nullptr;
  const ZemMpStNode* tooDeep_ = nullptr;
};

// The version code from which maps use the current grammar and rules.
inline constexpr int32_t kZemMpVersion320 = 320;
