// What every fuzz target shares: the platform set up once, a user interface
// that counts message boxes (a fake, for the fuzz targets only), and the
// check that stops the run on a broken invariant (libFuzzer then keeps the
// input that broke it).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Stream.h"
#include "model/Global.h"
#include "platform/HeadlessUi.h"
#include "platform/Platform.h"

#define FUZZ_CHECK(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)

namespace kv::fuzz {

// Counts message boxes and answers the default button.
class CountingUi : public IUi {
 public:
  MsgResult ShowMessage(const MessageRequest& box) override {
    ++shown;
    last = box.text;
    return ButtonAnswer(box.buttons, box.defaultButton);
  }
  int shown = 0;
  String last;
};

// Installs the platform, the counting user interface and the core services
// once; answers the user interface with its count cleared.
CountingUi& Setup();

// The current project written as a .ksv image, form blocks copied from
// source (nullptr: the forms must hold FormInfoData).
std::vector<uint8_t> ProjectFileBytes(Stream* source);

// What a failed read leaves: the bytes a reset project writes.
const std::vector<uint8_t>& ResetProjectBytes();

// The invariant of the project readers after reading input: a failure
// shows one message, not the system's "no error" text, and leaves the
// project reset; a success shows nothing, and the project written back
// (blocks copied from input) reads again and writes back the same.
void CheckProjectRead(bool ok, Stream& input, const CountingUi& ui);

}  // namespace kv::fuzz
