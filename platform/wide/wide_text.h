// UTF-8 and the UTF-16 of Windows' wide calls: host paths and console text are kept as UTF-8
// everywhere else, and turned into UTF-16 only at the call.
#pragma once

#include <string>

namespace wide {

// Bytes that are no UTF-8 become U+FFFD, so such a name matches no file.
std::wstring FromUtf8(const std::string& text);
// An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

}  // namespace wide
