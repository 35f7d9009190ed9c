/*
 * Turns the text of an action script into an action list. Declaration lines before the first "{"
 * fill the local variables, and then a brace block of statements becomes actions, with nested
 * blocks for if, else and loop. A private Parser walks the trimmed lines; each statement method
 * returns the index of the line after it, and any error throws a ParseFailure carrying the line
 * index and message. ParseActionsScript catches the failure and replaces the caller's actions only
 * on success, while the locals may already hold declarations read before the error. Variable and
 * method-call statements are checked as they are parsed and stored with names in their declared
 * spelling.
 */
#include "actions/ScriptParser.h"

#include <set>

#include "actions/Arguments.h"
#include "actions/Check.h"
#include "actions/Literals.h"
#include "actions/ScriptMethods.h"
#include "actions/ScriptText.h"
#include "actions/Variables.h"
#include "model/Global.h"
#include "model/Naming.h"

namespace kv {

namespace {

// Blocks nest at most this deep (the main block counts as one), well within
// what the action-list reader accepts, so a parsed list can always be saved
// and read back.
constexpr int kMaxBlockDepth = 32;

struct ParseFailure {
  size_t line;
  String message;
};

// The first part gets the quotes: Quoted(u"{", u" line is missing!") gives "\"{\" line is
// missing!".
String Quoted(StringView x, StringView y) {
  String s = u"\"";
  s += x;
  s += u"\"";
  s += y;
  return s;
}

bool IsWebProject() { return ZephraProject().ApplicationType == atWebStandAlone; }

// The form variables of the design context as the check pass reaches them.
class DesignFormVariables : public IActionForm {
 public:
  // Adapts the design context's form variables for CheckVariableAction, which looks variables up
  // through an IActionForm; DoAction answers false, so nothing is ever run through it.
  explicit DesignFormVariables(const std::vector<std::unique_ptr<TVariable>>* variables)
      : variables_(variables) {}
  PVariable GetVariable(StringView name) override {
    return variables_ ? FindVariableInList(*variables_, name, u"~") : nullptr;
  }
  bool DoAction(const TVoAction&, ActionContext&) override { return false; }

 private:
  const std::vector<std::unique_ptr<TVariable>>* variables_;
};

// The letters of an argument descriptor ("vsor:~~Text" -> "vsor"): the text
// before the first ":" of the part before the first "~~".
struct ArgumentRow {
  // For example, "vsor:~~Text" gives the letters "vsor".
  explicit ArgumentRow(StringView text) {
    StringView head = text.substr(0, text.find(u"~~"));
    letters = String(head.substr(0, head.find(u':')));
  }
  bool Has(char16_t c) const { return letters.find(c) != String::npos; }
  bool Accepts(TVariableType type) const {
    // The table is indexed by the type's ordinal, so it must follow TVariableType's order up to
    // vtRaw; a 0 entry, or any type from vtRaw on, is accepted by no row.
    static const char16_t kLetters[] = {0, u's', u'i', u'f', u'd', u'c', u'b', u'o', u'a', 0};
    char16_t c = type < vtRaw ? kLetters[type] : 0;
    return c != 0 && Has(c);
  }
  String letters;
};

bool ParseVariableType(StringView name, TVariableType& type) {
  static const struct {
    const char16_t* name;
    TVariableType type;
  } kTypes[] = {{u"String", vtString}, {u"Int", vtInteger},   {u"Float", vtFloat},
                {u"DateTime", vtDateTime}, {u"Color", vtColor}, {u"Bool", vtBoolean},
                {u"Object", vtPointer}};
  // The script's type names come from this table, such as "Int" for vtInteger, "Bool" for
  // vtBoolean and "Object" for vtPointer, and are compared with SameText.
  for (const auto& t : kTypes)
    if (SameText(t.name, name)) {
      type = t.type;
      return true;
    }
  return false;
}

class Parser {
 public:
  Parser(const std::vector<String>& scripts, TVariable& locals, const ScriptParseOptions& options)
      : locals_(locals),
        options_(options),
        formVariables_(options.form && !options.projectAction ? options.form->FormVariables() : nullptr) {
    // Lines are trimmed once, so exact tests such as lines_[i] == u"{" ignore indentation.
    lines_.reserve(scripts.size());
    for (const auto& s : scripts) lines_.push_back(Trim(s));
    context_.locals = &locals_;
    // Project actions get no form in the check context, so their variable actions cannot reach
    // form variables.
    context_.form = options.projectAction || !options.form ? nullptr : &formVariables_;
  }

  void Run(TVoActions& result) {
    size_t i = 0;
    // Declarations start from an empty list; without doVariables, the declaration lines are
    // skipped unchecked and the existing locals are kept.
    if (options_.doVariables) locals_.ArrayValue.clear();
    for (; i < lines_.size() && lines_[i] != u"{"; ++i)
      if (!Skipped(i) && options_.doVariables) Declaration(i);
    // Failing with lines_.size() as the index reports the last line.
    if (i >= lines_.size()) Fail(lines_.size(), Quoted(u"{", u" line is missing!"));
    size_t end = Block(i, result, 1);
    // Only blank lines or lines starting with "`" may follow the final "}".
    for (size_t j = end + 1; j < lines_.size(); ++j)
      if (!Skipped(j)) Fail(j, u"Text after final " + Quoted(u"}", u" line!"));
  }

 private:
  [[noreturn]] void Fail(size_t line, String message) {
    // Indices past the end are clamped to the last line, or to 0 for an empty script, so the
    // reported line always exists.
    if (line >= lines_.size()) line = lines_.empty() ? 0 : lines_.size() - 1;
    throw ParseFailure{line, std::move(message)};
  }

  // Skipped lines are the empty ones and those that begin with a backquote.
  bool Skipped(size_t i) const { return lines_[i].empty() || lines_[i][0] == u'`'; }
  size_t NextLine(size_t i) const {
    while (i < lines_.size() && Skipped(i)) ++i;
    return i;
  }

  // ---- local-variable section ---------------------------------------------
  void Declaration(size_t i) {
    const String& line = lines_[i];
    // For example, "Int a, b;" gives type "Int" and the names "a" and "b", both vtInteger; text
    // after the ";" is never looked at.
    size_t blank = line.find_first_of(u" \t");
    if (blank == String::npos) Fail(i, u"Syntax Error!");
    TVariableType type;
    if (!ParseVariableType(line.substr(0, blank), type)) Fail(i, u"Unknown variable type!");
    size_t semi = line.find(u';', blank);
    if (semi == String::npos) Fail(i, Quoted(u";", u" is missing!"));
    String names = Trim(StringView(line).substr(blank, semi - blank));
    if (names.empty()) Fail(i, u"Syntax Error!");
    size_t start = 0;
    while (true) {
      size_t comma = names.find(u',', start);
      String name = Trim(StringView(names).substr(start, comma == String::npos ? String::npos : comma - start));
      if (!IsValidIdentifier(name)) Fail(i, u"Invalid variable name!");
      // The duplicate check covers every earlier declaration, on any line, compared with SameText.
      for (const auto& v : locals_.ArrayValue)
        if (SameText(v->VarName, name)) Fail(i, u"Local varialbe redeclared!");
      auto v = std::make_unique<TVariable>();
      v->VarName = name;
      v->VarType = type;
      locals_.ArrayValue.push_back(std::move(v));
      if (comma == String::npos) break;
      start = comma + 1;
    }
  }

  // ---- blocks and statements ----------------------------------------------
  // open: the "{" line. Answers the index of the matching "}" line.
  size_t Block(size_t open, TVoActions& target, int depth) {
    // depth is the depth of the block being opened, where the main block counts as 1.
    if (depth > kMaxBlockDepth) Fail(open, u"Blocks are nested too deeply!");
    size_t i = open + 1;
    while (true) {
      i = NextLine(i);
      if (i >= lines_.size()) Fail(lines_.size(), Quoted(u"}", u" line is missing!"));
      // A "}" line ends only the innermost open block; its index is returned, so the caller
      // resumes on the line after it.
      if (lines_[i] == u"}") return i;
      i = Statement(i, target, depth);
    }
  }

  size_t ExpectBrace(size_t i) {
    size_t j = NextLine(i + 1);
    // Only skipped lines may stand between the statement and its "{".
    if (j >= lines_.size() || lines_[j] != u"{") Fail(j, Quoted(u"{", u" line expected!"));
    return j;
  }

  TVoAction& Add(TVoActions& target, TCommandType command) {
    // Each action is owned by a unique_ptr, so the address of an added action stays stable as the
    // list grows; scriptIfs_ and Else rely on that.
    target.Actions.push_back(std::make_unique<TVoAction>());
    target.Actions.back()->Command = command;
    return *target.Actions.back();
  }

  // Answers the index of the line after the statement.
  size_t Statement(size_t i, TVoActions& target, int depth) {
    const String& line = lines_[i];
    // This check comes first, so the later searches for characters outside strings work on a line
    // whose quotes are closed.
    if (ScriptEndsInsideString(line)) Fail(i, u"Unterminated string!");
    if (line[0] == u'[') {
      FamilyCall(i, line, target);
      return i + 1;
    }
    if (SameText(line, u"else")) return Else(i, target, depth);

    // The first space, tab, ".", "=" or "(" outside strings splits the keyword or target from the
    // rest: "a = b + c;" gives "a" and "= b + c;", "loop (n)" gives "loop" and "(n)", and "if
    // flag" gives "if" and "flag".
    size_t d = ScriptFindOutside(line, u" \t.=(");
    if (d == String::npos) {
      // With no delimiter, a ";" marks a bare custom method call such as "DoIt;".
      if (ScriptFindOutside(line, u";") != String::npos) {
        CustomMethodCall(i, line, target);
        return i + 1;
      }
      if (SameText(line, u"if")) Fail(i, u"Bool variable expected!");
      if (SameText(line, u"loop")) Fail(i, Quoted(u"(", u" expected!"));
      Fail(i, Quoted(u";", u" is missing!"));
    }
    String token = Trim(StringView(line).substr(0, d));
    String rest = Trim(StringView(line).substr(d));
    if (rest.empty()) Fail(i, u"Syntax Error!");
    // The first character of the rest picks the statement: "." is an object call, "=" an
    // assignment, "(" a loop, and anything else must be an if.
    switch (rest[0]) {
      case u'.':
        if (options_.projectAction) Fail(i, u"Syntax Error for project event or method!");
        ObjectCall(i, token, rest, target);
        return i + 1;
      case u'=':
        Assignment(i, token, rest, target);
        return i + 1;
      case u'(':
        return Loop(i, token, rest, target, depth);
      default:
        return If(i, token, rest, target, depth);
    }
  }

  size_t Else(size_t i, TVoActions& target, int depth) {
    TVoAction* last = target.Actions.empty() ? nullptr : target.Actions.back().get();
    // An else attaches only to an If made by this parser (recorded in scriptIfs_) that is the last
    // action of the same list and has no else yet; OptionBool records that its else branch exists.
    if (!last || last->Command != ctIfThenElse || !scriptIfs_.count(last) || last->OptionBool)
      Fail(i, u"Syntax Error!");
    size_t open = ExpectBrace(i);
    last->OptionBool = true;
    // Returns the line after the "}" of the else block.
    return Block(open, last->Actions2, depth + 1) + 1;
  }

  size_t If(size_t i, const String& token, const String& rest, TVoActions& target, int depth) {
    if (!SameText(token, u"if")) Fail(i, u"Syntax Error!");
    PVariable v = Variable(rest);
    if (!v) Fail(i, u"Variable can not be found: \"" + rest + u"\"!");
    if (v->VarType != vtBoolean) Fail(i, u"Incompatible variable type: \"" + rest + u"\"!");
    size_t open = ExpectBrace(i);
    TVoAction& a = Add(target, ctIfThenElse);
    // OptionInt -1 marks a condition read from a Boolean variable rather than a built-in one;
    // Param1 keeps the variable's declared name.
    a.OptionInt = -1;
    a.OptionBool = false;
    a.Param1 = v->VarName;
    scriptIfs_.insert(&a);
    return Block(open, a.Actions1, depth + 1) + 1;
  }

  size_t Loop(size_t i, const String& token, const String& rest, TVoActions& target, int depth) {
    if (!SameText(token, u"loop")) Fail(i, u"Syntax Error!");
    if (rest.size() < 2 || rest.back() != u')') Fail(i, Quoted(u")", u" expected!"));
    // For example, "loop(n, done)" gives count "n" and break "done"; without a comma the whole
    // inside is the count, and "~" stands for no break variable.
    StringView inside = StringView(rest).substr(1, rest.size() - 2);
    size_t comma = inside.find(u',');
    String count = Trim(inside.substr(0, comma));
    String brk = comma == StringView::npos ? String(u"~") : Trim(inside.substr(comma + 1));
    PVariable c = Variable(count);
    if (!c) Fail(i, u"Variable can not be found: \"" + count + u"\"!");
    if (c->VarType != vtInteger) Fail(i, u"Incompatible variable type: \"" + count + u"\"!");
    String breakName = u"~";
    if (brk != u"~") {
      PVariable b = Variable(brk);
      if (!b) Fail(i, u"Variable can not be found: \"" + brk + u"\"!");
      if (b->VarType != vtBoolean) Fail(i, u"Incompatible variable type: \"" + brk + u"\"!");
      breakName = b->VarName;
    }
    size_t open = ExpectBrace(i);
    TVoAction& a = Add(target, ctLoop);
    a.Param1 = c->VarName;
    a.Param2 = breakName;
    return Block(open, a.Actions1, depth + 1) + 1;
  }

  void CustomMethodCall(size_t i, const String& line, TVoActions& target) {
    size_t semi = ScriptFindOutside(line, u";");
    if (!Trim(StringView(line).substr(semi + 1)).empty()) Fail(i, u"Syntax Error!");
    String name = Trim(StringView(line).substr(0, semi));
    TAppScriptType mode = ZephraProject().AppScriptType;
    const TVoActions* found = nullptr;
    // Form methods are searched before project methods; the first list whose name matches in the
    // naming mode wins, and the action stores that list's own spelling.
    auto search = [&](const TVoActionsGroup* group) {
      if (!group || found) return;
      for (const auto& list : group->ActionsGroup)
        if (list && SameName(mode, list->StringParam, name)) {
          found = list.get();
          return;
        }
    };
    if (!options_.projectAction && options_.form) search(options_.form->CustomMethods());
    search(&ZephraProject().CustomMethods);
    // A line of just ";" gives an empty name and fails here as well.
    if (!found || name.empty()) Fail(i, u"Syntax Error or undeclared identifier!");
    Add(target, ctCallCustomMethod).Param1 = found->StringParam;
  }

  // text: from just after "]" (family call) or after the "." (object call):
  // Method "(" Arguments ")" ";". Splits it into method and arguments.
  void SplitCall(size_t i, StringView text, String& method, String& arguments) {
    // For example, "SetText('a');" gives method "SetText" and arguments "'a'"; the first ")"
    // outside strings after the "(" closes the arguments.
    size_t open = ScriptFindOutside(text, u"(");
    if (open == StringView::npos) Fail(i, Quoted(u"(", u" is missing!"));
    size_t close = ScriptFindOutside(text, u")", open + 1);
    if (close == StringView::npos) Fail(i, Quoted(u")", u" is missing!"));
    String tail = Trim(text.substr(close + 1));
    // Anything but a single ";" after the ")" fails: a tail longer than one character gives a
    // syntax error, and otherwise the ";" is reported missing.
    if (tail != u";") Fail(i, tail.size() > 1 ? String(u"Syntax Error!") : Quoted(u";", u" is missing!"));
    method = Trim(text.substr(0, open));
    arguments = String(text.substr(open + 1, close - open - 1));
  }

  void FamilyCall(size_t i, const String& line, TVoActions& target) {
    size_t close = ScriptFindOutside(line, u"]");
    if (close == String::npos) Fail(i, Quoted(u"]", u" is missing!"));
    if (close + 1 >= line.size() || line[close + 1] != u'.') Fail(i, Quoted(u".", u" is missing!"));
    String method, arguments;
    SplitCall(i, StringView(line).substr(close + 2), method, arguments);
    // The trimmed text between the brackets is looked up through the catalogue, where -10000 means
    // no such family.
    int family = ScriptFindFamily(Trim(StringView(line).substr(1, close - 1)));
    if (family == -10000) Fail(i, u"Unknown method name!");
    MethodCall(i, false, family, String(), method, arguments, target);
  }

  void ObjectCall(size_t i, String name, const String& rest, TVoActions& target) {
    String method, arguments;
    SplitCall(i, StringView(rest).substr(1), method, arguments);
    // One dot in the method part extends the object name: "menubar.File.Click();" arrives as name
    // "menubar" and method "File.Click", giving object "menubar.File" and method "Click".
    size_t dot = method.find(u'.');
    if (dot != String::npos) {
      name += u"." + Trim(StringView(method).substr(0, dot));
      method = Trim(StringView(method).substr(dot + 1));
    }
    int family = 0;
    String objectName;
    if (!ResolveObject(name, family, objectName)) Fail(i, u"Object can not be found!");
    MethodCall(i, true, family, objectName, method, arguments, target);
  }

  bool ResolveObject(StringView name, int& family, String& objectName) {
    IScriptDesignContext* form = options_.form;
    TObjectType type;
    // A placed object is tried before the fixed names, so an object whose name matches "app" or
    // "form" is found instead of them.
    if (form && form->FindObject(name, objectName, type)) {
      family = type;
      return true;
    }
    if (SameText(name, u"app")) {
      family = -1;
      objectName = u"App";
      return true;
    }
    if (SameText(name, u"form")) {
      family = -2;
      objectName = u"Form";
      return true;
    }
    const StringView menuPrefix = u"menubar.";
    String item;
    // The text after "menubar." is looked up as a menu item, and the stored name is rebuilt from
    // the item's Hint.
    if (form && StartsWithText(name, menuPrefix) && form->FindMenuItem(name.substr(menuPrefix.size()), item)) {
      family = -6;
      objectName = u"MenuBar." + item;
      return true;
    }
    const StringView panelPrefix = u"statusbar.panel";
    if (form && StartsWithText(name, panelPrefix)) {
      StringView digits = name.substr(panelPrefix.size());
      // Up to nine digits keep index within int, and the index must be below StatusPanelCount, so
      // "statusbar.panel2" needs at least three panels and is stored as "StatusBar.Panel2".
      if (digits.empty() || digits.size() > 9) return false;
      int index = 0;
      for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        index = index * 10 + (c - u'0');
      }
      if (index >= form->StatusPanelCount()) return false;
      family = -7;
      objectName = u"StatusBar.Panel" + IntToStr(index);
      return true;
    }
    return false;
  }

  void MethodCall(size_t i, bool objectCall, int family, const String& objectName, const String& method,
                  const String& arguments, TVoActions& target) {
    bool isWeb = IsWebProject();
    String listed;
    // The method is matched with SameText against the catalogue's names and stored in the
    // catalogue's spelling; without a catalogue, every call fails here.
    for (const auto& n : ScriptMethodNames(family, isWeb))
      if (SameText(n, method)) {
        listed = n;
        break;
      }
    if (listed.empty()) Fail(i, u"Unknown method name!");
    std::vector<String> lines = ScriptSplitArguments(arguments);
    // The object name becomes the first argument line, so the lines line up with the method's
    // rows, the first of which is the object row.
    if (objectCall) lines.insert(lines.begin(), objectName);
    // The application's Exit takes no arguments beyond the object line and skips the row check.
    if (family == -1 && listed == u"Exit") {
      if (lines.size() > (objectCall ? 1u : 0u)) Fail(i, u"Too many arguments!");
    } else {
      String error;
      // CheckMethodArguments rewrites the lines into normal form in place before they are joined
      // into Param3.
      if (!CheckMethodArguments(lines, ScriptMethodRows(family, listed, isWeb), &locals_,
                                options_.projectAction, options_.form, objectCall, error))
        Fail(i, error);
    }
    TVoAction& a = Add(target, objectCall ? ctCallObjectMethod : ctCallMethod);
    if (objectCall) a.Param1 = objectName;
    a.OptionInt = family;
    a.Param2 = listed;
    a.Param3 = JoinArgumentLines(lines);
  }

  void Assignment(size_t i, const String& target, const String& rest, TVoActions& list) {
    String text = Trim(StringView(rest).substr(1));
    if (text.empty() || text.back() != u';') Fail(i, u"Line end " + Quoted(u";", u" is missing!"));
    String e = Trim(StringView(text).substr(0, text.size() - 1));
    TVoAction a;
    a.Param1 = target;
    // The expression forms are tried in this order: a leading "!" (ctNot), then the first of * / &
    // | = < > outside strings, then a conversion call "Name(a, b)", then + or - after an optional
    // leading sign, and finally a plain assignment.
    if (!e.empty() && e[0] == u'!') {
      a.Command = ctNot;
      a.Param2 = Trim(StringView(e).substr(1));
    } else if (size_t op = ScriptFindOutside(e, u"*/&|=<>"); op != String::npos) {
      size_t right = op + 1;
      char16_t next = op + 1 < e.size() ? e[op + 1] : 0;
      switch (e[op]) {
        case u'*': a.Command = ctMul; break;
        case u'/': a.Command = ctDiv; break;
        case u'&': a.Command = ctAnd; break;
        case u'|': a.Command = ctOr; break;
        case u'=':
          a.Command = ctEqu;
          if (next == u'=') ++right;
          break;
        case u'<':
          // For the two-character operators "<>", "<=", ">=" and "==", the right operand starts
          // after the second character: "a = b <= c;" gives ctLessOrEqu with "b" and "c".
          a.Command = next == u'>' ? ctInequ : next == u'=' ? ctLessOrEqu : ctLess;
          if (next == u'>' || next == u'=') ++right;
          break;
        default:  // '>'
          a.Command = next == u'=' ? ctGreaterOrEqu : ctGreater;
          if (next == u'=') ++right;
          break;
      }
      a.Param2 = Trim(StringView(e).substr(0, op));
      a.Param3 = Trim(StringView(e).substr(right));
    } else if (size_t paren = ScriptFindOutside(e, u"("); paren != String::npos) {
      // The call must end in ")", the name before "(" must be one that ScriptConversionCommand
      // knows, and the first comma outside strings splits the two arguments.
      if (e.back() != u')') Fail(i, u"Syntax Error!");
      int command = ScriptConversionCommand(Trim(StringView(e).substr(0, paren)));
      if (command < 0) Fail(i, u"Syntax Error!");
      a.Command = static_cast<TCommandType>(command);
      StringView args = StringView(e).substr(paren + 1, e.size() - paren - 2);
      size_t comma = ScriptFindOutside(args, u",");
      a.Param2 = Trim(args.substr(0, comma));
      if (comma != StringView::npos) a.Param3 = Trim(args.substr(comma + 1));
    } else {
      String sign;
      String body = e;
      // A leading sign belongs to the first operand: "a = -x - 1;" gives ctSub with "-x" and "1",
      // while two leading signs fail.
      if (!body.empty() && (body[0] == u'+' || body[0] == u'-')) {
        sign = body.substr(0, 1);
        body = Trim(StringView(body).substr(1));
        if (!body.empty() && (body[0] == u'+' || body[0] == u'-')) Fail(i, u"Syntax Error!");
      }
      size_t op = ScriptFindOutside(body, u"+-");
      if (op != String::npos) {
        a.Command = body[op] == u'+' ? ctAdd : ctSub;
        a.Param2 = sign + Trim(StringView(body).substr(0, op));
        a.Param3 = Trim(StringView(body).substr(op + 1));
      } else {
        a.Command = ctAssign;
        a.Param2 = sign + body;
      }
    }
    String error;
    // The action is checked with the parser's context and appended only when the check passes.
    if (!CheckVariableAction(a, context_, error)) Fail(i, error);
    list.Actions.push_back(std::make_unique<TVoAction>(std::move(a)));
  }

  PVariable Variable(StringView name) {
    return ScriptGetVariable(name, &locals_, options_.projectAction, options_.form);
  }

  std::vector<String> lines_;
  TVariable& locals_;
  const ScriptParseOptions& options_;
  DesignFormVariables formVariables_;
  ActionContext context_;
  std::set<const TVoAction*> scriptIfs_;
};

}  // namespace

// Searches the local variables first, then the form's variables (except for project actions), then
// the project's; the first hit wins, so a local hides a form or project variable of the same name.
PVariable ScriptGetVariable(StringView name, const TVariable* localVariables, bool projectAction,
                            IScriptDesignContext* form) {
  if (localVariables)
    if (PVariable v = FindVariableInList(localVariables->ArrayValue, name, u"~", true)) return v;
  if (!projectAction && form)
    if (const auto* vars = form->FormVariables())
      if (PVariable v = FindVariableInList(*vars, name, u"~", true)) return v;
  return FindVariableInList(ZephraProject().Variables, name, u"~~", true);
}

// Each argument line is checked against its row and rewritten to normal form in place. The lines
// must match the rows one to one, and with objectMethod the first line, the object, is left as it
// is.
bool CheckMethodArguments(std::vector<String>& lines, const std::vector<String>& rows,
                          const TVariable* localVariables, bool projectAction,
                          IScriptDesignContext* form, bool objectMethod, String& errorMessage) {
  if (lines.size() > rows.size()) {
    errorMessage = u"Too many arguments!";
    return false;
  }
  if (lines.size() < rows.size()) {
    errorMessage = u"Not enough arguments!";
    return false;
  }
  for (size_t k = objectMethod ? 1 : 0; k < lines.size(); ++k) {
    String& line = lines[k];
    const ArgumentRow row(rows[k]);
    // A line that names a variable must have a type the row's letters accept, and it is replaced
    // by the variable's declared name.
    if (PVariable v = ScriptGetVariable(line, localVariables, projectAction, form)) {
      if (!row.Accepts(v->VarType)) {
        errorMessage = u"Incompatible variable type!";
        return false;
      }
      line = v->VarName;
      continue;
    }
    // Variable-only rows take a variable or, when optional, "~".
    if (row.Has(u'v') && (row.Has(u'r') || line != u"~")) {
      errorMessage = u"Variable is request, but can not be found!";
      return false;
    }
    bool flag;
    // Boolean literals are accepted only in rows with "b" and are normalized to "True" or "False".
    if (row.Has(u'b') && TryParseBoolean(line, flag)) {
      line = BooleanToText(flag);
      continue;
    }
    // "~" leaves an optional argument out, and rows with "r" refuse it.
    if (line == u"~") {
      if (row.Has(u'r')) {
        errorMessage = u"Argument can not be ignored!";
        return false;
      }
      continue;
    }
    int32_t integer;
    double number;
    if (row.Has(u'o') && IsNilLiteral(line)) {
      line = NilText();
    } else if (TryParseInteger(line, integer)) {
      if (!(row.Has(u'i') || row.Has(u'f') || row.Has(u'c') || row.Has(u'd'))) {
        errorMessage = u"Incompatible value!";
        return false;
      }
      line = IntegerToText(integer);
    } else if (TryParseFloat(line, number)) {
      if (!(row.Has(u'f') || row.Has(u'd'))) {
        errorMessage = u"Incompatible value!";
        return false;
      }
      line = FloatToText(number);
    } else if (row.Has(u's')) {
      if (!IsQuotedLiteral(line)) {
        errorMessage = u"Invalid string format('xxxx' or \"xxxx\")!";
        return false;
      }
    } else {
      errorMessage = u"Syntax Error!";
      return false;
    }
  }
  return true;
}

String ScriptErrorText(StringView message, int lineIndex) {
  return String(message) + u" Line " + IntToStr(lineIndex + 1);
}

int ParseActionsScript(const std::vector<String>& scripts, TVoActions& actions,
                       TVariable& localVariables, const ScriptParseOptions& options, String& error) {
  // Parsing into a separate list leaves actions unchanged on failure; the answer is the failing
  // line index, or -1 on success.
  TVoActions fresh;
  try {
    Parser parser(scripts, localVariables, options);
    parser.Run(fresh);
  } catch (const ParseFailure& f) {
    error = f.message;
    return static_cast<int>(f.line);
  }
  actions.Actions = std::move(fresh.Actions);
  return -1;
}

int ScriptsToActions(TVoActions& actions, const std::vector<String>& scripts,
                     TVariable& localVariables, bool projectAction, bool doVariables,
                     IScriptDesignContext* form) {
  ScriptParseOptions options;
  options.projectAction = projectAction;
  options.doVariables = doVariables;
  options.form = form;
  String error;
  int line = ParseActionsScript(scripts, actions, localVariables, options, error);
  // On failure, the message and its line are shown in a box captioned "Error" with the information
  // icon, and the line index is still returned.
  if (line >= 0) ShowMessageBox(ScriptErrorText(error, line), u"Error", MsgIcon::Information);
  return line;
}

std::vector<String> ScriptLinesOf(StringView text) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // CR, LF and CRLF each end one line, so "a\r\n\r\nb" gives "a", "" and "b"; a final line break
    // adds no empty line, and an empty text gives no lines.
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace kv
