// The one place where a fault that ends a command line becomes what it tells: the lines on
// standard error and the code it ends with, chosen by the fault's kind and step.
#pragma once

#include <string>

#include "failure/failure.h"
#include "platform/dos/dos.h"
#include "settings/installer_table.h"

namespace cli {

// A fault of the target's load or store, told with the dialog's message for its step; any
// other as the command's own refusal or the host's answer.
failure::Failure CommandFailure(const settings::InstallerTable& table, const dos::Dos& dos,
                                const failure::Fault& fault);

// A fault that comes from no step of the target's (--drives, --dir, a value refused).
failure::Failure CommandFailure(const dos::Dos& dos, const failure::Fault& fault);

// Standard output that did not take what was written to it, in the command's words.
failure::Fault NotWritten(std::string words);

}  // namespace cli
