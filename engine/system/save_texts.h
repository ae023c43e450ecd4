// The save slots' own texts (Shift-JIS).
#pragma once

#include <string_view>

namespace zorv::engine::savetext {

inline constexpr std::string_view kTooManySlots = "\x83Z\x81\x5b\x83u\x90\x94\x82\xcd""20\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81""B";  // セーブ数は20までです。
// The slot file and the system's reason follow.
inline constexpr std::string_view kCannotWrite = "\x83Z\x81\x5b\x83u\x83t\x83\x40\x83""C\x83\x8b%s\x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81""F";  // セーブファイル%sを書き込めませんでした：
inline constexpr std::string_view kCannotRead = "\x83Z\x81\x5b\x83u\x83t\x83\x40\x83""C\x83\x8b%s\x82\xf0\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81""F";  // セーブファイル%sを読めませんでした：
// The slot file and what is wrong with it follow.
inline constexpr std::string_view kDamaged = "\x83Z\x81[\x83u\x83""f\x81[\x83^\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81""F%s";  // セーブデータが壊れています：%s
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";  // 　
inline constexpr std::string_view kNoDate = "\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c\x81\x7c";  // －－－－－－－－－－－－
inline constexpr const char* kDateFormat = "%2d\x8c\x8e%2d\x93\xfa%2d\x8e\x9e%02d\x95\xaa";  // %2d月%2d日%2d時%02d分

// The reader's own slots: the quick slot (F5, F9) and the automatic one the closing window writes.
inline constexpr std::string_view kQuickSaved = "\x83N\x83""C\x83""b\x83N\x83Z\x81[\x83u\x82\xb5\x82\xdc\x82\xb5\x82\xbd";  // クイックセーブしました
inline constexpr std::string_view kQuickLoadTitle = "\x83N\x83""C\x83""b\x83N\x83\x8d\x81[\x83h";  // クイックロード
inline constexpr std::string_view kQuickLoadQuestion = "\x83N\x83""C\x83""b\x83N\x83\x8d\x81[\x83h\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";  // クイックロードしますか？
inline constexpr std::string_view kNoQuickSave = "\x83N\x83""C\x83""b\x83N\x83Z\x81[\x83u\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // クイックセーブがありません
inline constexpr std::string_view kNoContinue = "\x91O\x89\xf1\x82\xcc\x91\xb1\x82\xab\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // 前回の続きはありません

}  // namespace zorv::engine::savetext
