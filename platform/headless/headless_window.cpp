#include "platform/headless/headless_window.h"

#include "common/sjis.h"

namespace zorv::platform {

namespace {

const char* answerName(Answer a) {
  switch (a) {
    case Answer::Ok:
      return "ok";
    case Answer::Yes:
      return "yes";
    case Answer::No:
      return "no";
  }
  return "ok";
}

// What an edit box holding `text` would give back: only digits in a number box, and no more than
// maxBytes bytes, cut before a character rather than inside one.
std::string fitInput(std::string_view text, const InputRequest& request) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = (isLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    bool digit = n == 1 && text[i] >= '0' && text[i] <= '9';
    if (!request.digitsOnly || digit) {
      if (out.size() + n > request.maxBytes) break;
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

void HeadlessWindow::setTitle(std::string_view sjis) {
  title_ = std::string(sjis);
  transcript_.noteSjis("title", {title_ + titleSuffix_});
}

void HeadlessWindow::setTitleSuffix(std::string_view sjis) {
  if (sjis == titleSuffix_) return;
  titleSuffix_ = std::string(sjis);
  transcript_.noteSjis("title", {title_ + titleSuffix_});
}

Answer HeadlessWindow::messageBox(std::string_view titleSjis, std::string_view textSjis, Buttons buttons, bool) {
  sayMessageBox(speech_, titleSjis, textSjis);
  transcript_.noteSjis("msgbox", {titleSjis, textSjis});
  logMessageBox(titleSjis, textSjis);
  std::optional<Answer> given = answers_.answer ? answers_.answer() : std::nullopt;
  // A box has only its own buttons: an OK box answers OK whatever the tape says, and a Yes/No box
  // takes `ok` as its default button: Yes, or No for a question whose safe answer is No.
  const Answer said = given.value_or(Answer::Ok);
  Answer a = Answer::Ok;
  if (buttons == Buttons::YesNo) a = said == Answer::No ? Answer::No : Answer::Yes;
  if (buttons == Buttons::YesNoDefaultNo) a = said == Answer::Yes ? Answer::Yes : Answer::No;
  transcript_.note("answer", {answerName(a)});
  return a;
}

std::optional<std::string> HeadlessWindow::inputDialog(const InputRequest& request) {
  sayMessageBox(speech_, request.title, request.prompt);
  transcript_.noteSjis("dialog", {request.title, request.prompt});
  auto given = answers_.input ? answers_.input() : std::nullopt;
  // A dialog that cannot be cancelled waits on for the next input.
  while (given && !*given && !request.cancellable) {
    transcript_.note("input-cancel", {"ignored"});
    given = answers_.input ? answers_.input() : std::nullopt;
  }
  if (given && !*given) {
    transcript_.note("input-cancel");
    return std::nullopt;
  }
  // Without a tape input the person accepts what the box showed at first.
  std::string text = fitInput(given ? utf8ToSjis(**given) : request.initial, request);
  transcript_.noteSjis("input", {text});
  return text;
}

}  // namespace zorv::platform
