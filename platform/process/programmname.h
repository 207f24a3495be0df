// The file name of the running program, as the system tests it ("VOZU" in
// the host application's name switches some behaviour).
#pragma once

#include <string>

namespace plat::process {

// The running executable's file name, code page 850 ("docgen"); "" when the
// system cannot tell.
std::string programmname();

}  // namespace plat::process
