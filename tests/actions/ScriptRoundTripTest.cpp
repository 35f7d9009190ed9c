// Round trip of the script printer and parser over random action lists in
// normal form (the form the parser itself produces): parse(print(list))
// gives the list again, and printing the parsed list gives the same text.
//
// The generator keeps to what the script language can express: If actions
// with a variable condition (OptionBool set exactly when there is an else
// part), loops, method and custom-method calls, and the variable commands
// 54-67 and 70-78; literals are brought to normal form by the check pass;
// floats stay in fixed notation (an exponent such as "1.5E-7" would read as
// a subtraction); project lists make no object calls.
#include <random>

#include "ScriptTestSupport.h"
#include "actions/Arguments.h"
#include "actions/Check.h"
#include "actions/Literals.h"
#include "actions/Variables.h"
#include "methods/ArgumentDescriptor.h"
#include "methods/MethodCatalogue.h"

namespace kv {
namespace {

using test::ScriptWorld;

// Builds random action lists from a seeded std::mt19937, so each seed always yields the same list.
// Locals must run before List, because VarsOf dereferences locals_ and the check pass reads
// context_.locals.
class Generator {
 public:
  // projectList keeps form variables and object calls out of the list, and limits custom calls to
  // ProjectInit. form is held by reference, so it must outlive the generator.
  Generator(uint32_t seed, bool projectList, ScriptFormContext& form)
      : rng_(seed), project_(projectList), form_(form) {}

  // Gives 7 + 0..6 locals: the first seven take one type each in kTypes order, and the rest take
  // random types. Names alternate by parity, e.g. k=0 gives "v0", k=1 "Var1", k=8 "v8". Because
  // every kTypes type is declared here, AnyVar with one of these types finds at least this local.
  void Locals(TVariable& locals) {
    locals.VarType = vtArray;
    locals.ArrayValue.clear();
    static const TVariableType kTypes[] = {vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer};
    // One of each type, then a few more with mixed-case names.
    int extra = Pick(0, 6);
    for (int k = 0; k < 7 + extra; ++k) {
      TVariableType t = k < 7 ? kTypes[k] : kTypes[Pick(0, 6)];
      String name = (k % 2 ? u"Var" : u"v") + IntToStr(k);
      locals.ArrayValue.push_back(test::Var(name.c_str(), t));
    }
    locals_ = &locals;
    context_.locals = &locals;
  }

  // A top-level list gets 0..10 statement attempts and a nested list 0..4. Attempts that return
  // nullptr (refused by the check pass or with no usable arguments) are dropped, so a list can be
  // shorter than n.
  void List(TVoActions& list, int depth) {
    int n = Pick(0, depth == 0 ? 10 : 4);
    for (int k = 0; k < n; ++k) {
      auto a = Statement(depth);
      if (a) list.Actions.push_back(std::move(a));
    }
  }

 private:
  // uniform_int_distribution is closed on both ends, so Pick(0, 6) can return 6.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Coin() { return Pick(0, 1) == 1; }

  // Collects matches in lookup order: locals, then form variables (form lists only, when the form
  // has them), then project variables.
  std::vector<const TVariable*> VarsOf(std::initializer_list<TVariableType> types) {
    std::vector<const TVariable*> out;
    auto add = [&](const std::vector<std::unique_ptr<TVariable>>& list) {
      for (const auto& v : list)
        for (TVariableType t : types)
          if (v->VarType == t) out.push_back(v.get());
    };
    add(locals_->ArrayValue);
    if (!project_ && form_.variables) add(*form_.variables);
    add(ZephraProject().Variables);
    return out;
  }
  // Falls back to "~" when nothing in scope has the wanted type; otherwise it picks uniformly
  // among the matches.
  String AnyVar(std::initializer_list<TVariableType> types) {
    auto vars = VarsOf(types);
    return vars.empty() ? String(u"~") : vars[static_cast<size_t>(Pick(0, static_cast<int>(vars.size()) - 1))]->VarName;
  }

  // Signs, leading zeros, hex and both int32 limits test how the check pass normalises integers
  // before printing.
  String IntLiteral() {
    static const char16_t* kInts[] = {u"0", u"7", u"-5", u"+12", u"0012", u"$1F", u"2147483647", u"-2147483648"};
    return kInts[Pick(0, 7)];
  }
  String FloatLiteral() {
    static const char16_t* kFloats[] = {u"1.5", u"-2.25", u"0.125", u"1234.5", u"3", u"-0.5", u"100000"};
    return kFloats[Pick(0, 6)];
  }
  // Mixes both quote kinds and text holding script punctuation (comma, '=', ';', brackets,
  // operators), so the printer and parser must keep each literal whole.
  String StringLiteral() {
    static const char16_t* kStrings[] = {u"'abc'", u"\"x y\"", u"'a-b+c'", u"\"it's\"", u"'a, b'", u"'x = y;'",
                                         u"''", u"'(1)'", u"\"<>&|*/!\"", u"'[App].Exit();'"};
    return kStrings[Pick(0, 9)];
  }
  // Half the time this gives a variable of the exact type, otherwise a literal. Color takes
  // integer literals, and float/datetime take either kind.
  String Operand(TVariableType type) {
    if (Coin()) return AnyVar({type});
    switch (type) {
      case vtString: return StringLiteral();
      case vtInteger:
      case vtColor: return IntLiteral();
      case vtFloat:
      case vtDateTime: return Coin() ? FloatLiteral() : IntLiteral();
      case vtBoolean: return Coin() ? u"true" : u"FALSE";
      case vtPointer: return u"nil";
      default: return u"~";
    }
  }

  // A variable command, normalised by the check pass; nullptr when the check
  // pass refuses the candidate.
  std::unique_ptr<TVoAction> VariableCommand() {
    auto a = std::make_unique<TVoAction>();
    static const TVariableType kAll[] = {vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer};
    // Cases 5 and 6 both reach default, so conversions get 2 of every 7 picks.
    switch (Pick(0, 6)) {
      case 0: {
        TVariableType t = kAll[Pick(0, 6)];
        a->Command = ctAssign;
        a->Param1 = AnyVar({t});
        a->Param2 = Operand(t);
        break;
      }
      case 1: {
        static const TCommandType kOps[] = {ctAdd, ctSub, ctMul, ctDiv};
        a->Command = kOps[Pick(0, 3)];
        // Division always needs a float result; addition takes a string result half the time;
        // otherwise the result is integer or float. A float result may mix operand types, e.g.
        // ctSub with Param2 an integer variable and Param3 "1.5".
        TVariableType t = a->Command == ctDiv ? vtFloat : a->Command == ctAdd && Coin() ? vtString
                          : Coin() ? vtInteger : vtFloat;
        a->Param1 = AnyVar({t});
        a->Param2 = Operand(t == vtFloat ? (Coin() ? vtInteger : vtFloat) : t);
        a->Param3 = Operand(t == vtFloat ? (Coin() ? vtInteger : vtFloat) : t);
        break;
      }
      case 2:
        // Relies on ctNot, ctAnd and ctOr being consecutive enum values. ctNot is unary, so it
        // leaves Param3 empty.
        a->Command = static_cast<TCommandType>(Pick(ctNot, ctOr));
        a->Param1 = AnyVar({vtBoolean});
        a->Param2 = AnyVar({vtBoolean});
        if (a->Command != ctNot) a->Param3 = AnyVar({vtBoolean});
        break;
      case 3: {
        a->Command = Coin() ? ctEqu : ctInequ;
        TVariableType t = kAll[Pick(0, 6)];
        a->Param1 = AnyVar({vtBoolean});
        a->Param2 = AnyVar({t});
        a->Param3 = Operand(t);
        break;
      }
      case 4: {
        // Relies on ctLess through ctGreaterOrEqu being consecutive enum values.
        a->Command = static_cast<TCommandType>(Pick(ctLess, ctGreaterOrEqu));
        TVariableType t = Coin() ? vtInteger : Coin() ? vtFloat : vtDateTime;
        a->Param1 = AnyVar({vtBoolean});
        a->Param2 = AnyVar({t});
        a->Param3 = Operand(t);
        break;
      }
      default: {
        struct Conv {
          TCommandType c;
          TVariableType result, source;
        } static const kConv[] = {{ctTrunc, vtInteger, vtFloat},       {ctIntToStr, vtString, vtInteger},
                                  {ctFloatToStr, vtString, vtFloat},   {ctDateTimeToStr, vtString, vtDateTime},
                                  {ctDateToStr, vtString, vtDateTime}, {ctTimeToStr, vtString, vtDateTime},
                                  {ctStrToInt, vtInteger, vtString},   {ctStrToFloat, vtFloat, vtString},
                                  {ctStrToDateTime, vtDateTime, vtString}};
        const Conv& c = kConv[Pick(0, 8)];
        a->Command = c.c;
        a->Param1 = AnyVar({c.result});
        a->Param2 = AnyVar({c.source});
        // The string-to-value commands sit at or after ctStrToInt in the enum and take an optional
        // boolean success variable; "~" means none.
        if (c.c >= ctStrToInt) a->Param3 = Coin() ? String(u"~") : AnyVar({vtBoolean});
        break;
      }
    }
    // Works on a copy, so the stack-local form view never stays in context_. For project lists no
    // form is visible, matching the parser options used later.
    ActionContext context = context_;
    FormVariablesView view(project_ ? nullptr : form_.variables);
    context.form = project_ ? nullptr : &view;
    String error;
    // The check pass brings the action to normal form in place; a refusal discards the candidate.
    if (!CheckVariableAction(*a, context, error)) return nullptr;
    return a;
  }

  // Exposes only the given form variables for lookup; a null list finds nothing.
  struct FormVariablesView : IActionForm {
    explicit FormVariablesView(const std::vector<std::unique_ptr<TVariable>>* v) : vars(v) {}
    PVariable GetVariable(StringView name) override { return vars ? FindVariableInList(*vars, name, u"~") : nullptr; }
    bool DoAction(const TVoAction&, ActionContext&) override { return false; }
    const std::vector<std::unique_ptr<TVariable>>* vars;
  };

  // An argument for a descriptor row, in normal form.
  String Argument(const ArgumentDescriptor& row) {
    // An optional row is left out ("~") one time in four.
    if (!row.Required() && Pick(0, 3) == 0) return u"~";
    std::vector<TVariableType> accepted;
    for (TVariableType t : {vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer})
      if (row.AcceptsType(t)) accepted.push_back(t);
    // Variable-only rows, and half of the other rows, take a variable of any accepted type. If no
    // such variable exists, a variable-only row gets "" when required, which makes Arguments
    // abandon the call, or "~" when optional.
    if (row.VariableOnly() || Coin()) {
      std::vector<const TVariable*> vars;
      for (TVariableType t : accepted)
        for (const TVariable* v : VarsOf({t})) vars.push_back(v);
      if (!vars.empty()) return vars[static_cast<size_t>(Pick(0, static_cast<int>(vars.size()) - 1))]->VarName;
      if (row.VariableOnly()) return row.Required() ? String() : String(u"~");
    }
    // The literal comes from the first type letter that matches, tested in the order b, o, i/c,
    // f/d, s. A required row that none of these fit returns "".
    if (row.Has(u'b')) return Coin() ? u"True" : u"False";
    if (row.Has(u'o')) return u"Nil";
    if (row.Has(u'i') || row.Has(u'c')) return IntegerToText(Pick(-1000, 1000));
    if (row.Has(u'f') || row.Has(u'd')) return Coin() ? u"2.5" : u"-7";
    if (row.Has(u's')) return StringLiteral();
    return row.Required() ? String() : String(u"~");
  }

  // Argument lines for a method's rows (from row `from` on); false when a
  // required row cannot be given.
  bool Arguments(int family, const String& method, size_t from, std::vector<String>& lines) {
    // Each row describes one argument. from=1 lets ObjectCall skip the first row, whose line is
    // already the target name.
    std::vector<String> rows;
    GetObjectMethodArguments(rows, family, method, false, true);
    for (size_t r = from; r < rows.size(); ++r) {
      String arg = Argument(ParseArgumentDescriptor(rows[r]));
      if (arg.empty()) return false;
      lines.push_back(arg);
    }
    return true;
  }

  // Param1 stays empty for family calls. Family -1 with Exit is built with no argument lines, as
  // in the printer test's "[App].Exit();".
  std::unique_ptr<TVoAction> FamilyCall() {
    static const int kFamilies[] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15,
                                    -16, -17, otPanel, otEdit, otMemo, otDBQuery, otDBChart, otVariableList};
    // Pick(0, 22) covers all 23 entries of kFamilies.
    int family = kFamilies[Pick(0, 22)];
    std::vector<String> names;
    GetObjectMethodNames(family, names, false);
    if (names.empty()) return nullptr;
    String method = names[static_cast<size_t>(Pick(0, static_cast<int>(names.size()) - 1))];
    std::vector<String> lines;
    if (!(family == -1 && method == u"Exit") && !Arguments(family, method, 0, lines)) return nullptr;
    auto a = std::make_unique<TVoAction>();
    a->Command = ctCallMethod;
    a->OptionInt = family;
    a->Param2 = method;
    a->Param3 = JoinArgumentLines(lines);
    return a;
  }

  // Each target name exists in the ScriptWorld form: the objects, Form, App, the FileOpen menu
  // item and status panel 1. App (family -1) always calls Exit, with only the name line as
  // arguments.
  std::unique_ptr<TVoAction> ObjectCall() {
    struct Target {
      const char16_t* name;
      int family;
    } static const kTargets[] = {{u"Button1", otStandardButton}, {u"Edit1", otEdit},     {u"Memo1", otMemo},
                                 {u"Tree1", otTreeView},        {u"Form", -2},          {u"App", -1},
                                 {u"MenuBar.FileOpen", -6},     {u"StatusBar.Panel1", -7}};
    const Target& t = kTargets[Pick(0, 7)];
    std::vector<String> names;
    GetObjectMethodNames(t.family, names, false);
    String method = t.family == -1 ? String(u"Exit") : names[static_cast<size_t>(Pick(0, static_cast<int>(names.size()) - 1))];
    std::vector<String> lines = {t.name};
    if (t.family != -1 && !Arguments(t.family, method, 1, lines)) return nullptr;
    auto a = std::make_unique<TVoAction>();
    a->Command = ctCallObjectMethod;
    a->Param1 = t.name;
    a->OptionInt = t.family;
    a->Param2 = method;
    a->Param3 = JoinArgumentLines(lines);
    return a;
  }

  // kind 0 is If, 1 Loop, 2 custom call, 3 family call, 4 object call (a family call in project
  // lists), and 5..9 variable commands, so half the picks are variable commands. From depth 3 on,
  // If and Loop turn into kind 5, so blocks nest at most three levels.
  std::unique_ptr<TVoAction> Statement(int depth) {
    int kind = Pick(0, 9);
    if (depth >= 3 && kind <= 1) kind = 5;
    auto a = std::make_unique<TVoAction>();
    switch (kind) {
      case 0:
        a->Command = ctIfThenElse;
        // The parser produces OptionInt -1 for If actions too; ExpectSameLists compares this
        // field.
        a->OptionInt = -1;
        a->Param1 = AnyVar({vtBoolean});
        List(a->Actions1, depth + 1);
        if (Coin()) List(a->Actions2, depth + 1);
        // If Coin chose an else part but List produced no statements, OptionBool stays false; the
        // printer writes no else block for an empty Actions2.
        a->OptionBool = !a->Actions2.Actions.empty();
        return a;
      case 1:
        a->Command = ctLoop;
        a->Param1 = AnyVar({vtInteger});
        a->Param2 = Coin() ? String(u"~") : AnyVar({vtBoolean});
        List(a->Actions1, depth + 1);
        return a;
      case 2:
        a->Command = ctCallCustomMethod;
        a->Param1 = project_ || Coin() ? u"ProjectInit" : u"Refresh";
        return a;
      case 3:
        return FamilyCall();
      case 4:
        return project_ ? FamilyCall() : ObjectCall();
      default:
        return VariableCommand();
    }
  }

  std::mt19937 rng_;
  bool project_;
  ScriptFormContext& form_;
  TVariable* locals_ = nullptr;
  ActionContext context_;
};

// Paths show where the first difference lies. For example, action 0 inside the then-branch of
// action 2 for seed 5 reads "seed 5/2a/0", and "b" marks the else-branch.
void ExpectSameLists(const TVoActions& want, const TVoActions& got, const std::string& where) {
  // ASSERT_EQ inside a void helper returns only from this call, so siblings at the outer level are
  // still compared.
  ASSERT_EQ(want.Actions.size(), got.Actions.size()) << where;
  for (size_t k = 0; k < want.Actions.size(); ++k) {
    const TVoAction& w = *want.Actions[k];
    const TVoAction& g = *got.Actions[k];
    std::string at = where + "/" + std::to_string(k);
    EXPECT_EQ(w.Command, g.Command) << at;
    EXPECT_EQ(w.Param1, g.Param1) << at;
    EXPECT_EQ(w.Param2, g.Param2) << at;
    EXPECT_EQ(w.Param3, g.Param3) << at;
    EXPECT_EQ(w.OptionBool, g.OptionBool) << at;
    EXPECT_EQ(w.OptionInt, g.OptionInt) << at;
    ExpectSameLists(w.Actions1, g.Actions1, at + "a");
    ExpectSameLists(w.Actions2, g.Actions2, at + "b");
  }
}

// Counts every action, including those nested in Actions1 and Actions2.
int CountActions(const TVoActions& list) {
  int n = 0;
  for (const auto& a : list.Actions) n += 1 + CountActions(a->Actions1) + CountActions(a->Actions2);
  return n;
}

using ScriptRoundTrip = ScriptWorld;

TEST_F(ScriptRoundTrip, RandomListsInNormalFormSurvivePrintAndParse) {
  int actions = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    // Every third seed (3, 6, 9, ...) builds a project list.
    bool project = seed % 3 == 0;
    Generator gen(seed, project, form_);
    TVoActions list;
    gen.Locals(list.Variables);
    gen.List(list, 0);
    actions += CountActions(list);

    std::vector<String> text;
    String error;
    // This overload prints the locals section as well, so the parse below must also get the locals
    // back.
    ASSERT_TRUE(PrintActionsScript(list, text, error)) << seed << ": " << ToUtf8(error);

    TVoActions parsed;
    TVariable locals;
    ScriptParseOptions options;
    options.projectAction = project;
    options.form = project ? nullptr : &form_;
    // The parser returns -1 on success, otherwise the index of the failing text line; that line is
    // echoed when it lies within the text.
    int line = ParseActionsScript(text, parsed, locals, options, error);
    ASSERT_EQ(line, -1) << "seed " << seed << ": " << ToUtf8(ScriptErrorText(error, line)) << " in \""
                        << (line >= 0 && line < static_cast<int>(text.size()) ? ToUtf8(text[line]) : "") << "\"";
    ExpectSameLists(list, parsed, "seed " + std::to_string(seed));
    ASSERT_EQ(locals.ArrayValue.size(), list.Variables.ArrayValue.size());
    for (size_t k = 0; k < locals.ArrayValue.size(); ++k) {
      EXPECT_EQ(locals.ArrayValue[k]->VarName, list.Variables.ArrayValue[k]->VarName);
      EXPECT_EQ(locals.ArrayValue[k]->VarType, list.Variables.ArrayValue[k]->VarType);
    }

    // Moving the parsed locals in gives the reprint the same locals section; locals is empty
    // afterwards.
    parsed.Variables.ArrayValue = std::move(locals.ArrayValue);
    std::vector<String> again;
    ASSERT_TRUE(PrintActionsScript(parsed, again, error));
    EXPECT_EQ(again, text) << "seed " << seed;
    // Stops at the first failing seed, so one fault does not repeat over hundreds of seeds.
    if (HasFailure()) break;
  }
  // Guards against a generator whose candidates are mostly refused and would make the round trip
  // pass vacuously.
  EXPECT_GT(actions, 2000);  // the generator really produces lists
}

}  // namespace
}  // namespace kv
