// The names an emulator gives the entries of one host folder, made as it makes them: it reads
// the folder once, in the host's order, and gives each entry its DOS name there, numbering a
// long name from the short names made so far by its own comparison (CompareWithShortName) in
// a list it keeps sorted; then DOS finds a name by a binary search of the folder's list sorted
// by DOS name, which is also the order its find first/next lists it in. Where two entries
// share a name, the search lands on one of them, and that one alone opens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dos/short_name.h"
#include "platform/dos/variant_names.h"

namespace dos {

class FolderNames {
 public:
  explicit FolderNames(const VariantNames& rules) : rules_(rules) {}

  // The next entry in the host's order, by its DOS bytes (HostNameBytes).
  void Add(std::string_view shown);
  // The next entry in the host's order, one whose name cannot share a first byte with the
  // names looked up (plain ASCII, beginning with another byte than theirs and than '~', and
  // with no '~'): it is not named, but takes its place in the emulator's lists and searches by
  // its first byte, which is all that their comparisons with those names look at. Not in a
  // folder sorted once read, where the searches meet the others' whole names.
  void AddOther(uint8_t lead, bool numbered);
  // Puts the folder in its listing order, once every entry is added.
  void Sort();

  size_t Size() const { return names_.size(); }
  const std::string& NameOf(size_t entry) const { return names_[entry]; }
  // The entries named, in the order DOS lists them.
  const std::vector<uint32_t>& ListingOrder() const { return sorted_; }

  // The entry named that a DOS name opens, as the emulator's search of the sorted list lands
  // on it; none where it lands on no entry, or on one that was not named.
  std::optional<size_t> Find(std::string dosName) const;

 private:
  // A place in one of the emulator's lists: an entry named, or one known by its first byte.
  struct Place {
    uint32_t entry;  // an entry named, or Other
    uint8_t lead;    // the first byte of an entry not named
  };
  static constexpr uint32_t Other = UINT32_MAX;

  bool Holds(const std::string& name) const;
  unsigned NextNumber(const std::string& formName) const;
  Place NumberedAt(size_t index) const;
  size_t NumberedSize() const;
  void AddNumbered(uint32_t entry);

  const VariantNames& rules_;
  std::vector<std::string> names_;  // each entry's DOS name, in the host's order
  std::vector<unsigned> numbers_;   // the number in a made-up name, else 0
  std::vector<TildeAt> tildes_;     // where a made-up name has its '~' (as far as one is made)
  std::vector<uint32_t> numbered_;  // entries with made-up names, sorted by name
  std::vector<uint32_t> sorted_;    // the listing order, once sorted
  std::unordered_set<std::string> held_;  // names held so far (a folder sorted as it is read)
  // Of the entries not named, by first byte: how many, and how many have made-up names.
  std::array<uint32_t, 256> others_{};
  std::array<uint32_t, 256> othersNumbered_{};
  size_t othersLeft_ = 0;                       // entries not named that have made-up names
  std::array<uint32_t, 256> numberedByLead_{};  // entries named with made-up names, by first byte
};

// The entries of a folder that are not named, as they are read: the first byte of each one's
// DOS name, and whether it is a made-up one (a long name, or the second of a plain name).
class OtherNames {
 public:
  explicit OtherNames(const VariantNames& rules) : rules_(rules) {}
  struct Other {
    uint8_t lead;
    bool numbered;
  };
  Other Read(std::string_view shown);

 private:
  const VariantNames& rules_;
  std::unordered_set<uint64_t> held_;  // the plain names so far, by a hash
};

// A host name's DOS bytes as the variant takes them; false for one that DOS never sees (a
// control byte, or a character code page 437 lacks where the variant converts).
bool HostNameBytes(std::string_view hostName, const VariantNames& rules, std::string& shown);

// The first byte the DOS name of a host name will have, where that is plain without making the
// name (for a name of ASCII bytes that does not begin with a dot); none where it is not.
std::optional<uint8_t> LeadByte(std::string_view hostName, const VariantNames& rules);

}  // namespace dos
