// The page's names of files and folders (platform/files/folder_names.h),
// read as std::filesystem reads them but without it, whose operations and
// errors would add to the page's download. Plain C++, so that the native
// tests check them against std::filesystem.
#pragma once

#include <string>

namespace platform::browser_names {

std::string name_in(const std::string& folder, const std::string& name);
std::string parent_folder(const std::string& path);
std::string lexically_normal(const std::string& path);
// `folder` (empty: `current`) as an absolute, normal name without a
// separator at its end; `current` is the absolute name of the current folder.
std::string absolute_folder_name(const std::string& current, const std::string& folder);

}  // namespace platform::browser_names
