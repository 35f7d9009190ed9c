// The interpreter. A run compiles each list the first time it executes it:
// one CompiledAction per action, with its variable parameters resolved and
// its literals read, the variables of If, While and Loop looked up, and the
// target of a custom-method call remembered. Nested lists are compiled on
// first use, so a loop body is compiled once however often it runs.
#include "actions/Interpreter.h"

#include <chrono>

#include <atomic>
#include <deque>
#include <map>
#include <vector>

#include "actions/ActionError.h"
#include "actions/Arguments.h"
#include "actions/Check.h"
#include "actions/Literals.h"
#include "actions/MessageCommand.h"
#include "actions/MethodCall.h"
#include "actions/VariableCommands.h"
#include "actions/Variables.h"
#include "model/Global.h"

namespace kv {
namespace {

// The common case of the arithmetic commands, inline: an Integer or Float
// result with operands of the accepted kinds, read from a compact copy of
// the resolution. It answers false whenever the general executor would do
// anything else (raise an error, concatenate), and that executor then runs
// the command with the full rules.
struct FastOperand {
  TVariable* var = nullptr;
  int32_t intValue = 0;
  bool intOk = false, floatOk = false;
  double floatValue = 0;
};

struct FastArithmetic {
  TVariable* result = nullptr;  // nullptr: not an arithmetic command
  uint8_t op = 0;
  bool varOpLiteral = false;  // result and x are variables, y a literal, op + - *
  FastOperand x, y;

  void From(const ResolvedVariableAction& v) {
    result = v.p[0].var;
    op = v.command;
    for (int i = 0; i < 2; ++i) {
      const ResolvedParam& p = v.p[i + 1];
      FastOperand& o = i == 0 ? x : y;
      o.var = p.var;
      o.intValue = p.intValue;
      o.intOk = p.intOk;
      o.floatOk = p.floatOk;
      o.floatValue = p.floatValue;
    }
    varOpLiteral = result != nullptr && x.var != nullptr && y.var == nullptr &&
                   (op == ctAdd || op == ctSub || op == ctMul);
  }

  static bool Integer(const FastOperand& p, int32_t& value) {
    if (p.var != nullptr) {
      if (p.var->VarType != vtInteger) return false;
      value = p.var->IntValue;
      return true;
    }
    value = p.intValue;
    return p.intOk;
  }
  static bool Float(const FastOperand& p, double& value) {
    if (p.var != nullptr) {
      if (p.var->VarType == vtFloat) value = p.var->FloatValue;
      else if (p.var->VarType == vtInteger) value = p.var->IntValue;
      else return false;
      return true;
    }
    value = p.floatValue;
    return p.floatOk;
  }

  // The commonest shape, "v = v op literal" with op one of + - *, has a
  // short path of its own; it gives exactly what the general path below
  // gives for the same types and otherwise defers to it.
  [[gnu::always_inline]] bool Run() const {
    if (varOpLiteral) {
      TVariable* r = result;
      const TVariable* v = x.var;
      if (r->VarType == vtInteger && v->VarType == vtInteger && y.intOk) {
        uint32_t a = static_cast<uint32_t>(v->IntValue), b = static_cast<uint32_t>(y.intValue);
        r->IntValue = static_cast<int32_t>(op == ctAdd ? a + b : op == ctSub ? a - b : a * b);
        return true;
      }
      if (r->VarType == vtFloat && v->VarType == vtFloat && y.floatOk) {
        double a = v->FloatValue, b = y.floatValue;
        r->FloatValue = op == ctAdd ? a + b : op == ctSub ? a - b : a * b;
        return true;
      }
    }
    return RunGeneral();
  }

  [[gnu::noinline]] bool RunGeneral() const {
    TVariable* r = result;
    if (r->VarType == vtInteger) {
      int32_t a, b;
      if (op == ctDiv || !Integer(x, a) || !Integer(y, b)) return false;
      uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
      r->IntValue = static_cast<int32_t>(op == ctAdd ? ua + ub : op == ctSub ? ua - ub : ua * ub);
      return true;
    }
    if (r->VarType == vtFloat) {
      double a, b;
      if (!Float(x, a) || !Float(y, b)) return false;
      switch (op) {
        case ctAdd:
          r->FloatValue = a + b;
          return true;
        case ctSub:
          r->FloatValue = a - b;
          return true;
        case ctMul:
          r->FloatValue = a * b;
          return true;
        default:
          if (b == 0) return false;
          r->FloatValue = a / b;
          return true;
      }
    }
    return false;
  }
};

// The commonest condition, an Integer comparison into a Boolean ("b = i < n",
// "b = i == 3"), inline. It answers false whenever the general executor
// would do anything else (another type, a Nil result, an error), and that
// executor then runs the command with the full rules.
struct FastCompare {
  TVariable* result = nullptr;  // nullptr: not a comparison
  TVariable* x = nullptr;
  TVariable* y = nullptr;  // nullptr: the literal
  int32_t literal = 0;
  bool literalOk = false;
  uint8_t op = 0;

  void From(const ResolvedVariableAction& v) {
    if (v.p[0].var == nullptr || v.p[1].var == nullptr) return;
    result = v.p[0].var;
    x = v.p[1].var;
    y = v.p[2].var;
    literal = v.p[2].intValue;
    literalOk = v.p[2].intOk;
    op = v.command;
  }

  [[gnu::always_inline]] bool Run() const {
    if (result->VarType != vtBoolean || x->VarType != vtInteger) return false;
    int32_t b;
    if (y != nullptr) {
      if (y->VarType != vtInteger) return false;
      b = y->IntValue;
    } else {
      if (!literalOk) return false;
      b = literal;
    }
    const int32_t a = x->IntValue;
    bool value;
    switch (op) {
      case ctEqu: value = a == b; break;
      case ctInequ: value = a != b; break;
      case ctLess: value = a < b; break;
      case ctGreater: value = a > b; break;
      case ctLessOrEqu: value = a <= b; break;
      default: value = a >= b; break;
    }
    result->IntValue = value ? -1 : 0;
    return true;
  }
};

struct CompiledList;

struct CompiledAction {
  const TVoAction* action = nullptr;
  uint8_t command = 0;
  FastArithmetic fast;                     // ctAdd .. ctDiv with a resolved result
  FastCompare compare;                     // ctEqu .. ctGreaterOrEqu with resolved variables
  ResolvedVariableAction* var = nullptr;  // variable commands
  TVariable* variable = nullptr;           // If (by variable), While, Loop count
  TVariable* breakVariable = nullptr;      // Loop
  CompiledList* list1 = nullptr;           // compiled on first use
  CompiledList* list2 = nullptr;
  bool methodLooked = false;               // custom method call
  TVoActions* method = nullptr;
  bool windowMethod = false;
  CompiledList* methodBody = nullptr;
};

struct CompiledList {
  const TVoActions* source = nullptr;
  std::vector<CompiledAction> actions;
};

// Nesting of lists and custom methods on this thread, across runs.
thread_local int t_depth = 0;
constexpr int kMaxListDepth = kMaxCustomMethodDepth;

class DepthGuard {
 public:
  DepthGuard(StringView methodName, bool method) {
    if (t_depth >= kMaxListDepth) {
      if (method)
        throw ActionError(u"Custom method calls are nested too deeply (more than 256): \"" + String(methodName) +
                              u"\".",
                          true);
      throw ActionError(u"Action lists are nested too deeply (more than 256 levels).", true);
    }
    ++t_depth;
  }
  ~DepthGuard() { --t_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

class Run {
 public:
  explicit Run(const ActionContext& context)
      : script_(ScriptNaming()), separator_(DecimalSeparator()), exit_(ExitRequestOf(context)),
        commandOnly_(ActionErrorStopsCommandOnly()),
        deadline_(context.session != nullptr ? context.session->Deadline() : nullptr) {}

  CompiledList* Compile(const TVoActions& list, const ActionContext& context);
  CompiledList* CompileMethod(const TVoActions& list, const ActionContext& context);
  void ExecList(CompiledList& list, const ActionContext& context);
  void ExecAction(CompiledAction& a, const ActionContext& context);
  // One control-flow action outside a list (DoProjectAction).
  void ExecSingle(const TVoAction& action, const ActionContext& context) {
    CompiledAction a;
    CompileAction(a, action, context);
    ExecAction(a, context);
  }

 private:
  CompiledList& Nested(CompiledAction& a, int which, const ActionContext& context);
  void ExecNested(CompiledAction& a, int which, const ActionContext& context);
  void ExecIf(CompiledAction& a, const ActionContext& context);
  void ExecWhile(CompiledAction& a, const ActionContext& context);
  void ExecLoop(CompiledAction& a, const ActionContext& context);
  void ExecCustomMethod(CompiledAction& a, const ActionContext& context);
  void ExecPageCustomMethods(StringView name, const ActionContext& context);
  void ExecOther(CompiledAction& a, const ActionContext& context);
  void CompileAction(CompiledAction& a, const TVoAction& action, const ActionContext& context);

  // ExitRequested, read atomically: a watchdog or another thread may set it.
  bool Exiting() const { return std::atomic_ref<bool>(exit_).load(std::memory_order_relaxed); }

  // The time limit of a web request, at loop back-edges and method calls.
  void CheckDeadline() {
    if (deadline_ != nullptr && DeadlinePassed(*deadline_))
      throw ActionError(u"The actions ran longer than the time limit and were stopped.", true);
  }

  bool script_;
  char16_t separator_;
  bool& exit_;
  bool commandOnly_;
  ActionDeadline* deadline_;
  std::deque<CompiledList> lists_;
  std::deque<ResolvedVariableAction> vars_;
  std::map<std::pair<const TVoActions*, const IActionForm*>, CompiledList*> methods_;
};

void Run::CompileAction(CompiledAction& a, const TVoAction& action, const ActionContext& context) {
  a.action = &action;
  a.command = action.Command;
  if (IsVariableCommand(action.Command)) {
    vars_.emplace_back();
    a.var = &vars_.back();
    ResolveVariableAction(action, context, script_, separator_, *a.var);
    if (action.Command >= ctAdd && action.Command <= ctDiv && a.var->p[0].var != nullptr) a.fast.From(*a.var);
    if (action.Command >= ctEqu && action.Command <= ctGreaterOrEqu) a.compare.From(*a.var);
    return;
  }
  switch (action.Command) {
    case ctIfThenElse:
      if (action.OptionInt < 0) a.variable = FindActionVariable(action.Param1, context, script_);
      break;
    case ctWhileDo:
      a.variable = FindActionVariable(action.Param1, context, script_);
      break;
    case ctLoop:
      a.variable = FindActionVariable(action.Param1, context, script_);
      if (!(action.Param2.empty() || action.Param2 == u"~"))
        a.breakVariable = FindActionVariable(action.Param2, context, script_);
      break;
    default:
      break;
  }
}

CompiledList* Run::Compile(const TVoActions& list, const ActionContext& context) {
  lists_.emplace_back();
  CompiledList* c = &lists_.back();
  c->source = &list;
  c->actions.reserve(list.Actions.size());
  for (const auto& action : list.Actions) {
    if (!action) continue;  // a missing action record is skipped
    c->actions.emplace_back();
    CompileAction(c->actions.back(), *action, context);
  }
  return c;
}

CompiledList* Run::CompileMethod(const TVoActions& list, const ActionContext& context) {
  auto key = std::make_pair(&list, static_cast<const IActionForm*>(context.form));
  auto it = methods_.find(key);
  if (it != methods_.end()) return it->second;
  CompiledList* c = Compile(list, context);
  methods_.emplace(key, c);
  return c;
}

[[gnu::always_inline]] inline void Run::ExecList(CompiledList& list, const ActionContext& context) {
  // ExitRequested is tested before every action. Fast arithmetic and
  // comparisons cannot set it, so the test is made on entry and after every
  // other action, which sees the same flag at the same points.
  if (Exiting()) return;
  for (CompiledAction& a : list.actions) {
    if (a.fast.result != nullptr) {
      if (a.fast.Run()) continue;
    } else if (a.compare.result != nullptr && a.compare.Run()) {
      continue;
    }
    if (!commandOnly_) {
      ExecAction(a, context);
    } else {
      try {
        ExecAction(a, context);
      } catch (const ActionError& e) {
        if (e.EndsChain()) throw;  // the command stops; the list goes on
      }
    }
    if (Exiting()) return;
  }
}

void Run::ExecAction(CompiledAction& a, const ActionContext& context) {
  if (a.var != nullptr) {
    ExecuteVariableAction(*a.var);
    return;
  }
  switch (a.command) {
    case ctIfThenElse:
      ExecIf(a, context);
      break;
    case ctWhileDo:
      ExecWhile(a, context);
      break;
    case ctLoop:
      ExecLoop(a, context);
      break;
    case ctCallCustomMethod:
      ExecCustomMethod(a, context);
      break;
    default:
      ExecOther(a, context);
      return;
  }
  if (Exiting() && context.form != nullptr) context.form->ExitRequestedClose();
}

CompiledList& Run::Nested(CompiledAction& a, int which, const ActionContext& context) {
  CompiledList*& slot = which == 1 ? a.list1 : a.list2;
  if (slot == nullptr) slot = Compile(which == 1 ? a.action->Actions1 : a.action->Actions2, context);
  return *slot;
}

void Run::ExecNested(CompiledAction& a, int which, const ActionContext& context) {
  CompiledList& list = Nested(a, which, context);
  if (list.actions.empty()) return;
  DepthGuard guard({}, false);
  ExecList(list, context);
}

void Run::ExecIf(CompiledAction& a, const ActionContext& context) {
  const TVoAction& action = *a.action;
  ActionContext nested = context;
  nested.modalForm = nullptr;  // the branches see no modal-result window
  if (action.OptionInt < 0) {
    if (action.Param1.empty() || (action.Actions1.Actions.empty() && action.Actions2.Actions.empty())) return;
    if (a.variable == nullptr || a.variable->VarType != vtBoolean) return;
    ExecNested(a, a.variable->IntValue != 0 ? 1 : 2, nested);
    return;
  }
  bool result;
  if (!CheckIfCondition(action, context, result)) return;
  ExecNested(a, result ? 1 : 2, nested);
}

void Run::ExecWhile(CompiledAction& a, const ActionContext& context) {
  const TVoAction& action = *a.action;
  if (action.Param1.empty() || action.Actions1.Actions.empty()) return;
  TVariable* v = a.variable;
  if (v == nullptr || v->VarType != vtBoolean) return;
  const bool whileTrue = action.OptionInt == 0;
  CompiledList& body = Nested(a, 1, context);
  if (body.actions.empty()) return;
  DepthGuard guard({}, false);
  while (!Exiting() && (v->IntValue != 0) == whileTrue) {
    CheckDeadline();
    ExecList(body, context);
  }
}

void Run::ExecLoop(CompiledAction& a, const ActionContext& context) {
  const TVoAction& action = *a.action;
  if (action.Param1.empty() || action.Actions1.Actions.empty()) return;
  if (a.variable == nullptr || a.variable->VarType != vtInteger) return;
  const int32_t count = a.variable->IntValue;
  if (count <= 0) return;
  TVariable* stop = a.breakVariable != nullptr && a.breakVariable->VarType == vtBoolean ? a.breakVariable : nullptr;
  CompiledList& body = Nested(a, 1, context);
  if (body.actions.empty()) return;
  DepthGuard guard({}, false);
  for (int32_t i = 0; i < count && !Exiting(); ++i) {
    if (stop != nullptr && stop->IntValue != 0) break;
    CheckDeadline();
    ExecList(body, context);
  }
}

void Run::ExecCustomMethod(CompiledAction& a, const ActionContext& context) {
  const TVoAction& action = *a.action;
  if (action.Param1.empty()) return;
  if (context.form != nullptr && context.form->IsWebPage()) {
    ExecPageCustomMethods(action.Param1, context);
    return;
  }
  if (!a.methodLooked) {
    a.methodLooked = true;
    if (context.form != nullptr && (a.method = context.form->FindCustomMethod(action.Param1)) != nullptr) {
      a.windowMethod = true;
    } else {
      a.method = FindProjectCustomMethod(action.Param1, context.session);
    }
  }
  if (a.method == nullptr) return;
  ActionContext inner;
  // Project methods run without a window on the desktop; a web page runs
  // the session's methods as its own (its commands, its objects).
  inner.form = a.windowMethod || (context.form != nullptr && context.form->IsWebPage()) ? context.form : nullptr;
  inner.session = context.session;
  inner.locals = &a.method->Variables;
  if (a.methodBody == nullptr) a.methodBody = CompileMethod(*a.method, inner);
  CheckDeadline();
  DepthGuard guard(action.Param1, true);
  ExecList(*a.methodBody, inner);
}

// A web page runs every custom method of its own with that name; when it
// has none, every one of the session's, as its own (its commands, its
// objects). A page change or an exit stops the rest.
void Run::ExecPageCustomMethods(StringView name, const ActionContext& context) {
  std::vector<TVoActions*> methods;
  context.form->FindCustomMethods(name, methods);
  if (methods.empty() && context.session != nullptr) context.session->FindCustomMethods(name, methods);
  for (TVoActions* method : methods) {
    if (Exiting()) return;
    ActionContext inner;
    inner.form = context.form;
    inner.session = context.session;
    inner.locals = &method->Variables;
    CompiledList* body = CompileMethod(*method, inner);
    CheckDeadline();
    DepthGuard guard(name, true);
    ExecList(*body, inner);
  }
}

void Run::ExecOther(CompiledAction& a, const ActionContext& context) {
  ActionContext ctx = context;
  // A window's own command may end the application too (App.Exit called
  // on an object of the window).
  if (context.form == nullptr || !context.form->DoAction(*a.action, ctx)) DoProjectAction(*a.action, ctx);
  if (Exiting() && context.form != nullptr) context.form->ExitRequestedClose();
}

}  // namespace

int64_t DeadlineClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool DeadlinePassed(ActionDeadline& deadline) {
  if (deadline.expired) return true;
  if (deadline.countdown != 0) {
    --deadline.countdown;
    return false;
  }
  deadline.countdown = ActionDeadline::kClockEvery - 1;
  deadline.expired = DeadlineClockMs() >= deadline.atMs;
  return deadline.expired;
}

bool& ExitRequestOf(const ActionContext& context) {
  return context.session != nullptr ? context.session->ExitRequest() : Process().ExitRequested;
}

void DoActions(const TVoActions& list, const ActionContext& context) {
  if (std::atomic_ref<bool>(ExitRequestOf(context)).load(std::memory_order_relaxed) || list.Actions.empty())
    return;
  Run run(context);
  CompiledList* compiled = run.Compile(list, context);
  try {
    DepthGuard guard({}, false);
    run.ExecList(*compiled, context);
  } catch (const ActionError& e) {
    // In a web player even the nesting limit only ends this chain quietly.
    if (!(e.EndsChain() && ActionErrorStopsCommandOnly())) throw;
  }
}

void DoActions(const TVoActions& list, IActionForm* form, IActionForm* modalForm, TVariable* locals,
               IActionSession* session) {
  ActionContext context;
  context.form = form;
  context.modalForm = modalForm;
  context.locals = locals;
  context.session = session;
  DoActions(list, context);
}

bool RunEventActions(const TVoActions& list, const ActionContext& context) {
  try {
    DoActions(list, context);
    return true;
  } catch (const ActionError& e) {
    ErrorBox(e.Message());
  } catch (const std::exception& e) {
    ErrorBox(FromUtf8(e.what()));
  }
  return false;
}

bool DoProjectAction(const TVoAction& action, ActionContext& context) {
  switch (action.Command) {
    case ctExit:
      std::atomic_ref<bool>(ExitRequestOf(context)).store(true, std::memory_order_relaxed);
      return true;
    case ctMessage: {
      int which = ShowActionMessage(action.Param1, action.Param2, action.OptionInt);
      if (which != 0) {
        ActionContext nested = context;
        nested.modalForm = nullptr;
        DoActions(which == 1 ? action.Actions1 : action.Actions2, nested);
      }
      return true;
    }
    case ctCallMethod:
      DoCallMethod(action, context);
      return true;
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground:
    case ctApplicationMinimize:
    case ctApplicationRestore:
    case ctOpenDatabase:
    case ctCloseDatabase:
    case ctShellExecute:
      return ActionHost().DoProjectCommand(action, context);
    case ctIfThenElse:
    case ctWhileDo:
    case ctLoop:
    case ctCallCustomMethod: {
      Run run(context);
      run.ExecSingle(action, context);
      return true;
    }
    default:
      if (IsVariableCommand(action.Command)) {
        String unused;
        return DoVariableAction(const_cast<TVoAction&>(action), context, unused, false);
      }
      return false;  // window commands do nothing without a window
  }
}

bool CheckIfCondition(const TVoAction& action, const ActionContext& context, bool& result) {
  const int condition = action.OptionInt;
  switch (condition) {
    case 0:
    case 1:
    case 2:
      if (context.modalForm == nullptr) return false;
      result = context.modalForm->FormResult() == condition;
      return true;
    case 3:
    case 4:
    case 5:
      if (context.form == nullptr) return false;
      return context.form->CheckObjectCondition(condition, action.Param1, action.Param2, result);
    case 6:
      if (context.session != nullptr) return context.session->DatabaseActive(action.Param1, result);
      return ActionHost().DatabaseActive(action.Param1, result);
    default:
      return false;
  }
}

TVoActions* FindActionsByName(const TVoActionsGroup& group, StringView name) {
  const bool script = ScriptNaming();
  for (const auto& list : group.ActionsGroup) {
    if (!list) continue;
    if (script ? SameText(list->StringParam, name) : list->StringParam == name) return list.get();
  }
  return nullptr;
}

void FindAllActionsByName(const TVoActionsGroup& group, StringView name, std::vector<TVoActions*>& out) {
  const bool script = ScriptNaming();
  for (const auto& list : group.ActionsGroup)
    if (list && (script ? SameText(list->StringParam, name) : list->StringParam == name)) out.push_back(list.get());
}

bool CallFormCustomMethod(IActionForm& form, const TVoActionsGroup& methods, StringView name,
                          IActionSession* session) {
  TVoActions* list = FindActionsByName(methods, name);
  if (list == nullptr) return false;
  ActionContext context;
  context.form = &form;
  context.session = session;
  context.locals = &list->Variables;
  DoActions(*list, context);
  return true;
}

TVoActions* FindProjectCustomMethod(StringView name, IActionSession* session) {
  if (session != nullptr) return session->FindCustomMethod(name);
  return FindActionsByName(ZephraProject().CustomMethods, name);
}

bool CallProjectCustomMethod(StringView name, IActionSession* session) {
  TVoActions* method = FindProjectCustomMethod(name, session);
  if (method == nullptr) return false;
  ActionContext context;
  context.session = session;
  context.locals = &method->Variables;
  DoActions(*method, context);
  return true;
}

void RunModalResultActions(const TVoAction& action, const ActionContext& context, IActionForm* modalWindow) {
  ActionContext nested = context;
  nested.modalForm = modalWindow;
  DoActions(action.Actions1, nested);
}

}  // namespace kv
