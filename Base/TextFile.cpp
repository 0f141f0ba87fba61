/*
 * Reads whole files into memory and replaces files through a temporary sibling. A writer creates
 * the temporary when it is built, write() appends to it, and a single commit() closes it and
 * renames it over the target. The descriptor carries the state: while it is open the destructor
 * deletes the temporary, and once commit() has taken it the writer accepts no more calls. System
 * failures go through one helper that throws with the path and reason.
 */
#include "Base/TextFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lirane {

namespace {

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error) {
    throw std::runtime_error(
        fmt::format("could not {} {}: {}", action, path.string(), std::strerror(error)));
}

// "<target>.<process id>.<counter>.tmp": unique within the process through the counter and
// between processes (a forked child included) through the process id.
std::string temporary_name_for(const std::filesystem::path& path) {
    // Process 41 writing out.txt makes out.txt.41.0.tmp, then out.txt.41.1.tmp; the cleanup below
    // reads the process id back from this form.
    static std::atomic<unsigned long> counter{0};
    return path.string() + fmt::format(".{}.{}.tmp", ::getpid(), counter++);
}

// Temporary files of the same target left by processes that died while writing; they would
// otherwise pile up beside the file after every crash.
void remove_orphaned_temporaries(const std::filesystem::path& path) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const auto prefix = path.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) {
            continue;
        }
        // With target out.txt, "out.txt.41.0.tmp" gives "41". A temporary of out.txt.bak also has
        // the prefix but gives "bak", which the number check below turns away.
        const auto pid_text =
            name.substr(prefix.size(), name.find('.', prefix.size()) - prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(pid_text.c_str(), &end, 10);
        // Zero and negative ids would make kill() address process groups. Files with this
        // process's own id may belong to another writer still at work.
        if (pid <= 0 || *end != '\0' || pid == ::getpid()) {
            continue;
        }
        // Signal 0 is not delivered; it only asks whether the process exists. A refusal for lack
        // of permission means it does, so only ESRCH allows the delete.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

void write_all(int fd, std::string_view content, const std::filesystem::path& path) {
    while (!content.empty()) {
        const auto written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write", path, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("open", path, errno);
    }
    std::string content;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0) {
        content.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(content.data(), size);
    }
    if (in.bad()) {
        fail("read", path, errno);
    }
    return content;
}

FileBytes read_file_bytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("open", path, errno);
    }
    FileBytes bytes;
    // The bare descriptor has no owner, so each throw in here, a failed allocation included, must
    // pass the handler that closes it.
    try {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            fail("read", path, errno);
        }
        const auto capacity = static_cast<std::size_t>(status.st_size);
        bytes.data = std::make_unique_for_overwrite<char[]>(capacity);
        // A file cut short meanwhile simply yields fewer bytes.
        while (bytes.size < capacity) {
            const auto got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                fail("read", path, errno);
            }
            if (got == 0) {
                break;
            }
            bytes.size += static_cast<std::size_t>(got);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return bytes;
}

// The disk starts on written parts while later ones are still being produced, so the final
// flush only waits for the tail instead of the whole file.
constexpr off_t WRITEBACK_STEP = 4 << 20;

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path, std::filesystem::perms permissions,
                                   Durability durability)
    : path_(std::move(path)), durability_(durability) {
    remove_orphaned_temporaries(path_);
    // A name can only be taken by a leftover of an earlier process with the same id.
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        temporary_ = temporary_name_for(path_);
        // O_EXCL refuses a name that exists instead of writing into another file; the next attempt
        // then takes the next counter value.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     static_cast<mode_t>(permissions));
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        fail("create", temporary_, errno);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

void AtomicFileWriter::write(std::string_view content) {
    if (fd_ < 0) {
        throw std::logic_error("write after commit of " + path_.string());
    }
    write_all(fd_, content, temporary_);
    written_ += static_cast<off_t>(content.size());
#ifdef __linux__
    // With pieces of 3 MiB, nothing happens after the first; the second makes 6 MiB, which reaches
    // the 4 MiB step, and the range from 0 to 6 MiB is started.
    if (durability_ == Durability::SURVIVES_POWER_LOSS &&
        written_ - writeback_started_ >= WRITEBACK_STEP) {
        // Only a hint: a failure here shows up at the flush in commit().
        ::sync_file_range(fd_, writeback_started_, written_ - writeback_started_,
                          SYNC_FILE_RANGE_WRITE);
        writeback_started_ = written_;
    }
#endif
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) {
        throw std::logic_error("second commit of " + path_.string());
    }
    // Taken before any step can fail, so the destructor does nothing afterwards and each failure
    // branch below deletes the temporary itself.
    const int fd = std::exchange(fd_, -1);
    const bool flush = durability_ == Durability::SURVIVES_POWER_LOSS;
    // The content must be on disk before the rename; otherwise a power cut could leave the
    // target's name on an empty file.
    if (flush && ::fsync(fd) != 0) {
        // Saved because close() and unlink() may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        fail("flush", temporary_, error);
    }
    // Some file systems report a failed write only at close, so this is checked before the old
    // file is replaced.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        fail("close", temporary_, error);
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        fail("replace", path_, error);
    }
    if (!flush) {
        return;
    }
    // Make the rename itself durable.
    const auto folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           std::filesystem::perms permissions, Durability durability) {
    // If write() throws, the writer's destructor removes the temporary; if commit() throws, it has
    // done so itself.
    AtomicFileWriter writer(path, permissions, durability);
    writer.write(content);
    writer.commit();
}

} // namespace lirane
