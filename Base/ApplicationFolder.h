#pragma once

#include <filesystem>

namespace lirane {

// The folder that holds the running executable. Every path of the program (Resource/,
// debug.txt, the default input and output folders) is relative to it.
std::filesystem::path application_folder();

// Makes the application folder the working directory and returns it.
std::filesystem::path enter_application_folder();

} // namespace lirane
