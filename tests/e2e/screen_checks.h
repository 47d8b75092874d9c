// What every screen of both installers shows: the three framed areas in cyan with the PC's
// single-double frame glyphs, the shades and title of the banner, the message label.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"

namespace e2e {

// Rows and columns count from 1, and both frame rows are included. The side loop skips the corner
// rows because the column loop below checks their colour across all 80 cells.
inline void ExpectFrame(const Shot& shot, int top, int bottom) {
  SCOPED_TRACE("frame of rows " + std::to_string(top) + " to " + std::to_string(bottom));
  EXPECT_EQ(shot.Text(top, 1, 1), "╒");
  EXPECT_EQ(shot.Text(top, 80, 1), "╕");
  EXPECT_EQ(shot.Text(bottom, 1, 1), "╘");
  EXPECT_EQ(shot.Text(bottom, 80, 1), "╛");
  std::string line;
  // Appended one glyph at a time because each is several bytes in UTF-8; with the two corners the
  // 78 make 80 columns.
  for (int i = 0; i < 78; ++i) line += "═";
  EXPECT_EQ(shot.Text(top, 2, 78), line);
  EXPECT_EQ(shot.Text(bottom, 2, 78), line);
  for (int row = top + 1; row < bottom; ++row) {
    EXPECT_EQ(shot.Text(row, 1, 1), "│") << "row " << row;
    EXPECT_EQ(shot.Text(row, 80, 1), "│") << "row " << row;
    EXPECT_EQ(shot.Attr(row, 1), 3) << "row " << row;
    EXPECT_EQ(shot.Attr(row, 80), 3) << "row " << row;
  }
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(shot.Attr(top, col), 3) << "column " << col;
    EXPECT_EQ(shot.Attr(bottom, col), 3) << "column " << col;
  }
}

// The three frames share no row and together fill all 25: 1-4, 5-21 and 22-25.
inline void ExpectLayout(const Shot& shot, const Installer& installer) {
  ExpectFrame(shot, 1, 4);
  ExpectFrame(shot, 5, 21);
  ExpectFrame(shot, 22, 25);
  for (int row : {2, 3}) {
    EXPECT_EQ(shot.Text(row, 2, 9), "░░░▒▒▒▓▓▓");
    EXPECT_EQ(shot.Text(row, 71, 9), "▓▓▓▒▒▒░░░");
    // Only the outer cells of each shade run are checked for colour: columns 2-10 and 71-79.
    for (int col : {2, 10, 71, 79}) EXPECT_EQ(shot.Attr(row, col), 3);
  }
  std::string title = installer.title;
  // Padded to the full width of columns 12 to 70, so stray text after a short title fails too.
  title.resize(59, ' ');
  EXPECT_EQ(shot.Text(2, 12, 59), title);
  for (int col = 12; col <= 70; ++col) EXPECT_EQ(shot.Attr(2, col), 11) << "title column " << col;
  EXPECT_EQ(shot.Text(23, 3, 18), "Related message : ");
  for (int col = 3; col < 21; ++col) EXPECT_EQ(shot.Attr(23, col), 3);
}

}  // namespace e2e
