// The colour picker: for each of the lister's 21 screen elements the operator steps through
// the 128 colours while a sample word shows the current one, confirms with ENTER and answers
// whether the element blinks.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialog/run.h"
#include "settings/setting.h"

namespace lister {

// Lets the operator pick one colour, starting from current (bit 7: blink). Gives back the
// colour, plus 128 when it blinks. ESC at the Blink entry ends the run, as Ctrl-Break does
// while the colours are stepped through.
dialog::OrEnd<uint8_t> PickColor(dialog::Run& run, std::string_view name, uint8_t current);

// The dialog's way of asking a colour setting: a pick under the setting's name.
dialog::Going AskColorSetting(dialog::Run& run, const settings::Setting& setting);

}  // namespace lister
