// The DOS error code and the fault for a host errno, as the file services hand them up.
#pragma once

#include <cstdint>
#include <string>

#include "failure/fault.h"

namespace dos {

// not found 2, path not found 3, too many open files 4, access denied 5, not enough memory 8,
// anything else 31.
uint16_t DosErrorFromErrno(int error);

// What a failed host call said, as the one fault every layer above carries: the DOS code a
// DOS program would get, the kind the messages are chosen by, the errno and its words, and
// the host file or folder the call was about, spelt as the host writes it (ShownHostPath) for
// the user who reads it.
failure::Fault HostFault(failure::HostCall call, int error, std::string hostPath);

// A refusal by a rule of DOS or of ours, with no host call behind it.
failure::Fault RuleFault(failure::Kind kind, uint16_t dosCode, std::string cause,
                         std::string hostPath = {});

}  // namespace dos
