// The first two steps of every dialog: the offer to read an old configuration file over the
// record, and the question for the type of BBS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/setting.h"

namespace shell {

class Run;

inline constexpr size_t BbsTypeOffset = 9;

void ImportOldConfig(Run& run);
void AskBbsType(Run& run);

// The BBS type's own way of asking: the lines that name the types, then its number entry,
// with the product named in the prompt.
void AskBbsTypeSetting(Run& run, const Setting& setting);

// BbsType, at the same place in both records, asked first by both installers. Its prompt
// names the product at %s.
inline constexpr Setting BbsTypeSetting{
    .name = "BbsType",
    .kind = SettingKind::BbsType,
    .offset = BbsTypeOffset,
    .capacity = 1,
    .question = {.prompt = "Type of BBS %s will assume                      : ",
                 .firstAdvance = 2,
                 .maxLength = 1,
                 .width = 1,
                 .low = 1,
                 .high = 4},
    .ask = AskBbsTypeSetting,
};

}  // namespace shell
