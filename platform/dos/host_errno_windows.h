// Windows' error codes as the errno values the DOS layer's shared code maps to DOS codes
// and words.
#pragma once

namespace dos {

int ErrnoFromWindows(unsigned long error);

}  // namespace dos
