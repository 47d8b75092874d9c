// What a step of the patch file or the DOS machine answered, in the two forms the tests
// compare: the code a DOS caller reads (0 for success), and the line below the message.
#pragma once

#include <cstdint>
#include <string>

#include "failure/failure.h"
#include "failure/fault.h"

namespace testsupport {

template <typename T>
uint16_t CodeOf(const failure::Result<T>& result) {
  return result ? 0 : result.fault().dosCode;
}

// The code, as CodeOf gives it, and the value into out when there is one; out stays as it was
// otherwise.
template <typename T, typename Out>
uint16_t CodeInto(const failure::Result<T>& result, Out& out) {
  if (result) out = *result;
  return CodeOf(result);
}

// A yes that came: a lookup that failed is no yes.
inline bool Holds(const failure::Result<bool>& result) { return result && *result; }

// "host file: cause"; empty for a success.
template <typename T>
std::string DetailOf(const failure::Result<T>& result) {
  return result ? std::string() : failure::HostLine(result.fault()).Told();
}

}  // namespace testsupport
