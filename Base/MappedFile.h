#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace lirane {

// A whole file mapped read-only into memory: the program reads the system's cached pages of
// the file directly instead of copying them into memory of its own first. Failures throw
// std::runtime_error naming the file and the system's reason.
//
// Only for files the program replaces by renaming a new file over them (as every file it
// writes is): a file cut short by someone else while it is mapped would fault on access.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace lirane
