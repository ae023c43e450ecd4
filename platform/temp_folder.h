// The folder for files extracted from archives and other temporary files: one per user under the
// system's temporary folder, readable by that user only, so that nobody else can place or swap files
// in it.
#pragma once

#include <string>

namespace zorv::platform {

// Makes (or takes up again) the user's temporary folder named `prefix` + the user id; returns its
// path with a trailing "/". Empty, with the reason in `why`, when it cannot be used safely: it is not
// a folder of its own (a link, say), belongs to someone else or others may enter it.
std::string makeTempFolder(const std::string& prefix, std::string* why = nullptr);

// Removes the folder if it is empty; files that others left in it stay.
void removeTempFolder(const std::string& folder);

}  // namespace zorv::platform
