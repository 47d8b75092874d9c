// The two installers' tables without questions of their own, for the dialog's tests: the run
// goes from the BBS type straight to storing the block.
#pragma once

#include "dialog/run.h"
#include "tests/support/fixture_exe.h"

namespace testsupport {

inline dialog::Going NoQuestions(dialog::Run&) { return {}; }

inline const settings::InstallerTable BareZov{
    "ZOVCFG", "zovcfg",   "ZOV",     "ZOV.EXE",
    ZovId,    432,        "ZOV.CFG", "ZOVCFG V  1.10  Quillomat Installation ",
    "sub",    NoQuestions};
inline const settings::InstallerTable BareZok{
    "ZOKCFG", "zokcfg",   "ZOK",     "ZOK.EXE",
    ZokId,    319,        "ZOK.CFG", "ZOKCFG V  1.10  Lister/Compiler (ZOK) Installation",
    "sub",    NoQuestions};

}  // namespace testsupport
