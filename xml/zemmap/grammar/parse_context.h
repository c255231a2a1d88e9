// What the two generated parsers share: the state of one parse and the
// node-building steps that are more than one constructor call.
#pragma once
#include <cstdint>

#include "scanner/map_scanner.h"
#include "tree/syntax_tree.h"

// Parser states each generated parser may stack (bison counts its initial
// state too), calibrated so that the deepest accepted nesting is that of
// the language's original 150-entry stacks: 147 pairs of parentheses around
// a name in the current grammar, 145 around the value of an assignment in
// the compatibility grammar. One more gives "Parser stack overflow".
inline constexpr int kZemMpParserStackDepth = 151;
inline constexpr int kZemMp31ParserStackDepth = 151;

struct ZemMpParseContext {
  ZemMpScanner& scanner;
  ZemMpStTree& tree;
  ZemMpStStmtList* root = nullptr;
};

// Token kinds of the scanner as each grammar's own token numbers; X(scanner
// kind, grammar token name). Single characters are passed as they are.
// clang-format off
#define ZEMMP_SHARED_TOKENS(X)     \
  X(ZEMMP_TOK_ID, TK_ID)           \
  X(ZEMMP_TOK_QUOTED, TK_QUOTED)   \
  X(ZEMMP_TOK_INTEGER, TK_INTEGER) \
  X(ZEMMP_TOK_HEX, TK_HEX)         \
  X(ZEMMP_TOK_OCTAL, TK_OCTAL)     \
  X(ZEMMP_TOK_DECIMAL, TK_DECIMAL) \
  X(ZEMMP_TOK_FLOAT, TK_FLOAT)     \
  X(ZEMMP_TOK_STRING, TK_STRING)   \
  X(ZEMMP_TOK_SOURCE, TK_SOURCE)   \
  X(ZEMMP_TOK_TARGET, TK_TARGET)   \
  X(ZEMMP_TOK_NOTHING, TK_NOTHING) \
  X(ZEMMP_TOK_TRUE, TK_TRUE)       \
  X(ZEMMP_TOK_FALSE, TK_FALSE)     \
  X(ZEMMP_TOK_LE, TK_LE)           \
  X(ZEMMP_TOK_GE, TK_GE)           \
  X(ZEMMP_TOK_EQ, TK_EQ)           \
  X(ZEMMP_TOK_NE, TK_NE)           \
  X(ZEMMP_TOK_AND, TK_AND)         \
  X(ZEMMP_TOK_OR, TK_OR)
// clang-format on

#define ZEMMP_CURRENT_ONLY_TOKENS(X) \
  X(ZEMMP_TOK_GLOBAL, TK_GLOBAL)     \
  X(ZEMMP_TOK_LOCAL, TK_LOCAL) X(ZEMMP_TOK_IF, TK_IF) X(ZEMMP_TOK_COND_ASSIGN, TK_COND_ASSIGN)

#define ZEMMP_TOKEN_CASE(kind, token) \
  case kind:                          \
    return token;

// The parser's error report: bison's stack exhaustion becomes "Parser stack
// overflow", everything else a syntax error.
void zemMpParserError(ZemMpParseContext& ctx, const char* message);

// Hands tokens back to the scanner once a production has copied them.
inline void zemMpRelease(ZemMpParseContext& ctx, ZemMpToken* a, ZemMpToken* b = nullptr,
                         ZemMpToken* c = nullptr, ZemMpToken* d = nullptr) {
  ctx.scanner.release(a);
  ctx.scanner.release(b);
  ctx.scanner.release(c);
  ctx.scanner.release(d);
}

// name -> ID (kind 0) or QUOTED (kind 1).
ZemMpStField* zemMpNameNode(ZemMpParseContext& ctx, ZemMpToken* token, int32_t refKind);
// A literal of the token: booleans, strings, numbers, NOTHING.
ZemMpStLiteral* zemMpLiteralNode(ZemMpParseContext& ctx, ZemMpToken* token);
// A call node; a method call or "if" gets `first` as argument 0.
ZemMpStCall* zemMpCallNode(ZemMpParseContext& ctx, ZemMpToken* name, ZemMpStArgList* args,
                           ZemMpToken* close, ZemMpStNode* first, bool isMethod);
// base "[" inner "]": an XML filter stored in the filtered field (the base
// is returned), or an index node. Null after a recorded error.
ZemMpStNode* zemMpIndexOrFilter(ZemMpParseContext& ctx, ZemMpStNode* base, ZemMpStNode* inner,
                                ZemMpToken* open, ZemMpToken* close);

// The generated parsers: 0 when the whole text was accepted, 1 otherwise.
int exprparse(ZemMpParseContext* ctx);
int expr31parse(ZemMpParseContext* ctx);
