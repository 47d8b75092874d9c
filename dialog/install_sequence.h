// The dialog from the first screen to the write: load the block, offer the old configuration,
// ask the BBS type and the installer's questions, store the block.
#pragma once

namespace dialog {

class Run;

// The run sequence; ends through EndInstall and never returns.
[[noreturn]] void RunInstaller(Run& run);

}  // namespace dialog
