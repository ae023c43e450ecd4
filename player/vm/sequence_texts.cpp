/*
 * Keeps the error texts as UTF-8 literals and hands them out in Shift-JIS. Each table is converted
 * whole on the first call that needs it; later lookups only index the converted strings. Both
 * tables follow the order of their enums.
 */
#include "player/vm/sequence_texts.h"

#include <array>
#include <string>

#include "common/sjis.h"

namespace zorv::player {

namespace {

constexpr const char* kTexts[] = {
    "シーケンスエラー",
    "シーケンスファイルが読めませんでした",
    "タスク不足でシーケンスファイルが実行できませんでした",
    "ＣＧメモリが不足しました",
    "命令",
    "アドレス",
    "シーケンスエラーが続いたので終了します",
    "メモリが不足したので終了します",
};
// Catches a missing or extra text at build time, but not two texts in the wrong order.
static_assert(std::size(kTexts) == static_cast<size_t>(SequenceText::Count));

// Indexed by Fault.
constexpr const char* kFaultTexts[] = {
    "",
    "未定義の命令です",
    "プログラムの外を読もうとしました",
    "If の条件番号が 1 から 8 の外です",
    "Call していないのに Return しました",
    "ローカル変数の番号が 0 から 15 の外です",
    "レジスタの番号が 0 から 4095 の外です",
    "レコードスロットにレコードがありません",
    "プログラムスロットの番号が 0 から 3 の外です",
    "タスクスロットの番号が 0 から 15 の外です",
    "文字列がプログラムの中で終わっていません",
    "テーブルがプログラムの外にあります",
    "DrawNumber の形式番号が 0 から 3 の外です",
    "命令が終わりなく実行され続けています",
};
static_assert(std::size(kFaultTexts) == static_cast<size_t>(Fault::Count));

template <size_t N>
std::array<std::string, N> toSjis(const char* const (&utf8)[N]) {
  std::array<std::string, N> out;
  for (size_t i = 0; i < N; ++i) out[i] = utf8ToSjis(utf8[i]);
  return out;
}

}  // namespace

std::string_view sequenceText(SequenceText which) {
  // The strings live until the process exits, so the returned views stay valid.
  static const auto texts = toSjis(kTexts);
  return texts[static_cast<size_t>(which)];
}

std::string_view faultText(Fault f) {
  static const auto texts = toSjis(kFaultTexts);
  return texts[static_cast<size_t>(f)];
}

}  // namespace zorv::player
