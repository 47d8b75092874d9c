// The entry field's options: how it takes keys and what it does on Enter. Apart from the field
// so that the editing step, which the field drives, reads them without knowing the field.
#pragma once

#include <cstdint>

namespace dialog {

// Entry options.
inline constexpr uint32_t ShowControlsAsLetters = 0x00000004;
inline constexpr uint32_t StartAtEnd = 0x00001000;
inline constexpr uint32_t StripBlanksOnAccept = 0x00002000;
inline constexpr uint32_t FirstKeyReplaces = 0x00004000;
inline constexpr uint32_t StartOverwrite = 0x00008000;
inline constexpr uint32_t FixedStartMode = 0x00010000;
inline constexpr uint32_t BeepOnReject = 0x00040000;
inline constexpr uint32_t ExtraCursorColumn = 0x01000000;
inline constexpr uint32_t UpperCaseInput = 0x02000000;

// The options the field has from its creation, and those InitEntryField switches on.
inline constexpr uint32_t EntryDefaultOptions =
    ShowControlsAsLetters | StartAtEnd | StripBlanksOnAccept | FirstKeyReplaces | ExtraCursorColumn;
inline constexpr uint32_t EntryInstallerOptions = UpperCaseInput | BeepOnReject | FixedStartMode |
                                                  StartOverwrite | FirstKeyReplaces |
                                                  StripBlanksOnAccept;

}  // namespace dialog
