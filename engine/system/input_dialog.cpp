#include "engine/system/input_dialog.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/script/operands.h"
#include "engine/system/input_texts.h"

namespace zorv::engine {

namespace {

constexpr size_t kTypedBytes = 255;  // the dialog's text buffer, less its terminator

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The optional four numbers after the command's own operands.
std::optional<platform::InputRequest::Points> readLayout(Operands& op) {
  if (!op.optional()) return std::nullopt;
  platform::InputRequest::Points p;
  p.dialogW = op.number();
  p.dialogH = op.number();
  p.editW = op.number();
  p.editH = op.number();
  return p;
}

// Asks until the reader's text is accepted. Between the questions the window's messages are taken, so
// its timer runs on and the end of the program (the idle limit headless) can still come.
std::string ask(Engine& e, platform::InputRequest request, int maxLength, bool fullWidthOnly) {
  const char* title = maxLength < 0 ? inputtext::kNumberCaption : inputtext::kStringCaption;
  request.title = title;
  request.button = inputtext::kButton;
  request.maxBytes = kTypedBytes;
  request.cancellable = false;
  for (;;) {
    std::optional<std::string> typed = e.platform.window().inputDialog(request);
    if (typed) {
      std::string text = typed->substr(0, kTypedBytes);
      std::optional<std::string_view> refusal = refusalOf(text, maxLength, fullWidthOnly);
      if (!refusal) return text;
      e.platform.window().messageBox(title, *refusal, platform::Buttons::Ok);
    }
    while (pumpOneMessage(e)) {
    }
  }
}

// A decimal integer with an optional minus sign; beyond the 32-bit range it stays at the range's end.
int32_t decimal(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  int64_t v = 0;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
  v = negative ? -v : std::min<int64_t>(v, INT32_MAX);
  return static_cast<int32_t>(v);
}

}  // namespace

std::optional<std::string_view> refusalOf(std::string_view typed, int maxLength, bool fullWidthOnly) {
  if (maxLength < 0) {
    for (size_t i = 0; i < typed.size(); ++i)
      if (!(typed[i] >= '0' && typed[i] <= '9') && !(i == 0 && typed[i] == '-')) return inputtext::kEnterNumber;
    return std::nullopt;
  }
  if (typed.empty()) return inputtext::kEnterText;
  if (typed.size() > static_cast<size_t>(maxLength)) return inputtext::kTooLong;
  if (fullWidthOnly)
    for (size_t i = 0; i < typed.size(); i += 2)
      if (!isLeadByte(static_cast<unsigned char>(typed[i]))) return inputtext::kFullWidthOnly;
  return std::nullopt;
}

void cmdInputstr(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::StrVar);
  platform::InputRequest request;
  OperandText prompt;
  op.string(prompt);
  request.prompt = prompt.view();
  int32_t maxLength = std::max(op.number(), 0);
  bool fullWidthOnly = op.number() != 0;
  request.layoutPoints = readLayout(op);
  e.script.vars.setStr(v, ask(e, std::move(request), maxLength, fullWidthOnly));
}

void cmdInputnum(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  platform::InputRequest request;
  OperandText prompt;
  op.string(prompt);
  request.prompt = prompt.view();
  request.layoutPoints = readLayout(op);
  request.digitsOnly = false;  // the button's check, not the edit line, refuses other characters
  // Stored as typed: the variable's limits are not applied.
  e.script.vars.setNum(v, decimal(ask(e, std::move(request), -1, false)));
}

}  // namespace zorv::engine
