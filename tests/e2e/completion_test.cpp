// The bash completion, as bash-completion loads it, driven in a real bash: the words of a
// line split as bash splits them (at blanks, '=' and ':'), the completion function called as
// bash calls it, and what it offers compared, for a table of lines in a folder with two
// files and a directory (bash adds the directory's '/' itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

constexpr char BashCompletion[] = "/usr/share/bash-completion/bash_completion";

// Sets COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT for the line with the cursor at its
// end, as bash does (a blank after a backslash and all within quotes, to the end of the line when
// they are not closed, stay in the word), calls the function and prints each offer on a line.
constexpr char CompleteLine[] = R"(
complete_line() {
  local line=$1 word='' c i quote=''
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ -n $quote ]]; then
      word+=$c
      [[ $c == "$quote" ]] && quote=''
    elif [[ $c == \\ ]]; then
      word+=${line:i:2}
      ((i++))
    elif [[ $c == [\'\"] ]]; then
      word+=$c
      quote=$c
    elif [[ $c == ' ' ]]; then
      [[ -n $word ]] && COMP_WORDS+=("$word")
      word=''
    elif [[ $c == [=:] ]]; then
      [[ -n $word ]] && COMP_WORDS+=("$word")
      COMP_WORDS+=("$c")
      word=''
    else
      word+=$c
    fi
  done
  if [[ -n $word || $line == *' ' ]]; then COMP_WORDS+=("$word"); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  local function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
)";

struct Completion {
  const char* line;
  const char* offers;  // sorted, one a line
  const char* why;
};

TEST(Completion, OffersWhatTheProgramsTake) {
  if (!testsupport::Exists(BashCompletion)) GTEST_SKIP() << "no bash-completion";
  const Completion cases[] = {
      {"zovcfg --s", "--set\n--show\n", "options by their start"},
      {"zovcfg --show --j", "--json\n", "an option after another"},
      {"zovcfg --d", "--dir\n--drives\n", "the DOS world's forms"},
      {"zovcfg --dir ", "", "a DOS folder: nothing the host could offer"},
      {"zovcfg --set TopR", "TopRuler=\nTopRulerColor=\n", "names after --set, with '='"},
      {"zovcfg --se TopR", "TopRuler=\nTopRulerColor=\n", "after a prefix of --set too"},
      {"zovcfg --set TopRuler=", "N\nY\n", "Y/N after a switch's '='"},
      {"zovcfg --set BbsType=", "1\n2\n3\n4\n", "the four BBS types"},
      {"zovcfg --set FileNameColor=Light",
       "LightBlue\nLightCyan\nLightGray\nLightGreen\n"
       "LightMagenta\nLightRed\n",
       "colour names"},
      {"zovcfg --set FileNameColor=Yellow\\ on\\ B",
       "Yellow\\ on\\ Black\nYellow\\ on\\ Blue\nYellow\\ on\\ Brown\n",
       "the backgrounds after \"NAME on \", blanks escaped"},
      {"zovcfg --set FileNameColor=Yellow\\ on\\ ",
       "Yellow\\ on\\ Black\nYellow\\ on\\ Blue\nYellow\\ on\\ Brown\nYellow\\ on\\ Cyan\n"
       "Yellow\\ on\\ Green\nYellow\\ on\\ LightGray\nYellow\\ on\\ Magenta\n"
       "Yellow\\ on\\ Red\n",
       "the first eight only: a background is no bright colour"},
      {"zovcfg --set FileNameColor=Yellow\\ on\\ W", "", "White is no background"},
      {"zovcfg --set 'HeadersLowColor=LightRed on R", "HeadersLowColor=LightRed on Red\n",
       "in a quoted word, the whole word after the quote"},
      {"zovcfg --set FileNameColor=Purple\\ on\\ ", "", "no background after an unknown name"},
      {"zovcfg --set 'TopRulerColor=Ye", "TopRulerColor=Yellow\n", "a name in a quoted word"},
      {"zovcfg --set TagPath=", "", "a DOS path: nothing the host could offer"},
      {"zovcfg --set TopRuler=Y Bot", "BottomRuler=\nBottomRulerColor=\n",
       "more assignments after the first"},
      {"zovcfg --get Ans", "AnsHelpFile\n", "names after --get, without '='"},
      {"zokcfg --get ",
       "AlternateFilesPath\nAreaFile\nBbsType\nCompiledAreaFile\n"
       "CompiledFile\nShortMoment\n",
       "the compiler's own settings"},
      {"zokcfg --set ShortMoment=", "N\nY\n", "the compiler's switch"},
      {"zovcfg --apply ", "-\nnode1.json\nnotes.txt\nsub\n", "files, and - for standard input"},
      {"zovcfg --apply no", "node1.json\nnotes.txt\n", "files by their start"},
      {"zovcfg --target ", "node1.json\nnotes.txt\nsub\n", "files after --target"},
      {"zovcfg --target=no", "node1.json\nnotes.txt\n", "after --target= too"},
      {"zovcfg --show --target x.exe --get Top", "TopRuler\nTopRulerColor\n",
       "the target's value is no name"},
      {"zovcfg --set A=1 -- Top", "TopRuler=\nTopRulerColor=\n", "after -- the list goes on"},
      {"zovcfg --show Top", "", "no list is open"},
  };
  testsupport::TempDir dir;
  const std::string files = dir / "files";
  testsupport::WriteText(files + "/node1.json", "{}");
  testsupport::WriteText(files + "/notes.txt", "");
  testsupport::MakeDirs(files + "/sub");
  testsupport::WriteText(dir / "complete.bash", CompleteLine);
  for (const Completion& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.line);
    const std::string out = dir / "out";
    const std::string script = std::string("source ") + BashCompletion + "; source " +
                               ShellQuote(ZCFG_BUILD_DIR "/completion/zcfg.bash") + "; source " +
                               ShellQuote(dir / "complete.bash") + "; complete_line " +
                               ShellQuote(c.line);
    ASSERT_EQ(Shell("cd " + ShellQuote(files) + " && bash --norc --noprofile -c " +
                    ShellQuote(script) + " >" + ShellQuote(out) + " 2>&1"),
              0)
        << testsupport::ReadText(out);
    std::string offers = testsupport::ReadText(out);
    if (offers == "\n") offers.clear();  // printf of no offer prints one empty line
    EXPECT_EQ(offers, c.offers);
  }
}

// The start-up file of an interactive bash with the completion loaded, in folder files.
std::string InteractiveBashRc(const testsupport::TempDir& dir, const std::string& files) {
  testsupport::WriteText(dir / "rc", std::string("source ") + BashCompletion + "\nsource " +
                                         ShellQuote(ZCFG_BUILD_DIR "/completion/zcfg.bash") +
                                         "\nPS1='$>'\ncd " + ShellQuote(files) + "\n");
  return "bash --noprofile --rcfile " + ShellQuote(dir / "rc") + " -i";
}

// TAB pressed in an interactive bash, as a user presses it: a word that would run a command if
// it were evaluated completes to nothing and runs nothing, while a plain one still completes.
TEST(Completion, NeverRunsWhatTheWordHolds) {
  if (!testsupport::Exists(BashCompletion)) GTEST_SKIP() << "no bash-completion";
  E2E_REQUIRE_TMUX();
  struct Typed {
    const char* line;
    const char* why;
  };
  const Typed cases[] = {
      {"zovcfg --target '$(touch ran)", "a single quote, then a command substitution"},
      {"zovcfg --target \"$(touch ran)", "a double quote"},
      {"zovcfg --apply '$(touch ran)", "the other option that takes a file"},
      {"zovcfg --target='$(touch ran)", "the value after '='"},
      {"zovcfg --target '`touch ran`", "backquotes"},
      {"zovcfg --set 'FileNameColor=$(touch ran) on ", "a colour's word in quotes"},
      {"zovcfg --set FileNameColor=$(touch\\ ran)\\ on\\ ", "a colour's word unquoted"},
  };
  testsupport::TempDir dir;
  const std::string files = dir / "files";
  testsupport::WriteText(files + "/notes.txt", "");
  testsupport::TmuxSession bash(InteractiveBashRc(dir, files), 120, 20);
  ASSERT_TRUE(bash.WaitForText("$>"));
  for (const Typed& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.line);
    bash.SendText(c.line);
    bash.SendKeys({"Tab", "Tab"});
    bash.SendKeys({"C-u"});
    // A line of its own after each, so that the screen shows the Tabs were worked through.
    bash.SendText("echo done-" + std::to_string(&c - cases));
    bash.SendKeys({"Enter"});
    ASSERT_TRUE(bash.WaitForText("\ndone-" + std::to_string(&c - cases))) << bash.Screen();
    EXPECT_FALSE(std::filesystem::remove(files + "/ran")) << "TAB ran the command in the word";
  }
  bash.SendText("zovcfg --target 'no");
  bash.SendKeys({"Tab"});
  EXPECT_TRUE(bash.WaitForText("zovcfg --target 'notes.txt'")) << bash.Screen();
}

// TAB after a colour's "NAME on " in an interactive bash: the background that is left
// completes the word, its blanks escaped or inside the word's quote, and TAB twice lists the
// eight backgrounds.
TEST(Completion, TheBackgroundsAfterAColoursNameOn) {
  if (!testsupport::Exists(BashCompletion)) GTEST_SKIP() << "no bash-completion";
  E2E_REQUIRE_TMUX();
  testsupport::TempDir dir;
  testsupport::MakeDirs(dir / "files");
  testsupport::TmuxSession bash(InteractiveBashRc(dir, dir / "files"), 120, 20);
  ASSERT_TRUE(bash.WaitForText("$>"));
  bash.SendText("zovcfg --set FileNameColor=Yellow\\ on\\ Br");
  bash.SendKeys({"Tab"});
  EXPECT_TRUE(bash.WaitForText("FileNameColor=Yellow\\ on\\ Brown")) << bash.Screen();
  bash.SendText("'HeadersLowColor=LightRed on Ma");
  bash.SendKeys({"Tab"});
  // The word the first TAB completed was closed with a blank, as a whole word is.
  EXPECT_TRUE(bash.WaitForText("Brown 'HeadersLowColor=LightRed on Magenta'")) << bash.Screen();
  bash.SendText("TopRulerColor=White\\ on\\ ");
  bash.SendKeys({"Tab", "Tab"});
  EXPECT_TRUE(bash.WaitForText("Magenta' TopRulerColor=White")) << bash.Screen();
  EXPECT_TRUE(bash.WaitForText("White\\ on\\ LightGray")) << bash.Screen();
  EXPECT_TRUE(bash.WaitForText("White\\ on\\ Black")) << bash.Screen();
  EXPECT_EQ(bash.Screen().find("White\\ on\\ Yellow"), std::string::npos) << bash.Screen();
}

}  // namespace
}  // namespace e2e
