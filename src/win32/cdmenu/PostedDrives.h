// The drive facility as the disc writer dialog sees it: every call goes to
// the facility, but the events of a running write or erase, which a
// facility sends from its own thread, are posted to the dialog's thread.
#pragma once
#include <memory>
#include <vector>

#include "cdmenu/DiscBurner.h"

namespace kv::cdmenu::win {

class PostedDrives : public IDiscDrives {
 public:
  PostedDrives(IDiscDrives& facility, IBackgroundWork& work);
  ~PostedDrives() override;
  bool Initialize() override { return facility_.Initialize(); }
  size_t Count() override { return facility_.Count(); }
  IDiscDrive* Drive(size_t index) override;

 private:
  class PostedDrive;
  IDiscDrives& facility_;
  IBackgroundWork& work_;
  std::vector<std::unique_ptr<PostedDrive>> drives_;
};

}  // namespace kv::cdmenu::win
