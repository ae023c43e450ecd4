// The list of every golden picture kept in git (tests/goldens.manifest): one line per PNG under
// tests/, "PATH WIDTHxHEIGHT HASH", sorted by path, the hash an FNV-1a of the decoded pixels. A
// golden picture that changes, appears or goes changes this file too, so the change shows in the
// diff of the commit that makes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::testing {

inline constexpr std::string_view kGoldenManifest = "tests/goldens.manifest";
// How to write the manifest again once every changed picture is right.
inline constexpr std::string_view kRegenerateManifest = "build/tests/support/golden_manifest";

// The manifest's text for the PNG files under root/tests; nothing plus a reason naming the file
// when one cannot be read as a picture.
std::optional<std::string> manifestOf(const std::filesystem::path& root, std::string* why);

// What differs between the manifest kept (`kept`) and the one of the pictures as they are now
// (`now`), one line per picture: changed, not listed, or listed but gone. Comment lines (#) and
// blank lines of `kept` do not count.
std::vector<std::string> manifestDifferences(std::string_view kept, std::string_view now);

}  // namespace zorv::testing
