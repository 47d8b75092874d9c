// The names an emulator gives the entries of one host folder, made as it makes them: it reads
// the folder once, in the host's order, and gives each entry its DOS name there, numbering a
// long name from the short names made so far by its own comparison (CompareWithShortName) in
// a list it keeps sorted; then DOS finds a name by a binary search of the folder's list sorted
// by DOS name, which is also the order its find first/next lists it in. Where two entries
// share a name, the search lands on one of them, and that one alone opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/variant_names.h"

namespace dos {

class FolderNames {
 public:
  explicit FolderNames(const VariantNames& rules) : rules_(rules) {}

  // The next entry in the host's order, by its DOS bytes (HostNameBytes).
  void Add(std::string_view shown);
  // Puts the folder in its listing order, once every entry is added.
  void Sort();

  size_t Size() const { return names_.size(); }
  const std::string& NameOf(size_t entry) const { return names_[entry]; }
  // The entries in the order DOS lists them.
  const std::vector<uint32_t>& ListingOrder() const { return sorted_; }

  // The entry a DOS name opens, as the emulator's search of the sorted list lands on it. Where
  // only some of a folder's entries were added (those whose names can share a first byte with
  // it), before counts the others whose names sort before dosName and total all of them.
  std::optional<size_t> Find(std::string dosName, size_t before = 0,
                             std::optional<size_t> total = std::nullopt) const;

 private:
  bool Holds(const std::string& name) const;
  unsigned NextNumber(const std::string& formName) const;
  void AddNumbered(uint32_t entry);

  const VariantNames& rules_;
  std::vector<std::string> names_;   // each entry's DOS name, in the host's order
  std::vector<unsigned> numbers_;    // the number in a made-up name, else 0
  std::vector<uint32_t> numbered_;   // entries with made-up names, sorted by name
  std::vector<uint32_t> sorted_;     // the listing order, once sorted
  std::unordered_set<std::string> held_;  // names held so far (a folder sorted as it is read)
};

// A host name's DOS bytes as the variant takes them; false for one that DOS never sees (a
// control byte, or a character code page 437 lacks where the variant converts).
bool HostNameBytes(std::string_view hostName, const VariantNames& rules, std::string& shown);

// The first byte the DOS name of a host name will have, where that is plain without making the
// name (for a name of ASCII bytes that does not begin with a dot); none where it is not.
std::optional<uint8_t> LeadByte(std::string_view hostName, const VariantNames& rules);

}  // namespace dos
