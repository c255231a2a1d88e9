/* The grammar of the map language. */
%define api.pure full
%define api.prefix {expr}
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
  ZemMpStStmtList* list;
}

%code {
#define YYMAXDEPTH kZemMpParserStackDepth
#define YYINITDEPTH kZemMpParserStackDepth
static int exprlex(EXPRSTYPE* value, ZemMpParseContext* ctx);
static void exprerror(ZemMpParseContext* ctx, const char* message) {
  zemMpParserError(*ctx, message);
}
#define REL(...) zemMpRelease(*ctx, __VA_ARGS__)
#define T (ctx->tree)
}

%token <tok> ID QUOTED INTEGER HEX OCTAL DECIMAL FLOAT STRING
%token <tok> GLOBAL LOCAL IF SOURCE TARGET NOTHING TRUE FALSE
%token <tok> LE GE EQ NE AND OR COND_ASSIGN
%token <tok> '!' '%' '&' '(' ')' '*' '+' ',' '-' '.' '/' ';' '<' '=' '>' '[' ']' '^' '|' '~'

%left OR
%left AND
%left EQ NE
%left '<' LE '>' GE
%left '|'
%left '^'
%left '&'
%left '+' '-'
%left '*' '/' '%'
%precedence '!' '~'
%precedence '.' '['

%type <node> statement terminated assignment declaration expression literal name
%type <args> arguments
%type <list> statements

%%

map
  : %empty                { ctx->root = new ZemMpStStmtList(T); }
  | statement             { ctx->root = new ZemMpStStmtList(T); ctx->root->append($1); }
  | statements            { ctx->root = $1; }
  ;

statements
  : terminated            { $$ = new ZemMpStStmtList(T); $$->append($1); }
  | statements terminated { $$ = $1; $$->append($2); }
  ;

terminated
  : statement ';'         { $$ = $1; REL($2); }
  | ';'                   { $$ = new ZemMpStStmtList(T); REL($1); }
  ;

statement
  : expression            { $$ = new ZemMpStExprStmt(T, $1); }
  | assignment
  | declaration
  ;

assignment
  : expression '=' expression
      { $$ = new ZemMpStAssign(T, $2->start, $2->end, ZEMMP_ASSIGN, $1, $3); REL($2); }
  | expression COND_ASSIGN expression
      { $$ = new ZemMpStAssign(T, $2->start, $2->end, ZEMMP_ASSIGN_IF_VALUE, $1, $3); REL($2); }
  ;

declaration
  : GLOBAL ID
      { $$ = new ZemMpStDecl(T, $1->start, $2->end, 1, $2->text, nullptr); REL($1, $2); }
  | GLOBAL ID '=' expression
      { $$ = new ZemMpStDecl(T, $1->start, $4->getStart(), 1, $2->text, $4); REL($1, $2, $3); }
  | LOCAL ID
      { $$ = new ZemMpStDecl(T, $1->start, $2->end, 0, $2->text, nullptr); REL($1, $2); }
  | LOCAL ID '=' expression
      { $$ = new ZemMpStDecl(T, $1->start, $4->getStart(), 0, $2->text, $4); REL($1, $2, $3); }
  ;

expression
  : '!' expression  { $$ = new ZemMpStUnaryOp(T, $1->start, $1->end, ZEMMP_UOP_NOT, $2); REL($1); }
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
  | expression NE expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_NE, $1, $3); REL($2); }
  | expression '&' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITAND, $1, $3); REL($2); }
  | expression '^' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITXOR, $1, $3); REL($2); }
  | expression '|' expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_BITOR, $1, $3); REL($2); }
  | expression AND expression  { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_AND, $1, $3); REL($2); }
  | expression OR expression   { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_OR, $1, $3); REL($2); }
  | '(' expression ')'         { $$ = $2; REL($1, $3); }
  | expression '[' '*' ']'
      { $$ = new ZemMpStUnaryOp(T, $2->start, $4->start, ZEMMP_UOP_ALL, $1); REL($2, $3, $4); }
  | expression '[' expression ']'
      { $$ = zemMpIndexOrFilter(*ctx, $1, $3, $2, $4); if ($$ == nullptr) YYABORT; }
  | expression '.' name
      { $$ = new ZemMpStBinaryOp(T, $2->start, $2->end, ZEMMP_BOP_SELECT, $1, $3); REL($2); }
  | expression '.' ID '(' arguments ')'
      { $$ = zemMpCallNode(*ctx, $3, $5, $6, $1, true); REL($2, $4); }
  | IF '(' expression ',' arguments ')'
      { $$ = zemMpCallNode(*ctx, $1, $5, $6, $3, false); REL($2, $4); }
  | ID '(' arguments ')'
      { $$ = zemMpCallNode(*ctx, $1, $3, $4, nullptr, false); REL($2); }
  | SOURCE   { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_SOURCE); }
  | TARGET   { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_TARGET); }
  | literal
  | name
  ;

name
  : ID       { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_ID); }
  | QUOTED   { $$ = zemMpNameNode(*ctx, $1, ZEMMP_REF_QUOTED); }
  ;

arguments
  : %empty                   { $$ = new ZemMpStArgList(T, -1, -1); }
  | expression               { $$ = new ZemMpStArgList(T, -1, -1); $$->append($1); }
  | arguments ',' expression { $$ = $1; $$->append($3); REL($2); }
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

static int exprlex(EXPRSTYPE* value, ZemMpParseContext* ctx) {
  auto& scanner = static_cast<expr_scan&>(ctx->scanner);
  const int kind = scanner.exprlex();
  if (kind == ZEMMP_TOK_ERROR) return TK_EXPRerror;
  if (kind == ZEMMP_TOK_END) return TK_YYEOF;
  value->tok = scanner.currentToken();
  switch (kind) {
    ZEMMP_SHARED_TOKENS(ZEMMP_TOKEN_CASE)
    ZEMMP_CURRENT_ONLY_TOKENS(ZEMMP_TOKEN_CASE)
    default:
      return kind;
  }
}
