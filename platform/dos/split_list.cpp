/*
 * Cuts a string at each separator into views of the caller's text, which must outlive the returned
 * entries.
 */
#include "platform/dos/split_list.h"

namespace dos {

std::vector<std::string_view> SplitList(std::string_view list, char separator) {
  std::vector<std::string_view> entries;
  for (;;) {
    const size_t end = list.find(separator);
    entries.push_back(list.substr(0, end));
    if (end == std::string_view::npos) return entries;
    list.remove_prefix(end + 1);
  }
}

}  // namespace dos
