#include "support/SmallStack.h"

#include <pthread.h>

#include <exception>

namespace kv::test {
namespace {
struct Job {
  const std::function<void()>* body;
  std::string failure;
};

void* Start(void* p) {
  Job* job = static_cast<Job*>(p);
  try {
    (*job->body)();
  } catch (const std::exception& e) {
    job->failure = std::string("exception: ") + e.what();
  } catch (...) {
    job->failure = "unknown exception";
  }
  return nullptr;
}
}  // namespace

std::string RunOnStack(size_t stackBytes, const std::function<void()>& body) {
  Job job{&body, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, &Start, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return "thread not started";
  pthread_join(thread, nullptr);
  return job.failure;
}

}  // namespace kv::test
