// German text in the sources is written as text, in UTF-8 ("Bitte wählen"). The
// program's own text is code page 850, as the host's tables, templates and
// message functions expect. cp850() is the one place where source text becomes
// program text: call it where a literal leaves for that world.
//
// A literal holds only characters that code page 850 has; one that does not
// (a "€", say) is a programming error and throws ConversionError, which a test
// of the message catches.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/codepage.h"

namespace plat::text {

inline std::string cp850(std::string_view utf8) { return utf8_to_cp850(utf8); }

}  // namespace plat::text
