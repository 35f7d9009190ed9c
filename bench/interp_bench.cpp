// Interpreter speed on a mixed workload, beside the same programs written
// idiomatically in Lua 5.4 with locals, in the same run. Each program loops
// N times over one kind of work:
//   arithmetic   Integer and Float additions (i = i + 1; f = f + 1.5)
//   strings      conversion to text, concatenation, equality and order
//   control      If/Else on a computed condition inside a While loop
//   arrays       element lookups, count changes and count queries
//   methods      a custom method called with its parameters in variables
//   conversions  text to Integer and Float with a success flag, Trunc
// Every figure is CPU time (best of several runs; Lua is timed inside Lua,
// without its start-up). The ratio is interpreter time divided by Lua time
// (below 1: the interpreter is faster); the last line is their geometric mean.
// Each program's result is checked against the value worked out for it.
//
//   interp_bench [iterations [program]]   (one program: for a profiler)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "actions/Interpreter.h"
#include "model/Global.h"
#include "model/Project.h"

namespace {

using namespace kv;

// Act builds one action node with three text operands: a variable name, or a literal such as u"1"
// or the quoted text u"'id'". Callers nest actions by pushing them into the returned node's
// Actions1 or Actions2.
std::unique_ptr<TVoAction> Act(TCommandType c, const char16_t* p1, const char16_t* p2 = u"",
                               const char16_t* p3 = u"", int32_t option = 0) {
  auto a = std::make_unique<TVoAction>();
  a->Command = c;
  a->Param1 = p1;
  a->Param2 = p2;
  a->Param3 = p3;
  a->OptionInt = option;
  return a;
}

// The returned pointer stays valid as the list grows, because the vector moves the unique_ptrs and
// not the variables they own.
TVariable* Var(std::vector<std::unique_ptr<TVariable>>& list, const char16_t* name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->VarType = type;
  list.push_back(std::move(v));
  return list.back().get();
}

// The calling thread's CPU time leaves out time spent waiting. The Lua side times itself with
// os.clock, which is CPU time too.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// One program: its action list (script mode) with locals, a setup run
// before each timed run, the check of its result, and the Lua program.
struct Program {
  const char* name;
  // InterpreterSeconds passes list.Variables.ArrayValue as the locals vector, so each Var call
  // here becomes a local of the list.
  std::function<void(TVoActions& list, std::vector<std::unique_ptr<TVariable>>& locals, int n)> build;
  // Runs before every timed run and puts back the counters the previous run advanced; values set
  // only by build, such as n, keep them.
  std::function<void(TVoActions& list)> reset;
  // Runs once, after all runs, so it checks the state the last run left.
  std::function<bool(const TVoActions& list, int n)> check;
  std::string lua;  // body run with local n; must leave a local "result" to print
};

// Scans only the list's locals. A missing name ends the process instead of returning null, so a
// misspelt name in a reset or check stops the benchmark at once.
TVariable* Find(const TVoActions& list, const char16_t* name) {
  for (const auto& v : list.Variables.ArrayValue)
    if (v->VarName == name) return v.get();
  std::fprintf(stderr, "no variable %s\n", ToUtf8(name).c_str());
  std::exit(1);
}

std::vector<Program> Programs() {
  std::vector<Program> p;
  p.push_back({"arithmetic",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"i", vtInteger);
                 Var(v, u"f", vtFloat);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 // The check below expects i == n, so this loop runs its Actions1 body once for
                 // each unit of the variable n.
                 auto loop = Act(ctLoop, u"n", u"~");
                 loop->Actions1.Actions.push_back(Act(ctAdd, u"i", u"i", u"1"));
                 loop->Actions1.Actions.push_back(Act(ctAdd, u"f", u"f", u"1.5"));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 Find(list, u"i")->IntValue = 0;
                 Find(list, u"f")->FloatValue = 0;
               },
               [](const TVoActions& list, int n) {
                 // Exact float equality holds because every partial sum of 1.5 is a multiple of
                 // 0.5 and is represented exactly at these magnitudes.
                 return Find(list, u"i")->IntValue == n && Find(list, u"f")->FloatValue == 1.5 * n;
               },
               "local i, f = 0, 0.0\n"
               "for k = 1, n do i = i + 1; f = f + 1.5 end\n"
               "local result = i\n"});
  // k counts 0..n-1; t = IntToStr(k); u = 'id' + t; hits counts u == 'id7'
  // (once), other counts u <> t (always).
  p.push_back({"strings",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"k", vtInteger);
                 Var(v, u"t", vtString);
                 Var(v, u"u", vtString);
                 Var(v, u"b", vtBoolean);
                 Var(v, u"hits", vtInteger);
                 Var(v, u"other", vtInteger);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 auto loop = Act(ctLoop, u"n", u"~");
                 auto& body = loop->Actions1.Actions;
                 body.push_back(Act(ctIntToStr, u"t", u"k"));
                 body.push_back(Act(ctAdd, u"u", u"'id'", u"t"));
                 // b is true only when k is 7, which happens only when n > 7; the check tests for
                 // that.
                 body.push_back(Act(ctEqu, u"b", u"u", u"'id7'"));
                 // This node has no Actions2, so a false condition does nothing.
                 auto hit = Act(ctIfThenElse, u"b", u"", u"", -1);
                 hit->Actions1.Actions.push_back(Act(ctAdd, u"hits", u"hits", u"1"));
                 body.push_back(std::move(hit));
                 // u always carries the 'id' prefix that t lacks, so this comparison is true on
                 // every pass and other ends equal to n.
                 body.push_back(Act(ctInequ, u"b", u"u", u"t"));
                 auto low = Act(ctIfThenElse, u"b", u"", u"", -1);
                 low->Actions1.Actions.push_back(Act(ctAdd, u"other", u"other", u"1"));
                 body.push_back(std::move(low));
                 body.push_back(Act(ctAdd, u"k", u"k", u"1"));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 for (const char16_t* name : {u"k", u"hits", u"other"}) Find(list, name)->IntValue = 0;
               },
               [](const TVoActions& list, int n) {
                 return Find(list, u"hits")->IntValue == (n > 7 ? 1 : 0) && Find(list, u"other")->IntValue == n;
               },
               "local hits, other = 0, 0\n"
               "for k = 0, n - 1 do\n"
               "  local t = tostring(k)\n"
               "  local u = 'id' .. t\n"
               "  if u == 'id7' then hits = hits + 1 end\n"
               "  if u ~= t then other = other + 1 end\n"
               "end\n"
               "local result = other\n"});
  // While k < n: if k < half then x = x + 2 else y = y + 3.
  p.push_back({"control",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"k", vtInteger);
                 Var(v, u"x", vtInteger);
                 Var(v, u"y", vtInteger);
                 Var(v, u"go", vtBoolean);
                 Var(v, u"low", vtBoolean);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 Var(v, u"half", vtInteger)->IntValue = n / 2;
                 // The loop tests go, which reset sets to true; the last action of the body
                 // recomputes it as k < n.
                 auto loop = Act(ctWhileDo, u"go", u"", u"", 0);
                 auto& body = loop->Actions1.Actions;
                 body.push_back(Act(ctLess, u"low", u"k", u"half"));
                 auto branch = Act(ctIfThenElse, u"low", u"", u"", -1);
                 branch->Actions1.Actions.push_back(Act(ctAdd, u"x", u"x", u"2"));
                 branch->Actions2.Actions.push_back(Act(ctAdd, u"y", u"y", u"3"));
                 body.push_back(std::move(branch));
                 body.push_back(Act(ctAdd, u"k", u"k", u"1"));
                 body.push_back(Act(ctLess, u"go", u"k", u"n"));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 for (const char16_t* name : {u"k", u"x", u"y"}) Find(list, name)->IntValue = 0;
                 // Boolean true is stored here as IntValue -1; the arrays program sets grow the
                 // same way.
                 Find(list, u"go")->IntValue = -1;
               },
               [](const TVoActions& list, int n) {
                 // Example: n = 5 gives half = 2; k = 0 and 1 add 2 each (x = 4), and k = 2, 3 and
                 // 4 add 3 each (y = 9).
                 return Find(list, u"x")->IntValue == 2 * (n / 2) && Find(list, u"y")->IntValue == 3 * (n - n / 2);
               },
               "local k, x, y, half = 0, 0, 0, n // 2\n"
               "while k < n do\n"
               "  if k < half then x = x + 2 else y = y + 3 end\n"
               "  k = k + 1\n"
               "end\n"
               "local result = x + y\n"});
  // An array of 100 elements: each pass takes element j, counts the array,
  // grows it by one and shrinks it back every other pass; j cycles 0..99.
  p.push_back({"arrays",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"arr", vtArray);
                 Var(v, u"e", vtPointer);
                 Var(v, u"j", vtInteger);
                 Var(v, u"c", vtInteger);
                 Var(v, u"sum", vtInteger);
                 Var(v, u"wrap", vtBoolean);
                 Var(v, u"grow", vtBoolean);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 // This action sits before the loop in the same list, so every run starts again
                 // from 100 elements, even when the previous run ended at 101.
                 list.Actions.push_back(Act(ctArraySetCount, u"arr", u"100"));
                 auto loop = Act(ctLoop, u"n", u"~");
                 auto& body = loop->Actions1.Actions;
                 // j stays within 0..99, so the element read always exists whether the array holds
                 // 100 or 101 elements; the Lua version adds 1 for its 1-based tables.
                 body.push_back(Act(ctArrayGetElement, u"e", u"arr", u"j"));
                 body.push_back(Act(ctArrayGetCount, u"c", u"arr"));
                 body.push_back(Act(ctAdd, u"sum", u"sum", u"c"));
                 // grow starts true, so pass 0 counts 100 and then grows the array, and pass 1
                 // counts 101 and then shrinks it. Example: n = 3 gives 100 + 101 + 100 = 301 =
                 // 100 * 3 + 3 / 2.
                 auto resize = Act(ctIfThenElse, u"grow", u"", u"", -1);
                 resize->Actions1.Actions.push_back(Act(ctArraySetCount, u"arr", u"101"));
                 resize->Actions2.Actions.push_back(Act(ctArraySetCount, u"arr", u"100"));
                 body.push_back(std::move(resize));
                 body.push_back(Act(ctNot, u"grow", u"grow"));
                 body.push_back(Act(ctAdd, u"j", u"j", u"1"));
                 // Once j reaches 100 it is set back to 0, so it cycles through 0..99.
                 body.push_back(Act(ctGreaterOrEqu, u"wrap", u"j", u"100"));
                 auto back = Act(ctIfThenElse, u"wrap", u"", u"", -1);
                 back->Actions1.Actions.push_back(Act(ctAssign, u"j", u"0"));
                 body.push_back(std::move(back));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 for (const char16_t* name : {u"j", u"sum"}) Find(list, name)->IntValue = 0;
                 Find(list, u"grow")->IntValue = -1;
               },
               [](const TVoActions& list, int n) {
                 // Pass p (from 0) counts 100 when p is even, 101 when odd.
                 return Find(list, u"sum")->IntValue == 100 * n + n / 2;
               },
               "local arr = {}\n"
               "for j = 1, 100 do arr[j] = 0 end\n"
               "local j, sum, grow = 0, 0, true\n"
               "for k = 1, n do\n"
               "  local e = arr[j + 1]\n"
               "  sum = sum + #arr\n"
               "  if grow then arr[101] = 0 else arr[101] = nil end\n"
               "  grow = not grow\n"
               "  j = j + 1\n"
               "  if j >= 100 then j = 0 end\n"
               "end\n"
               "local result = sum\n"});
  // total = total + Scale(k, 3) through a custom method reading its
  // parameters from variables: r = a * b; r = r + 1.
  p.push_back({"methods",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"k", vtInteger);
                 Var(v, u"total", vtInteger);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 // a, b and r are project variables rather than locals, so the loop and the Scale
                 // method exchange values through them. InterpreterSeconds calls ResetProject just
                 // before build.
                 auto& globals = ZephraProject().Variables;
                 Var(globals, u"a", vtInteger);
                 Var(globals, u"b", vtInteger);
                 Var(globals, u"r", vtInteger);
                 auto method = std::make_unique<TVoActions>();
                 // ctCallCustomMethod below names the method by this same text, "Scale".
                 method->StringParam = u"Scale";
                 method->Actions.push_back(Act(ctMul, u"r", u"a", u"b"));
                 method->Actions.push_back(Act(ctAdd, u"r", u"r", u"1"));
                 ZephraProject().CustomMethods.ActionsGroup.push_back(std::move(method));
                 auto loop = Act(ctLoop, u"n", u"~");
                 auto& body = loop->Actions1.Actions;
                 body.push_back(Act(ctAssign, u"a", u"k"));
                 body.push_back(Act(ctAssign, u"b", u"3"));
                 body.push_back(Act(ctCallCustomMethod, u"Scale"));
                 body.push_back(Act(ctAdd, u"total", u"total", u"r"));
                 body.push_back(Act(ctAdd, u"k", u"k", u"1"));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 for (const char16_t* name : {u"k", u"total"}) Find(list, name)->IntValue = 0;
               },
               [](const TVoActions& list, int n) {
                 // The expected total is summed in uint32_t and cast to int32_t, so it matches a
                 // 32-bit wrapped result. For n = 300000 the true sum is about 1.35e11, far past
                 // 32 bits.
                 uint32_t total = 0;
                 for (int k = 0; k < n; ++k) total += static_cast<uint32_t>(3 * k + 1);
                 return Find(list, u"total")->IntValue == static_cast<int32_t>(total);
               },
               "local function scale(a, b) local r = a * b; return r + 1 end\n"
               "local total = 0\n"
               "for k = 0, n - 1 do total = total + scale(k, 3) end\n"
               "local result = total\n"});
  // t = IntToStr(k); i = StrToInt(t, ok); f = StrToFloat(t, ok);
  // f = f * 0.5; m = Trunc(f); sum = sum + i + m.
  p.push_back({"conversions",
               [](TVoActions& list, auto& v, int n) {
                 Var(v, u"k", vtInteger);
                 Var(v, u"t", vtString);
                 Var(v, u"i", vtInteger);
                 Var(v, u"m", vtInteger);
                 Var(v, u"f", vtFloat);
                 Var(v, u"ok", vtBoolean);
                 Var(v, u"sum", vtInteger);
                 Var(v, u"n", vtInteger)->IntValue = n;
                 auto loop = Act(ctLoop, u"n", u"~");
                 auto& body = loop->Actions1.Actions;
                 body.push_back(Act(ctIntToStr, u"t", u"k"));
                 // Both conversions write their success flag to ok, which nothing reads
                 // afterwards.
                 body.push_back(Act(ctStrToInt, u"i", u"t", u"ok"));
                 body.push_back(Act(ctStrToFloat, u"f", u"t", u"ok"));
                 body.push_back(Act(ctMul, u"f", u"f", u"0.5"));
                 // k is never negative, so truncating toward zero equals flooring and m is k / 2.
                 // Example: k = 5 gives t = "5", i = 5, f = 2.5, m = 2, adding 7.
                 body.push_back(Act(ctTrunc, u"m", u"f"));
                 body.push_back(Act(ctAdd, u"sum", u"sum", u"i"));
                 body.push_back(Act(ctAdd, u"sum", u"sum", u"m"));
                 body.push_back(Act(ctAdd, u"k", u"k", u"1"));
                 list.Actions.push_back(std::move(loop));
               },
               [](TVoActions& list) {
                 for (const char16_t* name : {u"k", u"sum"}) Find(list, name)->IntValue = 0;
               },
               [](const TVoActions& list, int n) {
                 // Summed in unsigned 32 bits for the same wrap-around reason as the methods
                 // check.
                 uint32_t sum = 0;
                 for (int k = 0; k < n; ++k) sum += static_cast<uint32_t>(k + k / 2);
                 return Find(list, u"sum")->IntValue == static_cast<int32_t>(sum);
               },
               "local sum = 0\n"
               "for k = 0, n - 1 do\n"
               "  local t = tostring(k)\n"
               "  local i = math.tointeger(tonumber(t))\n"
               "  local f = tonumber(t) * 0.5\n"
               "  local m = math.tointeger(f >= 0 and math.floor(f) or math.ceil(f))\n"
               "  sum = sum + i + m\n"
               "end\n"
               "local result = sum\n"});
  return p;
}

// Seconds for one run of the program (best of runs).
double InterpreterSeconds(const Program& program, int n, int runs) {
  // Clears the project before build, in script mode, so the globals and custom method a program
  // adds start from a reset project.
  ResetProject(false, false, apstScript, 0);
  TVoActions list;
  // The list's variables must be an array, because build appends the locals to its ArrayValue.
  list.Variables.VarType = vtArray;
  program.build(list, list.Variables.ArrayValue, n);
  ActionContext context;
  // The context reads locals through list.Variables, the same container that Find scans.
  context.locals = &list.Variables;
  double best = 1e9;
  for (int r = 0; r < runs; ++r) {
    program.reset(list);
    double t0 = CpuSeconds();
    DoActions(list, context);
    best = std::min(best, CpuSeconds() - t0);
  }
  // A wrong result ends the process with an error, so no timing is printed for a program that
  // miscomputes.
  if (!program.check(list, n)) {
    std::fprintf(stderr, "%s: wrong result\n", program.name);
    std::exit(1);
  }
  return best;
}

// Runs the Lua program; answers its seconds, best of runs (-1: no Lua).
double LuaSeconds(const Program& program, int n, int runs) {
  // The prefix defines n and starts the clock before the program's body. The suffix prints the
  // seconds followed by result, and atof below reads only the leading number.
  std::string script = "local n = " + std::to_string(n) + "\nlocal c = os.clock()\n" + program.lua +
                       "local s = os.clock() - c\nio.write(string.format('%.9f %s\\n', s, tostring(result)))\n";
  std::string path = "/tmp/kv_interp_bench_" + std::string(program.name) + ".lua";
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return -1;
  std::fputs(script.c_str(), f);
  std::fclose(f);
  double best = -1;
  for (int r = 0; r < runs; ++r) {
    // stderr is merged into the pipe, so a Lua error message lands in line and is printed by the
    // failure branch.
    FILE* p = popen(("lua5.4 " + path + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    char line[512] = {};
    double s = -1;
    if (std::fgets(line, sizeof line, p) != nullptr) s = std::atof(line);
    // If Lua prints an error, atof gives 0 rather than a negative value, and it is the nonzero
    // exit status that flags the failure; a negative s means no line was read.
    if (pclose(p) != 0 || s < 0) {
      std::fprintf(stderr, "%s: lua failed: %s", program.name, line);
      return -1;
    }
    // -1 means no run has been recorded yet.
    best = best < 0 ? s : std::min(best, s);
  }
  // The script file is removed only after all runs succeed; the early returns leave it in place.
  std::remove(path.c_str());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number gives 0 iterations.
  const int n = argc > 1 ? std::atoi(argv[1]) : 300000;
  const int runs = 5;
  InstallDefaultPlatform();
  std::printf("%d iterations per program, best of %d runs, CPU time\n", n, runs);
  std::printf("%-12s %12s %12s %8s\n", "program", "interpreter", "lua5.4", "ratio");
  double logSum = 0;
  int counted = 0;
  double worst = 0;
  for (const Program& program : Programs()) {
    // With a second argument, only the program with exactly that name runs.
    if (argc > 2 && std::string(argv[2]) != program.name) continue;
    const double mine = InterpreterSeconds(program, n, runs);
    const double lua = LuaSeconds(program, n, runs);
    // A Lua time of zero or less counts as unavailable and is left out of the mean and the highest
    // ratio.
    if (lua <= 0) {
      std::printf("%-12s %9.2f ms %12s\n", program.name, mine * 1000, "n/a");
      continue;
    }
    const double ratio = mine / lua;
    // Summing logarithms and taking exp of their average gives the geometric mean, so one extreme
    // ratio affects it less than an arithmetic mean would.
    logSum += std::log(ratio);
    ++counted;
    worst = std::max(worst, ratio);
    std::printf("%-12s %9.2f ms %9.2f ms %8.2f\n", program.name, mine * 1000, lua * 1000, ratio);
  }
  // Clears the project state that the last program left before the program exits.
  ResetProject(false, false, apstNone, 0);
  if (counted > 0)
    std::printf("geometric mean of the ratios: %.2f (highest %.2f)\n", std::exp(logSum / counted), worst);
  return 0;
}
