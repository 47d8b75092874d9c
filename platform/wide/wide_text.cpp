/*
 * Both conversions call the Windows converter twice, first without a buffer to learn the length,
 * then to fill a string of exactly that length.
 */
#include "platform/wide/wide_text.h"

#include <windows.h>

namespace wide {

std::wstring FromUtf8(const std::string& text) {
  // The converter treats a source length of 0 as an error, so empty text returns before it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), count);
  return out;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int count =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), count, nullptr, nullptr);
  return out;
}

}  // namespace wide
