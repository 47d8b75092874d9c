#include "dialog/bbs_type.h"

#include <array>
#include <string>
#include <string_view>

#include "dialog/run.h"
#include "dialog/setting_question.h"
#include "settings/bbs_type.h"

namespace dialog {
namespace {

constexpr uint8_t TextColumn = 3;

// Where a text names the program being configured ("ZOV", "ZOK").
constexpr std::string_view ProductMark = "%s";

std::string NameProduct(std::string_view text, std::string_view product) {
  std::string named(text);
  const size_t at = named.find(ProductMark);
  if (at != std::string::npos) named.replace(at, ProductMark.size(), product);
  return named;
}

struct BbsLine {
  uint8_t advance;
  uint8_t attr;
  std::string_view text;
  size_t width;  // padded on the right with blanks to this width
};

// The 36 blanks put the digits 2 to 4 under the digit 1 of the first type line.
constexpr std::array kBbsLines = {
    BbsLine{2, AttrCyan, "You can now select the type of BBS you run %s on. Currently there", 66},
    BbsLine{1, AttrCyan, "are four types supported, QuickBBS <tm>, Remote Access 0.xx /1.xx ", 66},
    BbsLine{1, AttrCyan, "and SBBS.", 66},
    BbsLine{1, AttrYellow, "NOTE : Use <ESC> to abort installation and read documentation !!", 67},
    BbsLine{2, AttrLightCyan, "You can enter the following types:  1 - QuickBBS <tm>", 67},
    BbsLine{1, AttrLightCyan, "                                    2 - Remote Access <tm> Rel 0.xx",
            67},
    BbsLine{1, AttrLightCyan, "                                    3 - Remote Access <tm> Rel 1.xx",
            67},
    BbsLine{1, AttrLightCyan, "                                    4 - SBBS <tm>", 67},
};

// The BBS type's own way of asking: the lines that name the types, then its number entry,
// with the product named in the prompt.
Going AskBbsTypeSetting(Run& run, const settings::Setting& setting) {
  Screen& screen = run.screen;
  const std::string_view product = run.table.productName;
  for (const BbsLine& line : kBbsLines) {
    std::string text = NameProduct(line.text, product);
    if (text.size() < line.width) text.resize(line.width, ' ');
    screen.WriteAt(text, screen.NextDialogRow(line.advance), TextColumn, line.attr);
  }
  const std::string prompt = NameProduct(setting.question.prompt, product);
  settings::QuestionRow question = setting.question;
  question.prompt = prompt;
  return AskSettingQuestion(run, setting, question);
}

}  // namespace

Going AskBbsType(Run& run) { return AskBbsTypeSetting(run, settings::BbsTypeSetting); }

}  // namespace dialog
