#include "actions/ScriptPrinter.h"

#include "actions/Arguments.h"
#include "actions/ScriptMethods.h"
#include "actions/ScriptText.h"
#include "actions/Variables.h"
#include "model/Global.h"

namespace kv {

namespace {

// Lists read from files nest at most NestingGuard::kMaxDepth deep; lists
// built in memory are refused well before the stack could run out.
constexpr int kMaxPrintDepth = 1000;

String Blanks(int n) { return String(static_cast<size_t>(n < 0 ? 0 : n), u' '); }

String JoinArguments(const std::vector<String>& lines, size_t from) {
  String out;
  for (size_t i = from; i < lines.size(); ++i) {
    if (i > from) out += u", ";
    out += lines[i];
  }
  return out;
}

const char16_t* OperatorText(TCommandType c) {
  switch (c) {
    case ctAdd: return u" + ";
    case ctSub: return u" - ";
    case ctMul: return u" * ";
    case ctDiv: return u" / ";
    case ctAnd: return u" & ";
    case ctOr: return u" | ";
    case ctEqu: return u" = ";
    case ctInequ: return u" <> ";
    case ctLess: return u" < ";
    case ctGreater: return u" > ";
    case ctLessOrEqu: return u" <= ";
    case ctGreaterOrEqu: return u" >= ";
    default: return nullptr;
  }
}

class Printer {
 public:
  Printer(std::vector<String>& out, String& error) : out_(out), error_(error) {}

  bool Block(const TVoActions& actions, const TVariable* locals, bool isSub, bool showVariables,
             int tabs, int depth) {
    if (depth > kMaxPrintDepth) {
      error_ = u"The actions are nested too deeply to convert to script!";
      return false;
    }
    if (showVariables) Header(locals, isSub);
    out_.push_back(Blanks(tabs) + u"{");
    for (const auto& a : actions.Actions) {
      if (!a) continue;
      if (!Statement(*a, tabs, depth)) return false;
    }
    if (showVariables) out_.push_back(Blanks(tabs + 2));
    out_.push_back(Blanks(tabs) + u"}");
    if (showVariables) out_.push_back(u"`-----end-----`");
    return true;
  }

 private:
  void Header(const TVariable* locals, bool isSub) {
    bool any = locals && !locals->ArrayValue.empty();
    if (!isSub)
      out_.push_back(any ? u"`-----Local Variables-----`" : u"`You can add local variables here`");
    else if (any)
      out_.push_back(u"`Local Variables inherited, do not edit`");
    if (locals)
      for (const auto& v : locals->ArrayValue)
        if (v) out_.push_back(VariableTypeName(v->VarType) + u" " + v->VarName + u";");
    out_.push_back(String());
    out_.push_back(u"`-----begin-----`");
  }

  bool Statement(const TVoAction& a, int tabs, int depth) {
    const String indent = Blanks(tabs + 2);
    const TCommandType c = a.Command;
    switch (c) {
      case ctIfThenElse:
        out_.push_back(indent + u"if " + a.Param1);
        if (!Block(a.Actions1, nullptr, true, false, tabs + 2, depth + 1)) return false;
        if (!a.Actions2.Actions.empty()) {
          out_.push_back(indent + u"else");
          if (!Block(a.Actions2, nullptr, true, false, tabs + 2, depth + 1)) return false;
        }
        return true;
      case ctLoop:
        out_.push_back(indent + u"loop (" + a.Param1 + u", " + a.Param2 + u")");
        return Block(a.Actions1, nullptr, true, false, tabs + 2, depth + 1);
      case ctCallObjectMethod:
        out_.push_back(indent + a.Param1 + u"." + a.Param2 + u"(" +
                       JoinArguments(SplitArgumentLines(a.Param3), 1) + u");");
        return true;
      case ctCallMethod:
        out_.push_back(indent + u"[" + ScriptFamilyName(a.OptionInt) + u"]." + a.Param2 + u"(" +
                       JoinArguments(SplitArgumentLines(a.Param3), 0) + u");");
        return true;
      case ctCallCustomMethod:
        out_.push_back(indent + a.Param1 + u";");
        return true;
      case ctAssign:
        out_.push_back(indent + a.Param1 + u" = " + a.Param2 + u";");
        return true;
      case ctNot:
        out_.push_back(indent + a.Param1 + u" = ! " + a.Param2 + u";");
        return true;
      default:
        break;
    }
    if (const char16_t* op = OperatorText(c)) {
      out_.push_back(indent + a.Param1 + u" = " + a.Param2 + op + a.Param3 + u";");
      return true;
    }
    if (c >= ctTrunc && c <= ctStrToDateTime) {
      String args = a.Param2;
      if (!a.Param3.empty()) args += u", " + a.Param3;
      out_.push_back(indent + a.Param1 + u" = " + ScriptConversionName(c) + u"(" + args + u");");
      return true;
    }
    error_ = u"Can not convert \"" + ScriptCommandDisplayName(c) + u"\" action to script!";
    return false;
  }

  std::vector<String>& out_;
  String& error_;
};

}  // namespace

bool PrintActionsScript(const TVoActions& actions, std::vector<String>& scripts,
                        const TVariable* localVariables, bool isSub, bool showVariables, int tabs,
                        String& error) {
  Printer printer(scripts, error);
  return printer.Block(actions, localVariables, isSub, showVariables, tabs, 0);
}

bool PrintActionsScript(const TVoActions& actions, std::vector<String>& scripts, String& error) {
  return PrintActionsScript(actions, scripts, &actions.Variables, false, true, 0, error);
}

bool ActionsToScripts(const TVoActions& actions, std::vector<String>& scripts,
                      const TVariable* localVariables, bool /*projectAction*/, bool isSub,
                      bool showVariables, int tabs) {
  String error;
  if (PrintActionsScript(actions, scripts, localVariables, isSub, showVariables, tabs, error))
    return true;
  ErrorBox(error);
  return false;
}

}  // namespace kv
