#include "testing/programme/wandler_dienst.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace bt::test {

namespace {

// A file of /proc about `pid`; "" when the process is gone. A process that
// ends while its file is read fails the read (ESRCH), which the stream
// reports by throwing: it is gone, too.
std::string lies_proc(pid_t pid, const char* was) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/" + was, std::ios::binary);
  try {
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// Whether `pid` is a converter service (a file left by a killed one may name a
// process that has taken its number since).
bool ist_dienst(pid_t pid) {
  const std::string befehl = lies_proc(pid, "cmdline");
  return befehl.find("wandler.py") != std::string::npos &&
         befehl.find(std::string("\0--dienst", 9)) != std::string::npos;
}

// The converter's programs of this folder on their way: launchers asked to
// start or pre-start its service (`--wandler ...`) and services whose start
// has not yet written dienst.pid, known by BT_WANDLER_ORDNER in their
// environment.
std::vector<pid_t> unterwegs(const std::string& ordner) {
  const std::string eintrag = std::string("\0BT_WANDLER_ORDNER=", 19) + ordner + '\0';
  std::vector<pid_t> r;
  std::error_code ec;
  for (const auto& p : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = p.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    const std::string befehl = lies_proc(pid, "cmdline");
    if (befehl.find("--wandler") == std::string::npos && !ist_dienst(pid)) continue;
    if (('\0' + lies_proc(pid, "environ")).find(eintrag) != std::string::npos) r.push_back(pid);
  }
  return r;
}

void beende_gruppe(pid_t pid) {
  ::killpg(pid, SIGTERM);
  for (int i = 0; i < 200 && ::killpg(pid, 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::killpg(pid, SIGKILL);
}

}  // namespace

void beende_wandler_dienst(const std::string& ordner) {
  // A pre-start in the background may still be starting the service: it
  // returns once the service runs (10 s at most are waited for).
  for (int i = 0; i < 200; ++i) {
    bool startet = false;
    for (const pid_t pid : unterwegs(ordner)) startet = startet || !ist_dienst(pid);
    if (!startet) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream f(ordner + "/dienst.pid");
  pid_t pid = 0;
  if (f >> pid && pid > 0 && ist_dienst(pid)) beende_gruppe(pid);
  // A service that had not written its file yet.
  for (const pid_t dienst : unterwegs(ordner))
    if (ist_dienst(dienst)) beende_gruppe(dienst);
}

}  // namespace bt::test
