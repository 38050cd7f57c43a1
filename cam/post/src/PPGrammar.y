/* Grammar of the post-processor rule language. Actions only call the tree
   builders and the driver; evaluation happens in the statement runner. */
%require "3.8"
%define api.pure full
%define api.prefix {ppyy}
%define parse.error simple
%param {CPPParseDriver& drv}

%code requires {
#include "post/PPGrammarTokens.h"
#include "post/PPGrammarTree.h"
#include "post/PPSymbol.h"
class CPPParseDriver;
}

%code {
#include "PPGrammarDriver.h"
/* Room for kPPParserStackSize states: the parser counts its last slot as
   already full. */
#define YYMAXDEPTH (kPPParserStackSize + 1)
#define YYINITDEPTH (kPPParserStackSize + 1)
int ppyylex(PPYYSTYPE* value, CPPParseDriver& drv);
void ppyyerror(CPPParseDriver& drv, const char* message);
}

%union {
  double number;
  CString* text;
  CPPSymbol* symbol;
  CPPNode* node;
}

%token <number> _DOUBLE 257
%token _EXPRESSION 258
%token <text> _STRING 259 _GROUPNAME 260 _MACRONAME 261 _ERRORCHR 262
%token _AND 263 _OR 264 _GT 265 _GE 266 _LT 267 _LE 268 _EQ 269 _NE 270
%token <symbol> _VARIABLE 271 _FORMATWORD 272 _FLAGNAME 273
%token _INTEGER 274 _BREAK 275 _IF 276 _THEN 277 _ELSE 278 _ENDIF 279
%token _SWITCH 280 _CASE 281 _ENDSWITCH 282 _WHILE 283 _ENDWHILE 284
%token _ERRMSG 285 _JOBTEXT 286 _ASCTEXT 287 _PPSTRING 288 _MAP 289 _UMAP 290
%token _NULL 291 _FILE 292 _DELETEFILE 293 _TOOLFILE 294 _CLOSE 295 _START 296
%token _NEWFILE 297 _DATE 298 _TIME 299 _EOB 300 _EXIT 301 _PARTNUMBER 302
%token _POST 303 _RULENAME 304 _TOOLNAME 305 _SOURCENAME 306 _SOURCEPATH 307
%token _MODALWORD 308 _MODALGROUP 309 _UNSET 310 _UNSETALL 311 _UNSETGRP 312
%token _ABS 313 _SQR 314 _SIGN 315 _ACOS 316 _ASIN 317 _ATAN 318 _COS 319
%token _SIN 320 _TAN 321 _SET 322 _INT 323 _SETVAR 324 _SETFLG 325 _CHR 326
%token _PRINT 327 _PRINTF 328 _IMAGEX 329 _IMAGEY 330
%token _UMINUS 331

%left _AND _OR
%left _GT _GE _LT _LE _EQ _NE
%left '+' '-'
%left '*' '/'
%precedence _UMINUS

%type <node> statement switch_statement case_list choice_output choice_list choice
%type <node> simple_statement statement_list command output_item expression
%type <text> stray_text

/* An expression that may end a statement (a bare expression, SET $V = ...,
   SET [F] = ...) followed by '-': the minus continues the expression; an
   error character after stray text joins it. */
%expect 4

%%

program
  : %empty
  | program statement               { if (drv.RunStatement($2)) YYACCEPT; }
  ;

statement
  : simple_statement
  | _WHILE '(' expression ')' statement_list _ENDWHILE
                                    { $$ = drv.Operator(_WHILE, $3, $5); }
  | _IF '(' expression ')' _THEN statement_list _ELSE statement_list _ENDIF
                                    { $$ = drv.Operator(_IF, $3, $6, $8); }
  | _IF '(' expression ')' _THEN statement_list _ENDIF
                                    { $$ = drv.Operator(_IF, $3, $6); }
  | _IF '(' expression ')' simple_statement
                                    { $$ = drv.Operator(_IF, $3, $5); }
  | expression                      { $$ = drv.Operator(_EXPRESSION, $1); }
  | choice_output
  | switch_statement
  ;

switch_statement
  : _SWITCH '(' expression ')' case_list _ENDSWITCH
                                    { $$ = drv.Operator(_SWITCH, $3, $5); }
  ;

case_list
  : _CASE expression ':' statement_list _BREAK
                                    { $$ = drv.Operator(_CASE, $2, $4); }
  | case_list _CASE expression ':' statement_list _BREAK
                                    { $$ = drv.Operator(_CASE, $3, $5, $1); }
  ;

choice_output
  : '[' _FLAGNAME '?' choice_list ']' { $$ = drv.Symbol('[', $2, $4); }
  ;

choice_list
  : choice                          { $$ = drv.Operator('?', $1); }
  | choice_list '/' choice          { $$ = drv.Operator('?', $3, $1); }
  ;

choice
  : output_item
  | choice_output
  ;

simple_statement
  : output_item
  | command
  ;

statement_list
  : statement
  | statement_list statement        { $$ = drv.Operator(';', $1, $2); }
  ;

command
  : _EOB                            { $$ = drv.Keyword(_EOB); }
  | _EXIT                           { $$ = drv.Keyword(_EXIT); }
  | _SET _VARIABLE '=' expression   { $$ = drv.Symbol(_SETVAR, $2, $4); }
  | _SET '[' _FLAGNAME ']' '=' expression
                                    { $$ = drv.Symbol(_SETFLG, $3, $6); }
  | _MAP _FORMATWORD '=' _FORMATWORD
                                    { $$ = drv.Symbol(_MAP, $2, drv.Symbol(_MAP, $4)); }
  | _UMAP                           { $$ = drv.Keyword(_UMAP); }
  | _UNSET _GROUPNAME               { $$ = drv.Text(_UNSETGRP, $2); }
  | _UNSET _FORMATWORD              { $$ = drv.Symbol(_UNSET, $2); }
  | _UNSETALL                       { $$ = drv.Keyword(_UNSETALL); }
  | _FILE '=' _STRING               { $$ = drv.Text(_FILE, $3); }
  | _FILE _CLOSE                    { $$ = drv.Keyword(_FILE); }
  | _NEWFILE '=' _STRING            { $$ = drv.Text(_NEWFILE, $3); }
  | _TOOLFILE _START                { $$ = drv.Keyword(_TOOLFILE, _START); }
  | _TOOLFILE _CLOSE                { $$ = drv.Keyword(_TOOLFILE, _CLOSE); }
  | _PRINT _VARIABLE                { $$ = drv.Symbol(_PRINT, $2); }
  | _PRINT '[' _FLAGNAME ']'        { $$ = drv.Symbol(_PRINTF, $3); }
  ;

stray_text
  : _ERRORCHR                       { $$ = $1; }
  | stray_text _ERRORCHR            { $$ = drv.JoinTexts($1, $2); }
  ;

output_item
  : _NULL                           { $$ = drv.Keyword(_NULL); }
  | _ERRMSG _STRING                 { $$ = drv.Text(_ERRMSG, $2); }
  | _STRING                         { $$ = drv.Text(_STRING, $1); }
  | _CHR '(' _DOUBLE ')'            { $$ = drv.Number(_CHR, $3); }
  | expression _FORMATWORD          { $$ = drv.Symbol(_FORMATWORD, $2, $1); }
  | '(' expression _FORMATWORD ')'  { $$ = drv.Symbol(_MODALWORD, $3, $2); }
  | _GROUPNAME                      { $$ = drv.Text(_GROUPNAME, $1); }
  | _JOBTEXT                        { $$ = drv.Keyword(_JOBTEXT); }
  | _ASCTEXT                        { $$ = drv.Keyword(_ASCTEXT); }
  | _DATE                           { $$ = drv.Keyword(_DATE); }
  | _TIME                           { $$ = drv.Keyword(_TIME); }
  | _POST                           { $$ = drv.Keyword(_POST); }
  | _SOURCENAME                     { $$ = drv.Keyword(_SOURCENAME); }
  | _SOURCEPATH                     { $$ = drv.Keyword(_SOURCEPATH); }
  | _TOOLNAME                       { $$ = drv.Keyword(_TOOLNAME); }
  | _RULENAME                       { $$ = drv.Keyword(_RULENAME); }
  | _PARTNUMBER                     { $$ = drv.Keyword(_PARTNUMBER); }
  | _MACRONAME                      { if (!drv.IncludeMacro($1)) YYABORT; $$ = nullptr; }
  | stray_text                      { $$ = drv.Text(_ERRORCHR, $1); }
  | _PPSTRING '(' expression ')'    { $$ = drv.Operator(_PPSTRING, $3); }
  | _PPSTRING '(' expression ',' expression ')'
                                    { $$ = drv.Operator(_PPSTRING, $3, $5); }
  ;

expression
  : _VARIABLE                       { $$ = drv.Symbol(_VARIABLE, $1); }
  | _DOUBLE                         { $$ = drv.Number(_DOUBLE, $1); }
  | '[' _FLAGNAME ']'               { $$ = drv.Symbol(_FLAGNAME, $2); }
  | expression '+' expression       { $$ = drv.Operator('+', $1, $3); }
  | expression '-' expression       { $$ = drv.Operator('-', $1, $3); }
  | expression '*' expression       { $$ = drv.Operator('*', $1, $3); }
  | expression '/' expression       { $$ = drv.Operator('/', $1, $3); }
  | expression _LT expression       { $$ = drv.Operator(_LT, $1, $3); }
  | expression _GT expression       { $$ = drv.Operator(_GT, $1, $3); }
  | expression _GE expression       { $$ = drv.Operator(_GE, $1, $3); }
  | expression _LE expression       { $$ = drv.Operator(_LE, $1, $3); }
  | expression _NE expression       { $$ = drv.Operator(_NE, $1, $3); }
  | expression _EQ expression       { $$ = drv.Operator(_EQ, $1, $3); }
  | expression _AND expression      { $$ = drv.Operator(_AND, $1, $3); }
  | expression _OR expression       { $$ = drv.Operator(_OR, $1, $3); }
  | _SIGN '(' expression ')'        { $$ = drv.Operator(_SIGN, $3); }
  | _INT '(' expression ')'         { $$ = drv.Operator(_INT, $3); }
  | _ABS '(' expression ')'         { $$ = drv.Operator(_ABS, $3); }
  | _SIN '(' expression ')'         { $$ = drv.Operator(_SIN, $3); }
  | _COS '(' expression ')'         { $$ = drv.Operator(_COS, $3); }
  | _TAN '(' expression ')'         { $$ = drv.Operator(_TAN, $3); }
  | _SQR '(' expression ')'         { $$ = drv.Operator(_SQR, $3); }
  | _ASIN '(' expression ')'        { $$ = drv.Operator(_ASIN, $3); }
  | _ACOS '(' expression ')'        { $$ = drv.Operator(_ACOS, $3); }
  | _ATAN '(' expression ')'        { $$ = drv.Operator(_ATAN, $3); }
  | _IMAGEX '(' expression ')'      { $$ = drv.Operator(_IMAGEX, $3); }
  | _IMAGEY '(' expression ')'      { $$ = drv.Operator(_IMAGEY, $3); }
  | '(' expression ')'              { $$ = $2; }
  | '-' expression %prec _UMINUS    { $$ = drv.Operator('-', drv.Number(_DOUBLE, 0.0), $2); }
  ;

%%
