// The question window as the terminal scrolls it shows what drawing it afresh shows. Both
// installers go through their questions in tmux under terminal types whose terminfo entries
// make the writer scroll in different ways: xterm-256color (blanks brought in in the colour in
// force, the region scrolled up by CSI n S), linux (in the colour in force, lines deleted) and
// tmux-256color (the rows brought in drawn whole). After every Enter each screen is compared
// with the same walk without colour (NO_COLOR), whose writer never scrolls, for its glyphs,
// and with tmux-256color's for its colours: a blank's background, every other cell's
// attribute.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

// What differs first between a screen and the references; empty when nothing does.
std::string FirstDifference(const Shot& shot, const Shot& glyphs, const Shot* colours) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::string where = " at row " + std::to_string(row) + " column " + std::to_string(col);
      const std::string glyph = shot.Text(row, col, 1);
      if (glyph != glyphs.Text(row, col, 1)) {
        return "glyph \"" + glyph + "\" where \"" + glyphs.Text(row, col, 1) + "\" belongs" + where;
      }
      if (colours == nullptr) continue;
      const int attr = shot.Attr(row, col), want = colours->Attr(row, col);
      const int mask = glyph == " " ? 0x70 : 0xFF;  // a blank shows its background only
      if ((attr & mask) != (want & mask)) {
        return "attribute " + std::to_string(attr) + " where " + std::to_string(want) + " belongs" +
               where;
      }
    }
  }
  return "";
}

struct Walk {
  const char* name;
  const Installer& (*installer)();
  void (*prepare)(InstallerPane&);
  // What is typed before each Enter, one entry per Enter; the questions' last Enter, which
  // stores, is not pressed.
  std::vector<std::string> typed;
};

// The terminals; the first draws without colour and never scrolls, the second draws whole
// every row a scroll brings in.
const std::vector<std::vector<std::string>> kTerminals = {
    {"TERM=tmux-256color", "NO_COLOR=1"},
    {"TERM=tmux-256color"},
    {"TERM=xterm-256color"},
    {"TERM=linux"},
};

TEST(ScrolledScreensInTmux, EveryTerminalTypeShowsWhatDrawingAfreshShows) {
  E2E_REQUIRE_TMUX();
  const Walk walks[] = {
      // Every question and colour of the lister: 10 questions, 21 colours of two Enters each.
      {"zovcfg", Lister, zov::PrepareSample, std::vector<std::string>(1 + 10 + 2 * 21 - 1)},
      {"zokcfg", Compiler, zok::PrepareSample, std::vector<std::string>(4)},
      // Remote Access 1.xx: the alternate path is asked too.
      {"zokcfg, BBS type 3", Compiler, zok::PrepareSample, {"3", "", "d:\\cdrom\\files", "", ""}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.name);
    std::vector<std::unique_ptr<InstallerPane>> panes;
    for (const auto& env : kTerminals) {
      panes.push_back(std::make_unique<InstallerPane>(walk.installer()));
      walk.prepare(*panes.back());
      PaneOptions options;
      options.env = env;
      panes.back()->Start(options);
    }
    for (auto& pane : panes) ASSERT_TRUE(pane->WaitFor("Type of BBS"));
    for (size_t enter = 0; enter < walk.typed.size(); ++enter) {
      SCOPED_TRACE("Enter " + std::to_string(enter + 1));
      std::vector<std::string> before;
      for (auto& pane : panes) {
        before.push_back(pane->Pane().Capture());
        if (!walk.typed[enter].empty()) pane->Text(walk.typed[enter]);
        pane->Keys({"Enter"});
      }
      for (size_t i = 0; i < panes.size(); ++i) {
        ASSERT_TRUE(panes[i]->WaitUntil(
            [&](const Shot&) { return panes[i]->Pane().Capture() != before[i]; }, "a change"));
      }
      for (size_t i = 1; i < panes.size(); ++i) {
        SCOPED_TRACE(kTerminals[i][0]);
        std::string difference;
        ASSERT_TRUE(panes[i]->WaitUntil(
            [&](const Shot& shot) {
              const Shot colours = panes[1]->Snap();
              difference = FirstDifference(shot, panes[0]->Snap(), i > 1 ? &colours : nullptr);
              return difference.empty();
            },
            "the screen drawn afresh"))
            << difference;
      }
    }
  }
}

}  // namespace
}  // namespace e2e
