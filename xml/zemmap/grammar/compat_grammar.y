/* The grammar of maps stored before version 3.2: one assignment or one
   call per text, "=" as equality inside expressions. */
%define api.pure full
%define api.prefix {expr31}
%define api.token.prefix {TK_}
%define parse.error simple
%parse-param {ZemMpParseContext* ctx}
%lex-param {ZemMpParseContext* ctx}

%code requires {
#include "grammar/parse_context.h"
}

%union {
  ZemMpToken* tok;
  ZemMpStNode* node;
  ZemMpStArgList* args;
}

%code {
#define YYMAXDEPTH kZemMp31ParserStackDepth
#define YYINITDEPTH kZemMp31ParserStackDepth
static int expr31lex(EXPR31STYPE* value, ZemMpParseContext* ctx);
static void expr31error(ZemMpParseContext* ctx, const char* message) {
  zemMpParserError(*ctx, message);
}
#define REL(...) zemMpRelease(*ctx, __VA_ARGS__)
#define T (ctx->tree)
}

%token <tok> ID QUOTED INTEGER HEX OCTAL DECIMAL FLOAT STRING
%token <tok> SOURCE TARGET NOTHING TRUE FALSE
%token <tok> LE GE EQ NE AND OR
%token <tok> '!' '%' '&' '(' ')' '*' '+' ',' '-' '.' '/' '<' '=' '>' '[' ']' '^' '|' '~'

%left OR
%left AND
%left EQ NE '='
%left '<' LE '>' GE
%left '|'
%left '^'
%left '&'
%left '+' '-'
%left '*' '/' '%'
%precedence '!' '~'

%type <node> statement call path expression literal name
%type <args> arguments

%%

map
  : %empty      { ctx->root = new ZemMpStStmtList(T); }
  | statement   { ctx->root = new ZemMpStStmtList(T); ctx->root->append($1); }
  ;

statement
  : call        { $$ = new ZemMpStExprStmt(T, $1); }
  | path '=' expression
      { $$ = new ZemMpStAssign(T, $2->start, $2->end, ZEMMP_ASSIGN, $1, $3); REL($2); }
  ;

call
  : ID '(' arguments ')'   { $$ = zemMpCallNode(*ctx, $1, $3, $4, nullptr, false); REL($2); }
  ;

path
  : SOURCE      { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_SOURCE); }
  | TARGET      { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_TARGET); }
  | name
  | call
  | path '.' name
      { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_SELECT, $1, $3); REL($2); }
  | path '.' ID '(' arguments ')'
      { $$ = zemMpCallNode(*ctx, $3, $5, $6, $1, true); REL($2, $4); }
  | path '[' '*' ']'
      { $$ = new ZemMpStUnaryOp(T, $2->start, $4->start, ZEMMP_UOP_ALL, $1); REL($2, $3, $4); }
  | path '[' expression ']'
      { $$ = zemMpIndexOrFilter(*ctx, $1, $3, $2, $4); if ($$ == nullptr) YYABORT; }
  ;

name
  : ID          { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_ID); }
  | QUOTED      { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_QUOTED); }
  ;

arguments
  : %empty                   { $$ = new ZemMpStArgList(T, -1, -1); }
  | expression               { $$ = new ZemMpStArgList(T, -1, -1); $$->append($1); }
  | arguments ',' expression { $$ = $1; $$->append($3); REL($2); }
  ;

expression
  : path
  | literal
  | '(' expression ')'         { $$ = $2; REL($1, $3); }
  | '!' expression  { $$ = new ZemMpStUnaryOp(T, $1->start, $1->end, ZEMMP_UOP_NOT, $2); REL($1); }
  | '~' expression  { $$ = new ZemMpStUnaryOp(T, $1->start, $1->end, ZEMMP_UOP_COMPLEMENT, $2); REL($1); }
  | '-' expression %prec '-'
                    { $$ = new ZemMpStUnaryOp(T, $1->start, $1->end, ZEMMP_UOP_MINUS, $2); REL($1); }
  | '+' expression %prec '+'
                    { $$ = new ZemMpStUnaryOp(T, $1->start, $1->end, ZEMMP_UOP_PLUS, $2); REL($1); }
  | expression '*' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_MUL, $1, $3); REL($2); }
  | expression '/' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_DIV, $1, $3); REL($2); }
  | expression '%' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_MOD, $1, $3); REL($2); }
  | expression '+' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_ADD, $1, $3); REL($2); }
  | expression '-' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_SUB, $1, $3); REL($2); }
  | expression '<' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_LT, $1, $3); REL($2); }
  | expression LE expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_LE, $1, $3); REL($2); }
  | expression '>' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_GT, $1, $3); REL($2); }
  | expression GE expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_GE, $1, $3); REL($2); }
  | expression EQ expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_EQ, $1, $3); REL($2); }
  | expression '=' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_EQ, $1, $3); REL($2); }
  | expression NE expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_NE, $1, $3); REL($2); }
  | expression '&' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITAND, $1, $3); REL($2); }
  | expression '^' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITXOR, $1, $3); REL($2); }
  | expression '|' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITOR, $1, $3); REL($2); }
  | expression AND expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_AND, $1, $3); REL($2); }
  | expression OR expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_OR, $1, $3); REL($2); }
  ;

literal
  : TRUE      { $$ = zemMpLiteralNode(*ctx, $1); }
  | FALSE     { $$ = zemMpLiteralNode(*ctx, $1); }
  | STRING    { $$ = zemMpLiteralNode(*ctx, $1); }
  | INTEGER   { $$ = zemMpLiteralNode(*ctx, $1); }
  | HEX       { $$ = zemMpLiteralNode(*ctx, $1); }
  | OCTAL     { $$ = zemMpLiteralNode(*ctx, $1); }
  | DECIMAL   { $$ = zemMpLiteralNode(*ctx, $1); }
  | FLOAT     { $$ = zemMpLiteralNode(*ctx, $1); }
  | NOTHING   { $$ = zemMpLiteralNode(*ctx, $1); }
  ;

%%

static int expr31lex(EXPR31STYPE* value, ZemMpParseContext* ctx) {
  auto& scanner = static_cast<expr31_scan&>(ctx->scanner);
  const int kind = scanner.expr31lex();
  if (kind == ZEMMP_TOK_ERROR) return TK_EXPR31error;
  if (kind == ZEMMP_TOK_END) return TK_YYEOF;
  value->tok = scanner.currentToken();
  switch (kind) {
    ZEMMP_SHARED_TOKENS(ZEMMP_TOKEN_CASE)
    default:
      return kind;
  }
}
