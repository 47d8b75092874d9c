// How a fault of the target's load or store is told, the same in the dialog and on the command
// line: the dialog's message for its step ("I/O error while writing ZOV.EXE") and the line
// below it, which names the host file and the cause or says what is on the disk.
#pragma once

#include <string>

#include "failure/failure.h"  // Line

namespace settings {

struct InstallerTable;

// The dialog's message for the step the fault names.
std::string TargetMessage(const InstallerTable& table, const failure::Fault& fault);

// The line below the message: "/srv/bbs/ZOV.EXE: Permission denied", or what the kind adds
// (the new settings are written; two files under one name); empty where the message says all.
failure::Line TargetDetail(const InstallerTable& table, const failure::Fault& fault);

}  // namespace settings
