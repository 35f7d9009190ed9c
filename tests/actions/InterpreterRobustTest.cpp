// Random action lists (fixed seed) never crash the process: unknown command
// numbers, missing nested lists and records, absurd parameters, deep nesting
// and runaway loops. Loops the generator makes mostly end by construction;
// a watchdog thread sets ExitRequested for the rest (the interpreter itself
// keeps no iteration limit).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "ActionTestUtil.h"
#include "support/SmallStack.h"

namespace kv::test {
namespace {

class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit)
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
            fired_ = true;
            std::atomic_ref<bool>(Process().ExitRequested).store(true, std::memory_order_relaxed);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  bool fired() const { return fired_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Names of variables (declared below) and literals of every kind.
  String Param() {
    static const char16_t* const pool[] = {
        u"i",  u"f",  u"s",  u"b",  u"c",  u"d",   u"o",    u"n",    u"arr",  u"fi",   u"g",
        u"~i", u"~~g", u"~",  u"",  u"0",  u"1",   u"-1",   u"3",    u"2147483647", u"-2147483648",
        u"$FFFFFFFF", u"1.5", u"1e308", u"-0", u"true", u"nil", u"'q'", u"\"x\"", u"abc", u"0012",
        u"\r\n\r\n", u"a - b", u"1000000", u"99999999999999999999", u"$", u"'", u"e5"};
    if (Pick(50) == 0) return String(static_cast<size_t>(Pick(3000)), u'x');
    return pool[Pick(static_cast<int>(std::size(pool)))];
  }
  // Targets never include the loop counters and while variables.
  String Target() {
    static const char16_t* const targets[] = {u"i", u"f", u"s", u"b", u"c", u"d", u"o", u"n", u"arr", u"fi", u"g", u"zz"};
    return targets[Pick(static_cast<int>(std::size(targets)))];
  }

  // Missing records only where the model's release code is not involved
  // (ClearActions expects every record to be present).
  bool allowMissing = true;

  void Fill(TVoActions& list, int depth, int whileVar = -1, bool whileTrue = true) {
    if (whileVar >= 0) {  // the body first makes its loop's condition false
      list.Actions.push_back(Act(ctAssign, whileVar == 0 ? u"w0" : u"w1", whileTrue ? u"false" : u"true"));
    }
    int n = Pick(6);
    for (int k = 0; k < n; ++k) {
      if (allowMissing && Pick(20) == 0) {
        list.Actions.push_back(nullptr);
        continue;
      }
      auto a = std::make_unique<TVoAction>();
      int command = Pick(100) < 70 ? ctAssign + Pick(28) : Pick(90);
      a->Command = static_cast<TCommandType>(command);
      a->Param1 = IsVariableCommand(command) ? Target() : Param();
      a->Param2 = Param();
      a->Param3 = Param();
      a->OptionInt = Pick(4) == 0 ? Pick(10) - 2 : (Pick(2) ? -1 : 0);
      a->OptionBool = Pick(2) == 1;
      if (command == ctLoop) {
        a->Param1 = Pick(2) ? u"lc0" : u"lc1";
        a->Param2 = Pick(2) ? u"~" : u"b";
      }
      int w = Pick(2);
      if (command == ctWhileDo) a->Param1 = w == 0 ? u"w0" : u"w1";
      if (command == ctCallCustomMethod) a->Param1 = Pick(2) ? u"m0" : u"M1";
      if (depth < 4 && (command == ctIfThenElse || command == ctLoop || command == ctWhileDo ||
                        command == ctMessage || Pick(10) == 0)) {
        Fill(a->Actions1, depth + 1, command == ctWhileDo ? w : -1, a->OptionInt == 0);
        if (Pick(2)) Fill(a->Actions2, depth + 1);
      }
      list.Actions.push_back(std::move(a));
    }
  }

 private:
  std::mt19937 rng_;
};

void Declare(std::vector<std::unique_ptr<TVariable>>& vars) {
  IntVar(vars, u"i", 1);
  FloatVar(vars, u"f", 2.5);
  StrVar(vars, u"s", u"'s'");
  BoolVar(vars, u"b", false);
  AddVar(vars, u"c", vtColor);
  AddVar(vars, u"d", vtDateTime);
  AddVar(vars, u"o", vtPointer);
  AddVar(vars, u"n", vtNil);
  AddVar(vars, u"arr", vtArray);
  IntVar(vars, u"lc0", 2);
  IntVar(vars, u"lc1", 3);
  BoolVar(vars, u"w0", true);
  BoolVar(vars, u"w1", false);
}

class InterpreterRobustTest : public ActionTest {};

TEST_F(InterpreterRobustTest, RandomActionListsNeverCrash) {
  Generator gen(20240613);
  int watchdogStops = 0, completed = 0, stopped = 0;
  for (int round = 0; round < 1500; ++round) {
    const bool web = round % 5 == 4;
    UseMode(round % 2 ? apstScript : apstNone, web);
    list = TVoActions();
    Declare(Locals());
    IntVar(Globals(), u"g", 0);
    FloatVar(Globals(), u"fi", 0);
    for (const char16_t* name : {u"m0", u"M1"}) {
      ZephraProject().CustomMethods.ActionsGroup.push_back(std::make_unique<TVoActions>());
      TVoActions& m = *ZephraProject().CustomMethods.ActionsGroup.back();
      m.StringParam = name;
      Declare(m.Variables.ArrayValue);
      gen.allowMissing = false;
      gen.Fill(m, 1);
      gen.allowMissing = true;
    }
    FakeForm form;
    form.web = web;
    Declare(form.variables);
    gen.Fill(list, 0);
    // The check pass on every variable action of the top list.
    for (const auto& a : list.Actions) {
      if (!a || !IsVariableCommand(a->Command)) continue;
      TVoAction copy;
      copy.Command = a->Command;
      copy.Param1 = a->Param1, copy.Param2 = a->Param2, copy.Param3 = a->Param3;
      String error;
      CheckVariableAction(copy, Context(&form), error);
    }
    ui.ui().shown.clear();
    bool ran;
    {
      Watchdog dog(std::chrono::milliseconds(1500));
      ran = RunEventActions(list, Context(round % 3 ? &form : nullptr));
      if (dog.fired()) ++watchdogStops;
    }
    // The list runs to its end, or stops with exactly one action error box
    // and shows nothing after it; a web player shows none.
    size_t errorBoxes = 0;
    for (const auto& shown : ui.shown()) errorBoxes += shown.caption == u"Error" ? 1 : 0;
    if (ran) {
      EXPECT_EQ(errorBoxes, 0u) << "round " << round;
      ++completed;
    } else {
      EXPECT_FALSE(web) << "round " << round;
      ASSERT_EQ(errorBoxes, 1u) << "round " << round;
      EXPECT_EQ(ui.shown().back().caption, u"Error") << "round " << round;
      ++stopped;
    }
    Process().ExitRequested = false;
  }
  EXPECT_LT(watchdogStops, 20);  // most lists end by themselves
  EXPECT_GT(completed, 100);
  EXPECT_GT(stopped, 100);
}

// On a 1 MB stack: lists nested 255 levels below the started one run to
// the end; deeper ones stop with the nesting error, not a stack overflow.
TEST_F(InterpreterRobustTest, DeepNestingIsAnErrorNotAStackOverflow) {
  for (int levels : {256, 257, 1000}) {
    SCOPED_TRACE(levels);
    list = TVoActions();
    ui.ui().shown.clear();
    TVariable* b = BoolVar(Locals(), u"b", true);
    TVoActions* level = &list;
    for (int i = 1; i < levels; ++i) {
      auto a = Act(ctIfThenElse, u"b", {}, {}, -1);
      TVoActions* next = &a->Actions1;
      level->Actions.push_back(std::move(a));
      level = next;
    }
    level->Actions.push_back(Act(ctAssign, u"b", u"false"));
    bool ran = false;
    int32_t last = 1;
    EXPECT_EQ(RunOnStack(kWindowsDefaultStack, [&] {
                ran = RunEventActions(list, Context());
                last = b->IntValue;
                list = TVoActions();  // releasing so deep a tree must not overflow either
              }),
              "");
    if (levels <= 256) {
      EXPECT_TRUE(ran);
      EXPECT_EQ(last, 0);
      EXPECT_TRUE(ui.shown().empty());
    } else {
      EXPECT_FALSE(ran);
      ASSERT_EQ(ui.shown().size(), 1u);
      EXPECT_EQ(ToUtf8(ui.shown()[0].text), "Action lists are nested too deeply (more than 256 levels).");
    }
  }
}

TEST_F(InterpreterRobustTest, WatchdogStopsARunawayWhile) {
  BoolVar(Locals(), u"forever", true);
  TVariable* n = IntVar(Locals(), u"n", 0);
  auto loop = Act(ctWhileDo, u"forever", {}, {}, 0);
  loop->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  list.Actions.push_back(std::move(loop));
  list.Actions.push_back(Act(ctAssign, u"n", u"-5"));
  Watchdog dog(std::chrono::milliseconds(200));
  EXPECT_TRUE(RunEventActions(list, Context()));
  EXPECT_TRUE(dog.fired());
  EXPECT_NE(n->IntValue, -5);  // the action after the loop did not run
}

}  // namespace
}  // namespace kv::test
