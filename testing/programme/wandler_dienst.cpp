#include "testing/programme/wandler_dienst.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace bt::test {

namespace {

// Whether `pid` is a converter service (a file left by a killed one may name a
// process that has taken its number since).
bool ist_dienst(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  const std::string befehl((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return befehl.find("wandler.py") != std::string::npos &&
         befehl.find(std::string("\0--dienst", 9)) != std::string::npos;
}

}  // namespace

void beende_wandler_dienst(const std::string& ordner) {
  std::ifstream f(ordner + "/dienst.pid");
  pid_t pid = 0;
  if (!(f >> pid) || pid <= 0 || !ist_dienst(pid)) return;
  ::killpg(pid, SIGTERM);
  for (int i = 0; i < 200 && ::killpg(pid, 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::killpg(pid, SIGKILL);
}

}  // namespace bt::test
