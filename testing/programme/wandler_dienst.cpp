#include "testing/programme/wandler_dienst.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace bt::test {

void beende_wandler_dienst(const std::string& ordner) {
  std::ifstream f(ordner + "/dienst.pid");
  pid_t pid = 0;
  if (!(f >> pid) || pid <= 0) return;
  ::killpg(pid, SIGTERM);
  for (int i = 0; i < 200 && ::killpg(pid, 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::killpg(pid, SIGKILL);
}

}  // namespace bt::test
