// Windows gives views of files too, but reports a page it cannot give as an exception that
// only structured exception handling catches, which this compiler does not have: the search
// reads instead.
#include "platform/dos/host_file_view.h"

namespace dos {

std::unique_ptr<HostFileView> HostFileView::Of(int, int64_t) { return nullptr; }

HostFileView::~HostFileView() = default;

bool HostFileView::LookThrough(int64_t, uint32_t, Callback, void*) { return false; }

void HostFileView::Release(int64_t, uint32_t) {}

}  // namespace dos
