// The installed window factory and login dialog (headless unless the
// Windows layer installs its own).
#include "player/HeadlessFormWindow.h"

namespace kv {
namespace {

// The fallback factory, which gives every form a HeadlessFormWindow bound to it.
class HeadlessWindowFactory : public IFormWindowFactory {
 public:
  std::unique_ptr<IFormWindow> CreateFormWindow(TZephraForm& form) override {
    return std::make_unique<HeadlessFormWindow>(form);
  }
};

// Null means nothing is installed, and the accessors below fall back to the headless instances.
IFormWindowFactory* g_windowFactory = nullptr;
ILoginDialog* g_loginDialog = nullptr;

}  // namespace

IFormWindowFactory& HeadlessFormWindowFactory() {
  static HeadlessWindowFactory factory;
  return factory;
}

IFormWindowFactory& FormWindowFactory() {
  return g_windowFactory ? *g_windowFactory : HeadlessFormWindowFactory();
}

// Stores the raw pointer without taking ownership and returns the previous one so a caller can
// restore it. Passing nullptr reverts to headless.
IFormWindowFactory* SetFormWindowFactory(IFormWindowFactory* factory) {
  IFormWindowFactory* previous = g_windowFactory;
  g_windowFactory = factory;
  return previous;
}

ILoginDialog& HeadlessLoginDialog() { return HeadlessLogin(); }

ILoginDialog& LoginDialog() { return g_loginDialog ? *g_loginDialog : HeadlessLogin(); }

ILoginDialog* SetLoginDialog(ILoginDialog* dialog) {
  ILoginDialog* previous = g_loginDialog;
  g_loginDialog = dialog;
  return previous;
}

}  // namespace kv
