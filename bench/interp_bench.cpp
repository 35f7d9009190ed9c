// Interpreter speed: a loop of 1,000,000 iterations whose body adds 1 to an
// Integer variable and 1.5 to a Float variable, run by the action
// interpreter, beside the same loop in Lua 5.4 and Python 3 (timed inside
// those interpreters, so their start-up is not counted). Every figure is
// CPU time, best of several runs; the ratios are interpreter time divided by
// the other time (below 1: the interpreter is faster).
//
//   interp_bench [iterations]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <time.h>

#include "actions/Interpreter.h"
#include "model/Global.h"
#include "model/Project.h"

namespace {

using namespace kv;

std::unique_ptr<TVoAction> Act(TCommandType c, const char16_t* p1, const char16_t* p2 = u"",
                               const char16_t* p3 = u"") {
  auto a = std::make_unique<TVoAction>();
  a->Command = c;
  a->Param1 = p1;
  a->Param2 = p2;
  a->Param3 = p3;
  return a;
}

TVariable* Local(TVoActions& list, const char16_t* name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->VarType = type;
  list.Variables.ArrayValue.push_back(std::move(v));
  return list.Variables.ArrayValue.back().get();
}

// CPU time of this thread: like os.clock() in Lua and time.process_time()
// in Python, it leaves out the time other processes take on a busy machine.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Seconds for one run of the interpreter's loop (best of runs).
double InterpreterSeconds(int iterations, bool scriptMode, int runs) {
  ResetProject(false, false, scriptMode ? apstScript : apstNone, 0);
  TVoActions list;
  TVariable* i = Local(list, u"i", vtInteger);
  TVariable* f = Local(list, u"f", vtFloat);
  TVariable* n = Local(list, u"n", vtInteger);
  n->IntValue = iterations;
  const char16_t* I = scriptMode ? u"i" : u"~i";
  const char16_t* F = scriptMode ? u"f" : u"~f";
  auto loop = Act(ctLoop, scriptMode ? u"n" : u"~n", u"~");
  loop->Actions1.Actions.push_back(Act(ctAdd, I, I, u"1"));
  loop->Actions1.Actions.push_back(Act(ctAdd, F, F, u"1.5"));
  list.Actions.push_back(std::move(loop));
  ActionContext context;
  context.locals = &list.Variables;
  double best = 1e9;
  for (int r = 0; r < runs; ++r) {
    i->IntValue = 0;
    f->FloatValue = 0;
    double t0 = CpuSeconds();
    DoActions(list, context);
    double s = CpuSeconds() - t0;
    best = std::min(best, s);
  }
  if (i->IntValue != iterations || f->FloatValue != 1.5 * iterations) {
    std::fprintf(stderr, "wrong result: i=%d f=%g\n", i->IntValue, f->FloatValue);
    std::exit(1);
  }
  return best;
}

// Runs a command that prints seconds on its last line; -1 when it fails.
double ExternalSeconds(const std::string& command) {
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return -1;
  char line[256];
  double value = -1;
  while (std::fgets(line, sizeof line, p) != nullptr) value = std::atof(line);
  if (pclose(p) != 0) return -1;
  return value;
}

double BestOf(const std::string& command, int runs) {
  double best = -1;
  for (int r = 0; r < runs; ++r) {
    double s = ExternalSeconds(command);
    if (s < 0) return -1;
    best = best < 0 ? s : std::min(best, s);
  }
  return best;
}

void Row(const char* name, double seconds, double interpreter) {
  if (seconds < 0) {
    std::printf("%-28s not available\n", name);
    return;
  }
  std::printf("%-28s %9.2f ms   interpreter / this = %.2f\n", name, seconds * 1000, interpreter / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = 9;
  const std::string n = std::to_string(iterations);
  double script = InterpreterSeconds(iterations, true, runs);
  double list = InterpreterSeconds(iterations, false, runs);
  double luaLocals = BestOf("lua5.4 -e 'local c=os.clock() local i,f=0,0.0 for k=1," + n +
                                " do i=i+1 f=f+1.5 end print(os.clock()-c)'",
                            runs);
  double luaGlobals = BestOf("lua5.4 -e 'local c=os.clock() i,f=0,0.0 for k=1," + n +
                                 " do i=i+1 f=f+1.5 end print(os.clock()-c)'",
                             runs);
  double python = BestOf("python3 -c 'import time\n"
                         "def run():\n"
                         "  i=0\n  f=0.0\n"
                         "  for k in range(" + n + "):\n"
                         "    i+=1\n    f+=1.5\n"
                         "t=time.process_time()\nrun()\nprint(time.process_time()-t)'",
                         runs);
  std::printf("%d iterations, Integer and Float adds, best of %d runs\n", iterations, runs);
  std::printf("%-28s %9.2f ms\n", "interpreter (script mode)", script * 1000);
  std::printf("%-28s %9.2f ms\n", "interpreter (list mode)", list * 1000);
  Row("lua5.4 (locals)", luaLocals, script);
  Row("lua5.4 (globals)", luaGlobals, script);
  Row("python3 (function locals)", python, script);
  return 0;
}
