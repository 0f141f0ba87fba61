#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace lirane {

// Text produced in pieces: callers append to text() and call checkpoint() where a piece may
// end; once the buffer holds `piece_bytes`, it is handed to the sink and reused. A large cache
// is thus written while it is serialised, through one small buffer that stays in the
// processor's cache, instead of being built whole in memory first. Without a sink the whole
// text simply stays in the buffer.
class ChunkedOutput {
public:
    using Sink = std::function<void(std::string_view)>;

    ChunkedOutput() = default;
    ChunkedOutput(Sink sink, std::size_t piece_bytes)
        : sink_(std::move(sink)), piece_bytes_(piece_bytes) {
        buffer_.reserve(piece_bytes + piece_bytes / 4);
    }

    std::string& text() { return buffer_; }
    void checkpoint() {
        if (buffer_.size() >= piece_bytes_) {
            flush();
        }
    }
    // Hands whatever is buffered to the sink.
    void flush() {
        if (sink_ && !buffer_.empty()) {
            sink_(buffer_);
            buffer_.clear();
        }
    }

private:
    Sink sink_;
    std::size_t piece_bytes_ = std::numeric_limits<std::size_t>::max();
    std::string buffer_;
};

} // namespace lirane
