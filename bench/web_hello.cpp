// The yardstick of bench/web_bench.sh: the smallest cpp-httplib server,
// with the same thread pool, answering every POST /event with a short JSON.
#define CPPHTTPLIB_THREAD_POOL_COUNT 32
#define CPPHTTPLIB_TCP_NODELAY true
#include <httplib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_keep_alive_max_count(1000);
  server.Post("/event", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"seq\":1,\"set\":[]}", "application/json");
  });
  const int port = argc > 1 ? std::atoi(argv[1]) : 18990;
  std::fprintf(stderr, "hello on %d\n", port);
  return server.listen("127.0.0.1", port) ? 0 : 1;
}
