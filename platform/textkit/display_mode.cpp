#include "platform/textkit/display_mode.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/cp437/codepage.h"

namespace textkit {
namespace {

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

// The locale's codeset as the C library sees it. The program's own locale is left as it
// was (the layers above rely on the C locale); a locale the system does not have is judged
// by its name, since the terminal it was set for is what counts.
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    return LocaleNameIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  }
  const bool utf8 = CodesetIsUtf8(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

DisplayMode ChooseDisplayMode(const char* noColor, const char* colorTerm, bool utf8) {
  DisplayMode mode;
  mode.utf8 = utf8;
  if (Set(noColor)) {
    mode.colour = ColourMode::Monochrome;
  } else if (Set(colorTerm) && (std::string_view(colorTerm) == "truecolor" ||
                                std::string_view(colorTerm) == "24bit")) {
    mode.colour = ColourMode::TrueColour;
  }
  return mode;
}

bool CodesetIsUtf8(std::string_view codeset) {
  std::string plain;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    // A codeset name is ASCII; a byte above 7Fh could upper-case to a plain letter here.
    if (static_cast<uint8_t>(c) >= 0x80) return false;
    plain += static_cast<char>(cp437::UpperCase(static_cast<uint8_t>(c)));
  }
  return plain == "UTF8";
}

bool LocaleNameIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = Set(lcAll) ? lcAll : Set(lcCtype) ? lcCtype : Set(lang) ? lang : nullptr;
  if (name == nullptr) return false;
  std::string_view text(name);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  text.remove_prefix(dot + 1);
  return CodesetIsUtf8(text.substr(0, text.find('@')));
}

DisplayMode DetectDisplayMode() {
  return ChooseDisplayMode(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), LocaleIsUtf8());
}

}  // namespace textkit
