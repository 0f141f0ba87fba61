/*
 * Maps a file in the constructor and unmaps it in the destructor. The descriptor is needed only
 * until the mapping exists, so it is closed on each way out, and just the address and the size are
 * kept.
 */
#include "Base/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lirane {

namespace {

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error) {
    throw std::runtime_error(
        fmt::format("could not {} {}: {}", action, path.string(), std::strerror(error)));
}

} // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("open", path, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because `close` may overwrite errno.
        const int error = errno;
        ::close(fd);
        fail("read", path, error);
    }
    size_ = static_cast<std::size_t>(status.st_size);
    // `mmap` refuses a length of zero, so an empty file keeps a null `data_`, gives an empty text
    // and leaves the destructor nothing to unmap.
    if (size_ > 0) {
        // Populating maps every page in one call instead of one fault per page.
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data_ == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            data_ = nullptr;
            fail("map", path, error);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data_) {
        ::munmap(data_, size_);
    }
}

} // namespace lirane
