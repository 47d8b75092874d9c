// A setting's value as the command line writes and reads it. The text form: a DOS text as
// its glyphs in UTF-8, Y or N, the BBS type with its name ("1 (QuickBBS)"), a colour in words
// ("LightCyan on Blue, blink"). A stored byte that no answer could give is written as its
// number. Read back, each form gives the DOS text the setting's check takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/setting.h"

namespace settings {

// "QuickBBS" for 1 ... "SBBS" for 4; empty for any other number.
std::string_view BbsTypeName(unsigned type);

// The value of the setting in record, in the text form.
std::string SettingShown(const Setting& setting, ConstRecord record);

// A value in the text form (UTF-8) as the DOS text the setting's check takes; a colour or a
// BBS type written with its name becomes its number. A value that shows the same as the
// stored one (blanks around it aside) stands for the stored text itself, as Enter on the
// offered value does, so that what the screen cannot tell apart (00h and a blank) goes back
// as it was. Nothing when the text holds a character code page
// 437 cannot show.
std::optional<std::string> SettingFromShown(const Setting& setting, ConstRecord record,
                                            std::string_view shown);

}  // namespace settings
