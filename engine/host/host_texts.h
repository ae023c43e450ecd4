// The host's own texts (Shift-JIS): its boxes and the menu bar.
#pragma once

#include <string_view>

namespace zorv::engine::hosttext {

// Boxes that are not error boxes.
inline constexpr std::string_view kStartupTitle = "\x8bN\x93\xae\x83G\x83\x89\x81[";  // 起動エラー
inline constexpr std::string_view kSecondCopy = "\x93\xaf\x8e\x9e\x82\xc9\x93\xf1\x82\xc2\x8e\xc0\x8ds\x82\xb5\x82\xc8\x82\xa2\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2";  // 同時に二つ実行しないでください
inline constexpr std::string_view kExitTitle = "\x8fI\x97\xb9\x8am\x94""F";  // 終了確認
inline constexpr std::string_view kExitQuestion = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";  // 終了しますか？
inline constexpr std::string_view kVersionTitle = "\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1";  // バージョン情報
// The name of the failure reported when the display cannot switch to full screen.
inline constexpr std::string_view kDisplayChangeFailed = "DISP_CHANGE_FAILED";

// `mousecursor`'s reports (title: error).
inline constexpr std::string_view kCursorNotFound = "\x83J\x81[\x83\x5c\x83\x8b\x83t\x83@\x83""C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81""B";  // カーソルファイルが見つかりません。
inline constexpr std::string_view kCursorParameter = "mousecursor\x82\xcc\x83p\x83\x89\x83\x81\x81[\x83^\x82\xcd\x81""Aoff\x82\xa9\x83t\x83@\x83""C\x83\x8b\x96\xbc\x82\xc5\x82\xb7\x81""B";  // mousecursorのパラメータは、offかファイル名です。

// The reading mode that runs, at the menu strip's right end and after the window's title.
inline constexpr std::string_view kSkipShown = "\x83\x58\x83\x4c\x83\x62\x83\x76";  // スキップ
inline constexpr std::string_view kAutoShown = "\x83\x49\x81\x5b\x83\x67";  // オート
inline constexpr std::string_view kTitleGap = "\x81\x40";  // 　 (a full-width space)

// Menu bar.
inline constexpr std::string_view kScreen = "\x89\xe6\x96\xca";  // 画面
inline constexpr std::string_view kFullScreen = "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93";  // フルスクリーン
inline constexpr std::string_view kWindowed = "\x83""E\x83""B\x83\x93\x83h\x83""E";  // ウィンドウ
inline constexpr std::string_view kFillScreen = "\x89\xe6\x96\xca\x82\xa2\x82\xc1\x82\xcf\x82\xa2";  // 画面いっぱい
inline constexpr std::string_view kWholeSteps = "\x90\xae\x90\x94\x94\x7b";  // 整数倍
inline constexpr std::string_view kSharpText = "\x82\xad\x82\xc1\x82\xab\x82\xe8";  // くっきり
inline constexpr std::string_view kPixelsEnlarged = "\x8c\xb4\x90\xa1\x8a\x67\x91\xe5";  // 原寸拡大
inline constexpr std::string_view kFont = "\x83t\x83H\x83\x93\x83g";  // フォント
inline constexpr std::string_view kDefault = "\x83""f\x83t\x83H\x83\x8b\x83g";  // デフォルト
inline constexpr std::string_view kDisplayMode = "\x95\x5c\x8e\xa6\x8c`\x8e\xae";  // 表示形式
inline constexpr std::string_view kPageAtATime = "\x88\xea\x83y\x81[\x83W\x82\xb2\x82\xc6";  // 一ページごと
inline constexpr std::string_view kTextSpeed = "\x95\xb6\x8e\x9a\x91\xac\x93x";  // 文字速度
inline constexpr std::string_view kSlow = "\x92\xe1\x91\xac";  // 低速
inline constexpr std::string_view kNormal = "\x95\x81\x92\xca";  // 普通
inline constexpr std::string_view kFast = "\x8d\x82\x91\xac";  // 高速
inline constexpr std::string_view kWave = "\x82v\x82`\x82u\x82""d";  // ＷＡＶＥ
inline constexpr std::string_view kOn = "\x83I\x83\x93";  // オン
inline constexpr std::string_view kOff = "\x83I\x83t";  // オフ
inline constexpr std::string_view kSkipToChoice = "\x91I\x91\xf0\x8e\x88\x82\xdc\x82\xc5\x90i\x82\xde";  // 選択肢まで進む
inline constexpr std::string_view kReadSkip = "\x8a\xf9\x93\xc7\x83X\x83L\x83""b\x83v";  // 既読スキップ
inline constexpr std::string_view kBackPage = "\x91O\x82\xcc\x83y\x81[\x83W\x82\xd6";  // 前のページへ
inline constexpr std::string_view kAutoMode = "\x83I\x81[\x83g\x83\x82\x81[\x83h";  // オートモード
inline constexpr std::string_view kQuit = "\x8fI\x97\xb9";  // 終了
// The reader's own slots and volumes.
inline constexpr std::string_view kSaves = "\x83Z\x81[\x83u";  // セーブ
inline constexpr std::string_view kQuickSave = "\x83N\x83""C\x83""b\x83N\x83Z\x81[\x83u (F5)";  // クイックセーブ (F5)
inline constexpr std::string_view kQuickLoad = "\x83N\x83""C\x83""b\x83N\x83\x8d\x81[\x83h (F9)";  // クイックロード (F9)
inline constexpr std::string_view kContinue = "\x91O\x89\xf1\x82\xcc\x91\xb1\x82\xab\x82\xa9\x82\xe7";  // 前回の続きから
inline constexpr std::string_view kVolume = "\x89\xb9\x97\xca";  // 音量
// By volume group; an item is the group's name, a blank and its percent.
inline constexpr std::string_view kVolumeGroupNames[] = {
    "\x89\xb9\x8ay",              // 音楽
    "\x8c\xf8\x89\xca\x89\xb9",      // 効果音
    "\x83\x80\x81[\x83r\x81[",  // ムービー
};
inline constexpr std::string_view kVoicing = "\x93\xc7\x82\xdd\x8f\xe3\x82\xb0";  // 読み上げ
// Shown at the strip's right end for a while when no speech service answers.
inline constexpr std::string_view kNoVoicing = "\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x82\xf0\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1";  // 読み上げを使えません

}  // namespace zorv::engine::hosttext
