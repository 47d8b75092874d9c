/*
 * Turns the outcome of reading a configuration file into one result, either its text or a fault
 * that names the file.
 */
#include "platform/dos/config_host.h"

#include <utility>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"

namespace dos {

failure::Result<std::string> ConfigReadOutcome(const std::string& name, std::string text,
                                               HostError reason) {
  if (reason != 0) return HostCallFault(failure::HostCall::Config, reason, name);
  // Reached only after a read without error; a text of exactly MaxConfigFileSize bytes still
  // passes.
  if (text.size() > MaxConfigFileSize) {
    failure::Fault tooLong = RuleFault(failure::Kind::TooLong, ErrGeneralFailure,
                                       "over 1 MiB, which no configuration is", name);
    tooLong.call = failure::HostCall::Config;
    return tooLong;
  }
  return text;
}

}  // namespace dos
