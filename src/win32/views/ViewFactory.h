// The Windows views of placed objects, installed as the object factory's
// view factory in the Windows programs.
#pragma once
#include "components/ObjectFactory.h"

namespace kv::views {

class Win32ViewFactory : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps& props, TVoObject* parent,
                                          TFormModel* form) override;
};

// Installs the Windows views for the process.
void InstallWin32Views();

}  // namespace kv::views
