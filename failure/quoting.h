// What a message quotes from outside (an argument, a file or folder name, a line of a file,
// stored bytes) goes to a terminal: it must not carry bytes the terminal would obey (an escape
// sequence in an uploaded file's name would set the window title or the colours, a newline
// would forge a second message line), nor run for pages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace failure {

// A value or an argument quoted inside a sentence of ours.
inline constexpr size_t ValueLength = 60;
// A name: a host path, a DOS name, a file and line. 255 is the longest name DOS passes on.
inline constexpr size_t NameLength = 255;
// Nothing cut: a text that must stay whole, such as a folder on standard output.
inline constexpr size_t Uncut = static_cast<size_t>(-1);
// Our own words, which are never this long; but a lower layer's text with a name inside it
// (a folder of the emulator's configuration) cannot run for pages either.
inline constexpr size_t OwnLength = 1024;

// The text with every control character (C0, DEL, C1) and every byte that is no UTF-8 shown
// as \xNN, cut after limit characters with "...".
std::string Quoted(std::string_view text, size_t limit);
// The same, cut in its middle: a path keeps its start and the name at its end, and what comes
// after it in the line (the cause) stays where it is.
std::string QuotedMiddle(std::string_view text, size_t limit);

// A JSON text as the serializer wrote it, with the controls that JSON lets stand raw in a
// string escaped as well: DEL as \u007f and the C1 controls as \u0080 to \u009f. A terminal
// obeys them as it obeys C0 (U+009B is CSI), so they are kept from it as Quoted keeps them
// from a line of text. The text must be UTF-8, as the serializer writes it.
std::string JsonQuoted(std::string_view json);

}  // namespace failure
