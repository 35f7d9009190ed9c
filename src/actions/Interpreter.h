// The action interpreter: runs action lists (DoActions), dispatches each
// command to the window (IActionForm::DoAction), the project executor
// (DoProjectAction: exit, message boxes, control flow, custom methods, the
// host's application commands) and the variable executor (Check.h).
//
// A run starts when DoActions is entered from outside the interpreter. Names
// in the run's actions are resolved once per run, when a list is first
// executed in it: nothing can change what a name refers to while a run goes
// on (variables are added, renamed and removed only by the designer, and a
// window stays alive until its outermost list returns), so the per-action
// work is the command itself.
#pragma once
#include "actions/ActionContext.h"

namespace kv {

// Runs list in context: stops at once, and before every action, when
// ExitRequested is set. Action errors propagate (ActionError.h).
void DoActions(const TVoActions& list, const ActionContext& context);
void DoActions(const TVoActions& list, IActionForm* form, IActionForm* modalForm, TVariable* locals,
               IActionSession* session = nullptr);

// Runs an event's list and reports an action error in the standard error
// box ("Error"), once; answers false after an error. Use at every event
// boundary (click, timer, start and exit actions).
bool RunEventActions(const TVoActions& list, const ActionContext& context);

// The project commands, run on their own (no cached resolution).
bool DoProjectAction(const TVoAction& action, ActionContext& context);

// Built-in If conditions (OptionInt >= 0); false when not evaluable.
bool CheckIfCondition(const TVoAction& action, const ActionContext& context, bool& result);

// The list of group whose name (StringParam) is name: exact in list mode,
// without letter case in script mode; nullptr when none.
TVoActions* FindActionsByName(const TVoActionsGroup& group, StringView name);
// Every list of the group with that name, in order, by the same rule.
void FindAllActionsByName(const TVoActionsGroup& group, StringView name, std::vector<TVoActions*>& out);

// A window's custom method (TZephraForm.CallCustomMethod) or a custom event
// of a window or object, run by name with the window and the list's own
// locals; false when there is no list of that name. Action errors propagate.
bool CallFormCustomMethod(IActionForm& form, const TVoActionsGroup& methods, StringView name,
                          IActionSession* session = nullptr);

// Project custom methods by name (naming mode of the project); in a web
// session the session's copies.
TVoActions* FindProjectCustomMethod(StringView name, IActionSession* session = nullptr);
bool CallProjectCustomMethod(StringView name, IActionSession* session = nullptr);

// Runs the result actions of a ctShowPageModal after the modal window
// closed, with that window as the modal-result window.
void RunModalResultActions(const TVoAction& action, const ActionContext& context,
                           IActionForm* modalWindow);

// Custom methods calling custom methods are nested at most this deep; the
// next call fails with an action error that ends the chain in every mode:
// "Custom method calls are nested too deeply (more than 256): \"<name>\"."
constexpr int kMaxCustomMethodDepth = 256;

}  // namespace kv
