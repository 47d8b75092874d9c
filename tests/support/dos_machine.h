// DOS machines on real temporary directories: the one way the tests of every layer make one,
// and what a DOS name opens there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"

namespace testsupport {

// A setup with the given drives ('C' -> host directory) and host current directory. No DOS
// PATH and no host PATH, so that the PATH of whoever runs the tests plays no part.
dos::Setup DosSetup(const std::vector<std::pair<char, std::string>>& drives,
                    const std::string& hostCwd);

// Starts the machine; throws, with the reason, when it does not start.
std::unique_ptr<dos::Dos> StartDos(const dos::Setup& setup);

// A DOS path below a root ("A\\B") as a host path below the drive's folder ("A/B").
std::string HostPathOf(std::string dosPath);

// 8.3 names below a root, 63 characters in all: with "C:\\" the 66 of DOS's longest directory.
// And one of 64, a character more than DOS allows.
std::string DosPath63();
std::string DosPath64();

// The names given, all in folder, in the order the host lists that folder (readdir order), as
// the emulator numbers short names. No test can choose that order, so expectations that
// depend on it are computed from what this returns.
std::vector<std::string> InListingOrder(const std::string& folder, std::vector<std::string> names);

// What a DOS name opens, which tells the host file it stands for when each fixture file
// holds its own text: that text, "<dir>" for a directory, or "error N" with the DOS error.
std::string Opened(dos::Dos& machine, std::string_view name);

}  // namespace testsupport
