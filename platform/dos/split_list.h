// Lists of names in one string with a separator between the entries: the host's PATH and
// DOSBOX_CONF (':'), a host path ('/'), the DOS PATH (';').
#pragma once

#include <string_view>
#include <vector>

namespace dos {

// The entries between the separators, left to right, empty ones included ("a;;b" gives three),
// so that each caller decides what an empty entry means. An empty list gives one empty entry.
std::vector<std::string_view> SplitList(std::string_view list, char separator);

}  // namespace dos
