// The disc drives of the system's burning service, reached by ProgID over
// IDispatch on a COM thread of their own: the dialog's calls are carried
// out there and wait for their answer; a write or an erase runs there while
// its progress arrives as events (from the service's threads). Writing
// reads our own disc image through a stream (IsoImageStream). Where the
// service is missing, Initialize answers false.
#pragma once
#include <memory>
#include <vector>

#include "cdmenu/DiscDrives.h"

namespace kv::cdmenu::win {

class Imapi2Drives : public IDiscDrives {
 public:
  Imapi2Drives();
  // Releases the service's objects on their thread and ends it (a running
  // write is cancelled first).
  ~Imapi2Drives() override;
  bool Initialize() override;
  size_t Count() override;
  IDiscDrive* Drive(size_t index) override;

  struct Service;  // the COM thread and the service's objects

 private:
  class Recorder;
  std::shared_ptr<Service> service_;
  std::vector<std::unique_ptr<Recorder>> drives_;
};

}  // namespace kv::cdmenu::win
