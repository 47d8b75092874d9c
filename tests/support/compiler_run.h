// A ZOKCFG run on a fixture ZOK.EXE whose block holds an answer to every question that ENTER
// keeps for Remote Access 1.xx; the files and directories it names exist.
#pragma once

#include <string>

#include "compiler/compiler_installer.h"
#include "tests/support/dos_machine.h"
#include "tests/support/installer_run.h"

namespace compilertest {

using testsupport::Bytes;
using testsupport::MakeDirs;
using testsupport::PutString;
using testsupport::WriteText;
using namespace testsupport::zok;

// D:\ and 63 characters: 66, DOS's longest; and one character more than DOS allows.
inline const std::string Dir63 = testsupport::DosPath63();
inline const std::string Dir64 = testsupport::DosPath64();

class CompilerRun : public testsupport::InstallerRun {
 public:
  CompilerRun() : InstallerRun(compiler::CompilerInstaller(), testsupport::ZokId) {
    record[BbsType] = 3;
    PutString(record, AreaFile, "C:\\BBS\\FILES.RA");
    PutString(record, AlternateFilesPath, "D:\\CDFILES\\");
    PutString(record, CompiledFile, "C:\\BBS\\ZOK.CMP");
    PutString(record, CompiledAreaFile, "C:\\BBS\\ZOK.ARE");
    record[ShortMoment] = 1;
    WriteText(session.Host('C', "BBS/FILES.RA"), "areas");
    WriteText(session.Host('C', "BBS/FLSEARCH.CTL"), "areas");
    MakeDirs(session.Host('D', "CDFILES"));
    MakeDirs(session.Host('D', testsupport::HostPathOf(Dir63)));
    MakeDirs(session.Host('D', testsupport::HostPathOf(Dir64)));
  }
  void ExpectStored(const Bytes& expected) { InstallerRun::ExpectStored(expected, Layout()); }
};

}  // namespace compilertest
