// The Shift-JIS texts the sound subsystem shows, with their readings. "ファイル%sを開けません。" under
// "ロードエラー" is shared with the pictures (engine/graphics/graphics_texts.h).
#pragma once

namespace zorv::engine::mediatext {

inline constexpr char kTooManySpi[] = "SPI\x90\xdd\x92\xe8\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81" "B";  // SPI設定が多すぎます。
inline constexpr char kTooManySoundPlugins[] = "Sound press plug-in\x90\xdd\x92\xe8\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81" "B";  // Sound press plug-in設定が多すぎます。

}  // namespace zorv::engine::mediatext
