// The type of BBS, at the same place in both records and first in both tables: 1 QuickBBS,
// 2 Remote Access 0.xx, 3 Remote Access 1.xx, 4 SBBS.
#pragma once

#include <cstddef>

#include "settings/setting.h"

namespace settings {

inline constexpr size_t BbsTypeOffset = 9;

// Its prompt names the product at %s.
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
                 .high = 4,
                 .input = QuestionInput::Number},
};

}  // namespace settings
