/*
 * Collects a message as pieces that each carry their own cut, and quotes them only when the
 * finished line is turned into text. A Failure is told line by line through the same path.
 */
#include "failure/failure.h"

namespace failure {

Line& Line::Add(std::string_view own) {
  // An empty text leaves no piece, so a line built only from empty own words still reports
  // Empty(); an empty Outside does add one.
  if (!own.empty()) pieces_.push_back({std::string(own), OwnLength});
  return *this;
}

Line& Line::Add(Outside outside) {
  pieces_.push_back({std::move(outside.text), outside.limit, outside.cutInMiddle});
  return *this;
}

Line& Line::Add(const Line& line) {
  pieces_.insert(pieces_.end(), line.pieces_.begin(), line.pieces_.end());
  return *this;
}

std::string Line::Told() const {
  std::string told;
  for (const Piece& piece : pieces_) {
    told +=
        piece.cutInMiddle ? QuotedMiddle(piece.text, piece.limit) : Quoted(piece.text, piece.limit);
  }
  return told;
}

Line HostLine(const Fault& fault) {
  const std::string& name = fault.hostPath.empty() ? fault.dosName : fault.hostPath;
  if (name.empty()) return {};
  return Say(Outside{name, NameLength, true}, ": ", Outside{fault.cause, Uncut});
}

std::string Told(std::string_view program, const Line& line) {
  return std::string(program) + ": " + line.Told();
}

std::string Told(std::string_view program, const Failure& failure) {
  std::string told;
  for (const Line& line : failure.lines) told += Told(program, line) + '\n';
  return told;
}

}  // namespace failure
