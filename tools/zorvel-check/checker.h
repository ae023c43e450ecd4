// zorvel-check's findings about one game folder: the scenario read exactly as the engine reads it (the
// same loader, label scan and operand readers, driven by the operand kinds of the command rows), with
// no command run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv::check {

enum class Severity { Warning, Error };

struct Finding {
  std::string file;  // "0.txt", or the archive's name
  int fileNumber = 0;
  int line = 1;
  Severity severity = Severity::Error;
  std::string message;  // UTF-8
  // Where on its line the finding lies, in Shift-JIS bytes from the line's start: the word or label
  // it names, or the rest of the line (0 bytes long at the line's end).
  int column = 0;
  int length = 0;
};

// A line of the scenario: the file as the findings name it, its number and the line in it.
struct Place {
  std::string file;
  int fileNumber = 0;
  int line = 1;
  int column = 0;  // Shift-JIS bytes from the line's start
};

struct Report {
  std::vector<Finding> findings;  // sorted by file number, line, then as found
  // What route coverage is measured against, in text order: the lines on which statements begin,
  // the label lines, and the items of the text choices with the labels they go to.
  std::vector<Place> statementLines;
  std::vector<std::pair<std::string, Place>> labelLines;
  struct ChoiceItem {
    std::string text;   // UTF-8
    std::string label;  // lower case
    Place at;
  };
  std::vector<ChoiceItem> choiceItems;
  // Every label named by an operand (not through a variable), found or not, in text order: where an
  // editor finds a label's uses.
  struct LabelUse {
    std::string label;  // lower case
    Place at;           // the `*`
    int length = 0;     // `*` and the name, in bytes
  };
  std::vector<LabelUse> labelUses;
  struct TextLink {
    std::string text;  // UTF-8
    int number = 0;
    Place at;
  };
  std::vector<TextLink> textLinks;  // the links `<N ...>` of the display lines, each opened and closed on its line
  // The flow graph, one entry per label as labelLines lists them: the labels (their indices there)
  // that its statements may go on to.
  std::vector<std::vector<int>> flowEdges;
  int labels = 0;
  int unknownLabels = 0;  // labels that only a jump through a variable might reach
  int errors() const;
  int warnings() const;
};

// Checks the game in `folder`. Nothing plus a reason when the folder cannot be read at all.
std::optional<Report> checkGame(const std::string& folder, std::string* why);

// Checks the game in `folder` with its numbered scenario files taken from `files` (index: the file
// number; Shift-JIS with LF line ends, as the loader leaves a file; nothing: no such file) in place of
// the scenario on disk: the texts an editor holds. The files the scenario names are looked for in
// `folder`.
std::optional<Report> checkTexts(const std::string& folder, const std::vector<std::optional<std::string>>& files,
                                 std::string* why);

}  // namespace zorv::check
