// Writing a whole file so that readers find the old one or the new one, never a part of it: the
// bytes go to a temporary file in the same folder, reach the disk, and are renamed over the target.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace AtomicFile {
// False with `error` saying why when anything fails (a full disk, no folder, no right); the
// target is then as it was and no temporary file is left behind.
bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);
}
