// How zovcfg draws under the display modes the environment chooses: the 16 PC colours as
// ANSI colours, the exact VGA palette in 24-bit colour, no colour at all (NO_COLOR), and a
// locale without UTF-8, where every glyph has an ASCII look-alike. A field holding a control
// byte and an accented letter shows both the same way in each mode, and never lets a control
// byte through to the terminal.
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

// The parameters of every SGR sequence in a capture.
std::vector<std::vector<int>> SgrParams(const std::string& capture) {
  std::vector<std::vector<int>> all;
  for (size_t i = capture.find("\x1b["); i != std::string::npos; i = capture.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    std::vector<int> params;
    std::string number;
    while (j < capture.size() &&
           (capture[j] == ';' || capture[j] == ':' || (capture[j] >= '0' && capture[j] <= '9'))) {
      if (capture[j] == ';' || capture[j] == ':') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += capture[j];
      }
      ++j;
    }
    if (j < capture.size() && capture[j] == 'm') {
      params.push_back(number.empty() ? 0 : std::stoi(number));
      all.push_back(params);
    }
  }
  return all;
}

struct Colours {
  std::set<int> basic;        // 30-37, 40-47, 90-97, 100-107
  std::set<std::string> rgb;  // "38;r;g;b", "48;r;g;b"
  bool indexed = false;       // 38;5;n or 48;5;n
  std::set<int> entries;      // the n of those
};

Colours ColoursOf(const std::string& capture) {
  Colours colours;
  for (const auto& params : SgrParams(capture)) {
    for (size_t i = 0; i < params.size(); ++i) {
      const int p = params[i];
      if ((p >= 30 && p <= 37) || (p >= 40 && p <= 47) || (p >= 90 && p <= 97) ||
          (p >= 100 && p <= 107)) {
        colours.basic.insert(p);
      } else if ((p == 38 || p == 48) && i + 1 < params.size()) {
        if (params[i + 1] == 2 && i + 4 < params.size()) {
          colours.rgb.insert(std::to_string(p) + ";" + std::to_string(params[i + 2]) + ";" +
                             std::to_string(params[i + 3]) + ";" + std::to_string(params[i + 4]));
          i += 4;
        } else {
          colours.indexed = true;
          if (i + 2 < params.size()) colours.entries.insert(params[i + 2]);
          i += 2;
        }
      }
    }
  }
  return colours;
}

const std::set<std::string> VgaPalette = {
    "0;0;0",     "0;0;170",     "0;170;0",    "0;170;170",   "170;0;0",   "170;0;170",
    "170;85;0",  "170;170;170", "85;85;85",   "85;85;255",   "85;255;85", "85;255;255",
    "255;85;85", "255;85;255",  "255;255;85", "255;255;255",
};

struct Mode {
  std::string name;
  std::vector<std::string> env;
  std::string field;  // the compiled-file field as shown
  std::function<void(const std::string& capture, const Shot& shot)> check;
};
void PrintTo(const Mode& c, std::ostream* os) { *os << c.name; }

// The field starts at column 54: C : \ then the control byte ESC at 57, shown as the letter
// 40h above it ('['), then the accented letter at 58.
constexpr int ControlCol = 57;

// In colour, each cell reads back in the PC's attribute: the cyan frame, the light cyan
// title (not made bold), the grey field and the red of the control letter on it.
void ExpectPcColours(const Shot& shot) {
  EXPECT_EQ(shot.Attr(1, 1), 3);
  EXPECT_EQ(shot.Attr(2, 12), 11);
  EXPECT_EQ(shot.Attr(18, 54), 0x70);
  EXPECT_EQ(shot.Attr(18, ControlCol), 0x74);
  EXPECT_FALSE(shot.Bold(2, 12)) << "bright colours are not made bold";
}

// No colour at all: bright as bold, a background as reverse video, nothing else, and the
// entry field in its monochrome colours.
void ExpectMonochrome(const std::string& capture, const Shot& shot) {
  const Colours colours = ColoursOf(capture);
  EXPECT_TRUE(colours.basic.empty()) << *colours.basic.begin();
  EXPECT_TRUE(colours.rgb.empty());
  EXPECT_FALSE(colours.indexed);
  // Bright as bold, a background as reverse video, nothing else.
  EXPECT_TRUE(shot.Bold(2, 12));
  EXPECT_FALSE(shot.Reverse(2, 12));
  EXPECT_FALSE(shot.Bold(1, 1));
  EXPECT_FALSE(shot.Reverse(1, 1));
  // The entry field's monochrome colours: prompt 07h, field and control letter 70h.
  EXPECT_FALSE(shot.Bold(18, 3));
  EXPECT_FALSE(shot.Reverse(18, 3));
  for (int col = 54; col < 54 + 25; ++col) {
    EXPECT_TRUE(shot.Reverse(18, col)) << col;
    EXPECT_FALSE(shot.Bold(18, col)) << col;
  }
  EXPECT_EQ(shot.Attr(18, ControlCol), 7) << "the control letter in a colour";
}

std::vector<Mode> Modes() {
  return {
      // rxvt-unicode's entry has 88 colours, whose palette has no entries near the VGA
      // colours: the terminal's own ANSI colours.
      {"SixteenColours",
       {"TERM=rxvt-unicode"},
       "C:\\[é.CMP",
       [](const std::string& capture, const Shot& shot) {
         const Colours colours = ColoursOf(capture);
         EXPECT_TRUE(colours.rgb.empty());
         EXPECT_FALSE(colours.indexed);
         EXPECT_TRUE(colours.basic.count(36)) << "cyan frame";
         EXPECT_TRUE(colours.basic.count(96)) << "light cyan title";
         EXPECT_TRUE(colours.basic.count(47)) << "grey field";
         ExpectPcColours(shot);
       }},
      // tmux's own entry has 256 colours: the palette entries nearest the VGA colours.
      {"Palette",
       {},
       "C:\\[é.CMP",
       [](const std::string& capture, const Shot& shot) {
         const Colours colours = ColoursOf(capture);
         EXPECT_TRUE(colours.basic.empty()) << *colours.basic.begin();
         EXPECT_TRUE(colours.rgb.empty());
         const std::set<int> nearest = {16,  19, 34, 37, 124, 127, 130, 248,
                                        240, 63, 83, 87, 203, 207, 227, 231};
         for (int entry : colours.entries) EXPECT_TRUE(nearest.count(entry)) << entry;
         for (int entry : {37, 87, 248, 16, 124})
           EXPECT_TRUE(colours.entries.count(entry)) << entry;
         ExpectPcColours(shot);
       }},
      // xterm's plain entry has 8 colours: no SGR 90-97, bright text as bold.
      {"EightColours",
       {"TERM=xterm"},
       "C:\\[é.CMP",
       [](const std::string& capture, const Shot& shot) {
         const Colours colours = ColoursOf(capture);
         EXPECT_TRUE(colours.rgb.empty());
         EXPECT_FALSE(colours.indexed);
         for (int code : colours.basic) EXPECT_TRUE(code < 90) << code;
         EXPECT_TRUE(colours.basic.count(36)) << "cyan frame";
         EXPECT_TRUE(colours.basic.count(47)) << "grey field";
         EXPECT_EQ(shot.Attr(1, 1), 3);
         EXPECT_FALSE(shot.Bold(1, 1));
         EXPECT_EQ(shot.Attr(2, 12), 3) << "light cyan as cyan";
         EXPECT_TRUE(shot.Bold(2, 12)) << "in bold";
         EXPECT_EQ(shot.Attr(18, 54), 0x70);
         EXPECT_FALSE(shot.Bold(18, 54));
       }},
      // VT100's entry has no colours: shown as with NO_COLOR.
      {"Vt100",
       {"TERM=vt100"},
       "C:\\[é.CMP",
       [](const std::string& capture, const Shot& shot) {
         ExpectMonochrome(capture, shot);
         EXPECT_EQ(shot.Text(1, 1, 3), "╒══");
       }},
      {"TrueColour",
       {"COLORTERM=truecolor"},
       "C:\\[é.CMP",
       [](const std::string& capture, const Shot& shot) {
         const Colours colours = ColoursOf(capture);
         EXPECT_TRUE(colours.basic.empty()) << *colours.basic.begin();
         EXPECT_FALSE(colours.indexed);
         for (const std::string& c : colours.rgb) {
           EXPECT_TRUE(VgaPalette.count(c.substr(3))) << c << " is not a VGA colour";
         }
         for (const char* c :
              {"38;0;170;170", "38;85;255;255", "48;170;170;170", "38;170;0;0", "38;0;0;0"}) {
           EXPECT_TRUE(colours.rgb.count(c)) << c;
         }
         EXPECT_EQ(shot.Attr(1, 1), 3);
         EXPECT_EQ(shot.Attr(2, 12), 11);
         EXPECT_EQ(shot.Attr(18, ControlCol), 0x74);
       }},
      {"NoColour", {"NO_COLOR=1"}, "C:\\[é.CMP", ExpectMonochrome},
      {"AsciiLocale",
       {"LANG=C", "LC_ALL=C"},
       "C:\\[?.CMP",
       [](const std::string& capture, const Shot& shot) {
         for (size_t i = 0; i < capture.size(); ++i) {
           const auto b = static_cast<unsigned char>(capture[i]);
           ASSERT_TRUE(b < 0x80) << "a byte above ASCII at " << i;
           ASSERT_TRUE(b >= 0x20 || b == '\n' || b == 0x1B) << "control byte " << int(b);
         }
         EXPECT_EQ(shot.Text(1, 1, 3), "+==");
         EXPECT_EQ(shot.Text(1, 80, 1), "+");
         EXPECT_EQ(shot.Text(2, 1, 1), "|");
         EXPECT_EQ(shot.Text(2, 2, 9), "#########");
         EXPECT_EQ(shot.Text(25, 79, 2), "=+");
         EXPECT_EQ(shot.Attr(1, 1), 3);
         EXPECT_EQ(shot.Attr(18, ControlCol), 0x74);
       }},
  };
}

class DisplayModeInTmux : public testing::TestWithParam<Mode> {};

TEST_P(DisplayModeInTmux, DrawsTheScreenInThatMode) {
  E2E_REQUIRE_TMUX();
  const Mode& mode = GetParam();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  PutString(pane.record, zov::CompiledFile, "C:\\\x1b\x82.CMP");
  PaneOptions options;
  options.env = mode.env;
  pane.Start(options);

  ASSERT_TRUE(pane.WaitForAt(16, 3, zov::BbsPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitForAt(18, 54, mode.field));
  mode.check(pane.Pane().Capture(), pane.Snap());

  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.CutMessage(Lister().abortMessage, -1));
  pane.ExpectEndedUntouched(16);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeInTmux, testing::ValuesIn(Modes()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
