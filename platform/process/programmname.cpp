#include "platform/process/programmname.h"

#include <filesystem>
#include <system_error>

#include "platform/text/codepage.h"

namespace plat::process {

std::string programmname() {
  std::error_code ec;
  const auto pfad = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return text::convert_lossy(pfad.filename().string(), text::CodePage::Utf8, text::CodePage::Cp850);
}

}  // namespace plat::process
