// How the user names the executable to use (--target): a DOS name when it begins with a drive
// letter and ':' (C:\BBS\ZOV.EXE), written as --show prints DOS names or in its code page 437
// bytes; anything else a host path, which need not lie on a DOS drive.
//
// Where the host's own full paths begin with a drive letter too (Windows: C:\BBSROOT\BBS),
// such a name is a DOS name when its letter is a DOS drive and a host path when it is not, as
// a user who mounted C:\BBSROOT as C: would guess. When its letter is a DOS drive and both
// readings lead to a file, two different ones, it names neither: the user is shown a spelling
// for each that means one file only.
#pragma once

#include <string>
#include <variant>

#include "platform/dos/dos.h"

namespace settings {

struct TargetName {
  std::string name;       // the DOS name (code page 437), or the host path
  bool hostPath = false;  // name is a host path
};

// The two files a name leads to, each by the host path that names it alone.
struct TwoTargets {
  std::string onDosDrive;  // the host file of the DOS name
  std::string onHost;      // the host file of the host path
};

std::variant<TargetName, TwoTargets> ReadTargetName(dos::Dos& dos, const std::string& typed);

}  // namespace settings
