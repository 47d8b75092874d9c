/*
 * Builds the 8.3 name of a host name and cuts or refuses names that are typed, taking what differs
 * between emulators from the VariantNames row. FormOf comes first: its NameForm goes to PlainName,
 * or to NumberedName when a short name is needed, with a number the caller chooses. Whether that
 * name is free is not checked here; CompareWithShortName gives the caller the comparison for it.
 * Typed names take a separate path through CutToShortName and TypedRefusal. No state is kept
 * between calls.
 */
#include "platform/dos/short_name.h"

#include <algorithm>

namespace dos {
namespace {

constexpr size_t BaseLength = 8;
constexpr size_t ExtensionLength = 3;
constexpr size_t NameLength = 12;  // 8, the dot and 3

bool AnyForbidden(std::string_view part) {
  return std::any_of(part.begin(), part.end(),
                     [](char c) { return ForbiddenInShownName(static_cast<uint8_t>(c)); });
}

// Whether DOSBox-X takes a name as an 8.3 one: one to eight allowed bytes, then optionally a
// dot and at most three more, none of them a dot.
bool NotEightThree(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > BaseLength || AnyForbidden(base)) return true;
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  // An empty extension passes, so "A." counts as 8.3.
  return extension.find('.') != std::string_view::npos || AnyForbidden(extension) ||
         extension.size() > ExtensionLength;
}

// strncmp on DOS bytes: the end of the shorter compares below any byte.
int CompareBytes(std::string_view a, std::string_view b, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    // Compared as unsigned bytes, so those from 80h sort after ASCII.
    const int left = i < a.size() ? static_cast<uint8_t>(a[i]) : 0;
    const int right = i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
    if (left != right) return left - right;
    // Both names ended here, since left equals right.
    if (left == 0) return 0;
  }
  return 0;
}

}  // namespace

bool ForbiddenInShownName(uint8_t byte) {
  return byte <= ' ' || byte == 0x7F ||
         std::string_view("\"+=,;:<>[]|\\?*").find(static_cast<char>(byte)) !=
             std::string_view::npos;
}

NameForm FormOf(std::string_view shown, const VariantNames& rules) {
  NameForm form;
  for (const char c : shown) {
    if (c == ' ') {
      // A dropped blank makes the name long even if the rest fits: "MY FILE.TXT" becomes
      // MYFILE.TXT and still needs a number.
      form.isLong = true;
      continue;
    }
    form.name += static_cast<char>(TypedUpperCase(static_cast<uint8_t>(c), rules));
  }
  std::string& name = form.name;
  const bool dotsOnly = name == "." || name == "..";
  if (const size_t dot = name.find('.'); dot != std::string::npos) {
    // ".hidden" would have a four-byte extension: its leading dots are no part of the name.
    const bool allExtension = dot == 0 && !dotsOnly;
    // Measured from the first dot, the dot included: A.TAR.GZ has 7 bytes there, more than 4, and
    // so is long. No dot leads it, so the erase below takes nothing away.
    if (name.size() - dot > ExtensionLength + 1 || (rules.shortNameForLeadingDot && allExtension)) {
      // In a name of five dots nothing else is found; npos is brought down to the size and the
      // name ends up empty.
      name.erase(0, std::min(name.find_first_not_of('.'), name.size()));
      form.isLong = true;
    }
  }
  // Judged after the leading dots are gone. A base that is too long or a second dot also counts,
  // even when there is no byte to replace.
  if (rules.forbiddenBytesToUnderscore && !dotsOnly && NotEightThree(name)) {
    form.isLong = true;
    for (char& c : name) {
      if (ForbiddenInShownName(static_cast<uint8_t>(c))) c = '_';
    }
  }
  // Looked up again because the erase may have moved or removed the dot: .HIDDEN is now HIDDEN,
  // with no dot and a base of 6.
  const size_t dot = name.find('.');
  form.hasDot = dot != std::string::npos;
  form.baseLength = form.hasDot ? dot : name.size();
  form.isLong = form.isLong || form.baseLength > BaseLength;
  return form;
}

std::string PlainName(const NameForm& form) {
  std::string name = form.name;
  RemoveTrailingDot(name);
  return name;
}

std::string NumberedName(const NameForm& form, unsigned number) {
  const std::string digits = std::to_string(number);
  // A base of 12 bytes with number 1 needs 14, more than 8, so 6 bytes are kept (LONGFI~1); a base
  // of 3 needs 5 and is kept whole. The inner min stops the subtraction from wrapping once the
  // number has eight digits or more.
  const size_t kept = form.baseLength + digits.size() + 1 > BaseLength
                          ? BaseLength - std::min(BaseLength, digits.size() + 1)
                          : form.baseLength;
  std::string name = form.name.substr(0, kept) + "~" + digits;
  // The base ends at the first dot but the extension starts at the last: A.TAR.GZ becomes A~1.GZ.
  if (form.hasDot) name += form.name.substr(form.name.rfind('.'), ExtensionLength + 1);
  // Takes effect only for numbers of eight digits or more, where '~' and the digits alone are
  // longer than a base.
  if (name.size() > NameLength) name.resize(NameLength);
  RemoveTrailingDot(name);
  return name;
}

void RemoveTrailingDot(std::string& name) {
  if (name.empty() || name.back() != '.' || name == "." || name == "..") return;
  name.pop_back();
}

TildeAt TildeOf(std::string_view shortName) {
  // A short name is a few bytes: a plain loop costs less than a search call.
  size_t tilde = 0;
  while (tilde < shortName.size() && shortName[tilde] != '~') ++tilde;
  if (tilde == shortName.size()) return {std::string_view::npos, 0};
  size_t end = tilde;
  while (end < shortName.size() && shortName[end] != '.') ++end;
  // The '~' counts in the size: LONGFI~1.TXT gives 6 and 2.
  return {tilde, end - tilde};
}

int CompareWithShortName(std::string_view name, std::string_view shortName) {
  // Without a dot, find gives npos, which the inner min turns into the length of the name.
  return CompareWithShortName(name, std::min(std::min(name.find('.'), name.size()), BaseLength),
                              shortName, TildeOf(shortName));
}

int CompareWithShortName(std::string_view name, size_t nameBase, std::string_view shortName,
                         TildeAt at) {
  if (at.tilde == std::string_view::npos) {
    return CompareBytes(name, shortName, std::max(name.size(), shortName.size()) + 1);
  }
  size_t count = at.tilde;
  // ABCDE against AB~1: 5 is more than 2 + 2, so 3 bytes are compared and C differs from '~'.
  // LONGFILENAME.TXT against LONGFI~1.TXT: 8 is not more than 6 + 2, so just the 6 bytes before
  // the '~' count, and the two are equal.
  if (nameBase > count + at.numberSize) count = nameBase - at.numberSize;
  return CompareBytes(name, shortName, count);
}

bool IsDeviceName(std::string_view dosName) {
  const std::string_view base = dosName.substr(0, dosName.find('.'));
  for (const char* device : {"CON", "AUX", "PRN", "NUL", "CLOCK$", "COM1", "COM2", "COM3", "COM4",
                             "LPT1", "LPT2", "LPT3"}) {
    // Equal lengths also keep device[i] below within its string.
    if (base.size() != std::string_view(device).size()) continue;
    bool same = true;
    for (size_t i = 0; i < base.size(); ++i) {
      const char c = base[i];
      same = same && (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == device[i];
    }
    if (same) return true;
  }
  return false;
}

namespace {

// DOS pads both parts of a name with blanks, so blanks that end a part after the cut are that
// padding: "ZOV .EXE" is ZOV.EXE, "PROGRAM FILES" is PROGRAM.
std::string_view CutPart(std::string_view part, size_t length) {
  part = part.substr(0, length);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

std::string Upper(std::string_view text, const VariantNames& rules) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(TypedUpperCase(static_cast<uint8_t>(c), rules));
  return upper;
}

}  // namespace

std::string CutToShortName(std::string_view typed, const VariantNames& rules) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  const size_t dot = typed.find('.');
  if (dot == std::string_view::npos) return Upper(CutPart(typed, BaseLength), rules);
  const std::string_view base = CutPart(typed.substr(0, dot), BaseLength);
  const std::string_view extension = CutPart(typed.substr(dot + 1), ExtensionLength);
  // The second dot is looked for in typed, not in extension, where the cut to three bytes could
  // have hidden it, as in "a.abcd.e".
  if (base.empty() || typed.find('.', dot + 1) != std::string_view::npos) {
    return Upper(typed, rules);
  }
  std::string cut = Upper(base, rules);
  if (!extension.empty()) cut += "." + Upper(extension, rules);
  return cut;
}

Refusal TypedRefusal(std::string_view dosName, const VariantNames& rules) {
  // The order decides which reason is given: NUL.A.B is a device despite its second dot, and where
  // the variant refuses a comma, "A,B.C.D" is refused for its bytes, not its dots.
  if (IsDeviceName(dosName)) return Refusal::Device;
  // The variant's typedCheck makes at most one of these two look at the bytes; the other then
  // returns true.
  if (!TypedNameTaken(dosName, rules) || !TypedComponentTaken(dosName, rules)) {
    return Refusal::Characters;
  }
  const size_t dot = dosName.find('.');
  if (dot != std::string_view::npos && dosName.find('.', dot + 1) != std::string_view::npos) {
    return Refusal::Dots;
  }
  return Refusal::None;
}

}  // namespace dos
