// The first two steps of every dialog: the offer to read an old configuration file over the
// record, and the question for the type of BBS.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

class Run;

inline constexpr size_t BbsTypeOffset = 9;

void ImportOldConfig(Run& run);
void AskBbsType(Run& run);

}  // namespace shell
