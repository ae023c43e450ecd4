// The description of a CG file (docs/cgbuild.md): pictures, and cells cut out of them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/cgbuild/cg_format.h"
#include "tools/cgbuild/picture.h"

namespace zorv::cgbuild {

// Reads a picture named in the description; nothing plus a reason when it cannot.
using PictureLoader = std::function<std::optional<Picture>(const std::string& name, std::string* why)>;

struct Built {
  CgFile file;
  std::vector<std::string> errors;  // "LINE: message"
  bool ok() const { return errors.empty(); }
};

Built buildFromDescription(const std::string& text, const PictureLoader& load);

// `.equ` lines naming every cell's id in bank `bank`, for programs written with vmasm.
std::string equates(const CgFile& file, int bank);

}  // namespace zorv::cgbuild
