/*
 * Words a failed or over-long read as a message naming the file; a text of exactly 1 MiB still
 * passes, one byte more does not.
 */
#include "platform/dos/config_host.h"

#include <cstring>

namespace dos {

bool ConfigReadOutcome(const std::string& name, const std::string& text, int reason,
                       std::string& error) {
  if (reason != 0) {
    error = name + ": " + std::strerror(reason);
  } else if (text.size() > MaxConfigFileSize) {
    error = name + ": over 1 MiB, which no configuration is";
  }
  return reason == 0 && text.size() <= MaxConfigFileSize;
}

}  // namespace dos
