// A ZOKCFG run on a fixture ZOK.EXE whose block holds an answer to every question that ENTER
// keeps for Remote Access 1.xx; the files and directories it names exist.
#pragma once

#include <string>

#include "compiler/compiler_installer.h"
#include "tests/support/installer_run.h"

namespace compilertest {

using testsupport::Bytes;
using testsupport::MakeDirs;
using testsupport::PutString;
using testsupport::WriteText;
using namespace testsupport::zok;

inline const std::string Dir63 = std::string(63, 'C');  // D:\ and 63 characters: 66, DOS's longest
inline const std::string Dir64 = std::string(64, 'X');  // one character more than DOS allows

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
    MakeDirs(session.Host('D', Dir63));
    MakeDirs(session.Host('D', Dir64));
  }
  void ExpectStored(const Bytes& expected) {
    InstallerRun::ExpectStored(expected, Layout());
  }
};

}  // namespace compilertest
