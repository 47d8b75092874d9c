#include "platform/dos/image_holders.h"

namespace dos {

// Windows tells who else has a file open only by refusing an open that shares less than
// they do, and the installer's own handle on the image is one of them: nothing is told.
std::vector<std::string> OtherHolders(const std::string&) { return {}; }

}  // namespace dos
