// The sample BBS to try the installers on, which the tests start from too: for each installer
// a block that holds a sensible answer to every question, so that Enter keeps each of them,
// and the files and directories those answers name.
#pragma once

#include <string>

#include "tools/stand_in_exe.h"

namespace sample {

// The answers, written over a block of the right size; its id and the bytes behind each
// string stay as they are.
void PutZovSample(Bytes& record);
void PutZokSample(Bytes& record);

// What the answers name on drive C:, made under the host directory driveC.
void MakeZovSampleFiles(const std::string& driveC);
void MakeZokSampleFiles(const std::string& driveC);

// Writes the file whole, making the folders it lies in; throws when it cannot.
void WriteFile(const std::string& path, const Bytes& bytes);

// The whole sample under root, as drive C: with BBS\ on the DOS path: BBS\ZOV.EXE and
// BBS\ZOK.EXE stand-ins (an MZ header, filler and the block of answers), the files the answers
// name, and C:\CDROM\FILES to give as the alternate path. Throws when a file cannot be made.
void MakeSampleBbs(const std::string& root);

}  // namespace sample
