#include "platform/dos/folder_names.h"

#include <algorithm>

#include "platform/cp437/codepage.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

// How DEL shows in code page 437.
constexpr char32_t HouseGlyph = U'\u2302';
constexpr uint8_t Del = 0x7F;

// The emulator's binary search of a list sorted by name, the list given by its size and the
// comparison of the name with its i-th entry: the index it lands on, or none.
template <typename Compare>
std::optional<size_t> SearchSorted(size_t size, Compare compare) {
  ptrdiff_t low = 0;
  ptrdiff_t high = static_cast<ptrdiff_t>(size) - 1;
  while (low <= high) {
    const ptrdiff_t mid = (low + high) / 2;
    const int result = compare(static_cast<size_t>(mid));
    if (result > 0) {
      low = mid + 1;
    } else if (result < 0) {
      high = mid - 1;
    } else {
      return static_cast<size_t>(mid);
    }
  }
  return std::nullopt;
}

int Compare(std::string_view a, std::string_view b) { return a.compare(b); }

}  // namespace

DosName::DosName(std::string_view name) {
  size_ = static_cast<uint8_t>(std::min(name.size(), bytes_.size()));
  std::copy_n(name.begin(), size_, bytes_.begin());
}

uint64_t HashOf(std::string_view name) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return hash | 1;  // never 0, which marks an empty slot
}

uint32_t NameSet::Stored(std::string_view name, uint32_t key) const {
  if (keyOf_) return key + 1;
  return static_cast<uint32_t>(HashOf(name)) | 1;
}

uint64_t NameSet::Place(std::string_view name) const {
  return keyOf_ ? HashOf(name) : static_cast<uint32_t>(HashOf(name)) | 1;
}

bool NameSet::Same(uint32_t stored, std::string_view name) const {
  if (keyOf_) return keyOf_(stored - 1) == name;
  return stored == (static_cast<uint32_t>(HashOf(name)) | 1);
}

bool NameSet::Contains(std::string_view name) const {
  if (slots_.empty()) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t at = Place(name) & mask;; at = (at + 1) & mask) {
    if (slots_[at] == 0) return false;
    if (Same(slots_[at], name)) return true;
  }
}

void NameSet::Grow() {
  std::vector<uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (const uint32_t stored : old) {
    if (stored == 0) continue;
    // Where it goes: by the hash of its name, or the hash it is.
    const uint64_t hash = keyOf_ ? HashOf(keyOf_(stored - 1)) : stored;
    size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = stored;
  }
}

bool NameSet::Insert(std::string_view name, uint32_t key) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t at = Place(name) & mask;; at = (at + 1) & mask) {
    if (slots_[at] == 0) {
      slots_[at] = Stored(name, key);
      ++count_;
      return true;
    }
    if (Same(slots_[at], name)) return false;
  }
}

bool HostNameBytes(std::string_view hostName, const VariantNames& rules, std::string& shown) {
  bool plain = true;
  for (const char c : hostName) plain = plain && c >= ' ' && static_cast<uint8_t>(c) <= Del;
  if (plain) {
    shown.assign(hostName);
    return true;
  }
  if (rules.hostBytes == HostBytes::AsTheyAre) {
    if (std::any_of(hostName.begin(), hostName.end(),
                    [](char c) { return static_cast<uint8_t>(c) < ' '; })) {
      return false;
    }
    shown.assign(hostName);
    return true;
  }
  // DEL itself is taken as it stands; its glyph ⌂ is none of the characters DOSBox-X writes
  // in code page 437, so a name with it is not there.
  return cp437::FromUtf8(hostName, shown, [](char32_t ch) -> std::optional<uint8_t> {
    if (ch == Del) return Del;
    if (ch == HouseGlyph) return std::nullopt;
    return cp437::FromUnicode(ch);
  });
}

std::optional<uint8_t> LeadByte(std::string_view hostName, const VariantNames& rules) {
  const size_t start = hostName.find_first_not_of(' ');
  if (start == std::string_view::npos || hostName[start] == '.') return std::nullopt;
  for (const char c : hostName) {
    if (static_cast<uint8_t>(c) < ' ' || static_cast<uint8_t>(c) >= Del) return std::nullopt;
  }
  const uint8_t lead = TypedUpperCase(static_cast<uint8_t>(hostName[start]), rules);
  // A byte DOSBox-X writes '_' makes a long name, whose first byte is that '_'.
  if (rules.forbiddenBytesToUnderscore && ForbiddenInShownName(lead)) return '_';
  return lead;
}

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// Runs of names equal to one being numbered are walked one by one this far; beyond it, by
// leaps over the rest of the run, as long runs (many long names of one stem) are whole.
constexpr size_t WalkedOneByOne = 8;

// The number a made-up name carries: the digits after the last '~' of its base (the base may
// hold '~' of its own, as ~ALONG~1.TXT does).
unsigned NumberOf(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  unsigned number = 0;
  for (size_t at = base.rfind('~') + 1; at < base.size(); ++at) {
    number = number * 10 + static_cast<unsigned>(name[at] - '0');
  }
  return number;
}

}  // namespace

bool FolderNames::Holds(std::string_view name) const {
  if (!rules_.sortsWhenRead) return held_.Contains(name);
  // Read first and sorted after: the search looks in the list as read so far, unsorted.
  return SearchSorted(names_.size(), [&](size_t i) { return Compare(name, names_[i].View()); })
      .has_value();
}

FolderNames::Place FolderNames::NumberedAt(size_t index) const {
  if (othersNumbered_ == 0) return {numbered_[index], 0};
  // The list by first byte: of each, the entries not named first, then those named.
  size_t named = 0;
  for (unsigned lead = 0; lead < 256; ++lead) {
    const size_t others = othersNumberedByLead_[lead];
    if (index < others) return {Other, static_cast<uint8_t>(lead)};
    index -= others;
    const size_t ownNamed = numberedByLead_[lead];
    if (index < ownNamed) return {numbered_[named + index], 0};
    index -= ownNamed;
    named += ownNamed;
  }
  return {Other, 0};
}

unsigned FolderNames::NextNumber(std::string_view formName) const {
  const size_t size = NumberedSize();
  const size_t nameBase = std::min<size_t>(std::min(formName.find('.'), formName.size()), 8);
  const auto equal = [&](size_t i) {
    const Place place = NumberedAt(i);
    if (place.entry == Other) return static_cast<uint8_t>(formName.front()) < place.lead ? -1 : 1;
    const std::string_view name = names_[place.entry].View();
    return Sign(CompareWithShortName(formName, nameBase, name, TildeOf(name)));
  };
  const auto landed = SearchSorted(size, equal);
  if (!landed) return 1;
  // The last of the run of names equal to it from where the search landed.
  size_t at = *landed;
  while (at + 1 < size && at < *landed + WalkedOneByOne && equal(at + 1) == 0) ++at;
  if (at == *landed + WalkedOneByOne) {
    size_t step = 1;
    while (at + step < size && equal(at + step) == 0) {
      at += step;
      step *= 2;
    }
    for (; step > 0; step /= 2) {
      if (at + step < size && equal(at + step) == 0) at += step;
    }
  }
  return NumberOf(names_[NumberedAt(at).entry].View()) + 1;
}

void FolderNames::AddNumbered(uint32_t entry) {
  const auto place =
      std::upper_bound(numbered_.begin(), numbered_.end(), entry,
                       [&](uint32_t a, uint32_t b) { return names_[a].View() < names_[b].View(); });
  numbered_.insert(place, entry);
  ++numberedByLead_[static_cast<uint8_t>(names_[entry].View().front())];
}

void FolderNames::Add(std::string_view shown) {
  const NameForm form = FormOf(shown, rules_);
  const auto entry = static_cast<uint32_t>(names_.size());
  const std::string plain = PlainName(form);
  if (!form.isLong && !Holds(plain)) {
    names_.emplace_back(plain);
  } else {
    names_.emplace_back(NumberedName(form, NextNumber(form.name)));
    AddNumbered(entry);
  }
  if (!rules_.sortsWhenRead) held_.Insert(names_.back().View(), entry);
}

void FolderNames::AddOther(uint8_t lead, bool numbered) {
  ++others_[lead];
  if (numbered) {
    ++othersNumberedByLead_[lead];
    ++othersNumbered_;
  }
}

OtherNames::Other OtherNames::Read(std::string_view shown) {
  const NameForm form = FormOf(shown, rules_);
  // A second one of a plain name is a long name there too.
  const bool numbered = form.isLong || !held_.Insert(PlainName(form), 0);
  return {static_cast<uint8_t>(form.name.front()), numbered};
}

std::vector<uint32_t> FolderNames::ListingOrder() const {
  std::vector<uint32_t> sorted(names_.size());
  for (uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  const auto byName = [&](uint32_t a, uint32_t b) { return names_[a].View() < names_[b].View(); };
  // Sorted as it was read, each name after those equal to it; or by one sort afterwards,
  // which keeps no order among equal names, as the emulator's own does not.
  if (rules_.sortsWhenRead) {
    std::sort(sorted.begin(), sorted.end(), byName);
  } else {
    std::stable_sort(sorted.begin(), sorted.end(), byName);
  }
  return sorted;
}

std::optional<size_t> FolderNames::Find(std::string dosName) const {
  RemoveTrailingDot(dosName);
  if (dosName.empty()) return std::nullopt;
  // Where the name stands in the sorted list: after those below it, and those of its own name
  // in the list's order (the host's, or the one sort's where several hold it).
  size_t below = 0;
  std::vector<uint32_t> same;
  for (uint32_t i = 0; i < names_.size(); ++i) {
    const int order = Compare(names_[i].View(), dosName);
    below += order < 0 ? 1 : 0;
    if (order == 0) same.push_back(i);
  }
  if (same.size() > 1 && rules_.sortsWhenRead) {
    const std::vector<uint32_t> sorted = ListingOrder();
    same.assign(sorted.begin() + static_cast<ptrdiff_t>(below),
                sorted.begin() + static_cast<ptrdiff_t>(below + same.size()));
  }
  // The entries not named sort before or after every one of the name, by their first byte.
  for (unsigned lead = 0; lead < static_cast<uint8_t>(dosName.front()); ++lead) {
    below += others_[lead];
  }
  const auto landed = Landing(below, same.size());
  if (!landed) return std::nullopt;
  return same[*landed];
}

std::optional<size_t> FolderNames::Find(std::string dosName,
                                        const std::vector<uint32_t>& order) const {
  RemoveTrailingDot(dosName);
  const auto byName = [&](uint32_t a, std::string_view name) { return names_[a].View() < name; };
  const auto first = std::lower_bound(order.begin(), order.end(), dosName, byName);
  auto last = first;
  while (last != order.end() && names_[*last].View() == dosName) ++last;
  const auto landed =
      Landing(static_cast<size_t>(first - order.begin()), static_cast<size_t>(last - first));
  if (!landed) return std::nullopt;
  return *(first + static_cast<ptrdiff_t>(*landed));
}

std::optional<size_t> FolderNames::Landing(size_t below, size_t same) const {
  size_t total = names_.size();
  for (const uint32_t count : others_) total += count;
  // The comparison with each place: the name is above those below it, below those after.
  const auto landed = SearchSorted(total, [&](size_t i) {
    return i < below ? 1 : i >= below + same ? -1 : 0;
  });
  if (!landed) return std::nullopt;
  return *landed - below;
}

}  // namespace dos
