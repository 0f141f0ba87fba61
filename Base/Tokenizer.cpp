#include "Base/Tokenizer.h"

#include "Base/Cl100kSplitter.h"
#include "Base/Utf8.h"

#include "Base/TextFile.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <queue>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace lirane {

namespace {

constexpr int NO_RANK = std::numeric_limits<int>::max();

// Pieces longer than this merge through a priority queue: the plain scan for the lowest pair
// is quadratic, which a long run of letters without spaces (a base64 blob) makes hang.
constexpr std::size_t LONG_PIECE = 128;

// Pieces shorter than this fit, with their length, in one 64-bit word.
constexpr std::size_t SHORT_PIECE = 8;

// Token counts of pieces, remembered by each thread for one tokenizer at a time: texts repeat
// their words and phrases, and even a piece that is one token takes a lookup in a table of
// 100,000 tokens, most of which misses the processor's caches. A memo shared by the counting
// threads cost them more in its locks than it saved.
//
// Pieces shorter than eight bytes are packed, with their length, into one word and kept in a
// small table where a new piece simply takes the slot of the one before. Longer ones go to a
// map, which is emptied when it fills up.
struct ThreadPieceCounts {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const noexcept {
            return std::hash<std::string_view>{}(bytes);
        }
    };
    static constexpr int SHORT_SLOT_BITS = 12;

    std::uint64_t tokenizer = 0;
    std::array<std::uint64_t, 1 << SHORT_SLOT_BITS> short_pieces{}; // 0: a free slot
    std::array<std::uint8_t, 1 << SHORT_SLOT_BITS> short_counts{};
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> counts;

    void start_for(std::uint64_t id) {
        if (tokenizer != id) {
            short_pieces.fill(0);
            counts.clear();
            tokenizer = id;
        }
    }
    // The piece's bytes with its length in the top byte: never 0 for a piece of one byte or
    // more.
    static std::uint64_t short_key(std::string_view piece) {
        std::uint64_t key = 0;
        std::memcpy(&key, piece.data(), piece.size());
        return key | static_cast<std::uint64_t>(piece.size()) << 56;
    }
    static std::size_t short_slot(std::uint64_t key) {
        return (key * 0x9E3779B97F4A7C15ULL) >> (64 - SHORT_SLOT_BITS);
    }
};
constexpr std::size_t PIECES_PER_THREAD = 16384;

std::atomic<std::uint64_t> next_tokenizer_id{1};

[[noreturn]] void fail_to_load(const std::filesystem::path& file, std::string_view reason) {
    throw std::runtime_error(fmt::format("Cannot load the tokenizer ranks from {}: {}. Run "
                                         "scripts/setup to install it.",
                                         file, reason));
}

// Decodes standard base64 (padding optional) into `bytes`, replacing what it held; false when
// the text is not base64.
bool decode_base64(std::string_view text, std::string& bytes) {
    static const std::array<int, 256> values = [] {
        std::array<int, 256> table{};
        table.fill(-1);
        const std::string_view alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
        }
        return table;
    }();
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    if (text.size() % 4 == 1) {
        return false;
    }
    bytes.resize(text.size() * 3 / 4);
    const auto value_at = [&](std::size_t i) {
        return values[static_cast<unsigned char>(text[i])];
    };
    std::size_t written = 0;
    std::size_t at = 0;
    // Four characters give three bytes; a negative value marks a character outside the alphabet.
    for (; at + 4 <= text.size(); at += 4) {
        const int a = value_at(at), b = value_at(at + 1), c = value_at(at + 2),
                  d = value_at(at + 3);
        if ((a | b | c | d) < 0) {
            return false;
        }
        const unsigned group = static_cast<unsigned>(a << 18 | b << 12 | c << 6 | d);
        bytes[written++] = static_cast<char>(group >> 16);
        bytes[written++] = static_cast<char>((group >> 8) & 0xFF);
        bytes[written++] = static_cast<char>(group & 0xFF);
    }
    unsigned buffer = 0;
    int bits = 0;
    for (; at < text.size(); ++at) {
        const int value = value_at(at);
        if (value < 0) {
            return false;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes[written++] = static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return true;
}

// The text a non-fatal TextDecoder makes of the bytes: each maximal ill-formed subsequence
// becomes one U+FFFD and the byte that broke a sequence starts the next one. Returns nullopt
// when the text is already valid, so the common case copies nothing.
std::optional<std::string> repair_utf8(std::string_view text) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    if (first_invalid_utf8(text) == std::string_view::npos) {
        return std::nullopt; // the vector check, rather than a step per character
    }
    std::optional<std::string> repaired;
    auto replace = [&](std::size_t good_until) {
        if (!repaired) {
            repaired.emplace(text.substr(0, good_until));
        }
        *repaired += REPLACEMENT;
    };

    for (std::size_t i = 0; i < text.size();) {
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            replace(i);
        } else if (repaired) {
            repaired->append(text.substr(i, step.length));
        }
        i += step.length;
    }
    return repaired;
}

} // namespace

struct Tokenizer::RanksFile {
    Ranks ranks;
    std::string pattern;
};

namespace {

// The fields of a line between single blanks, one at a time.
class Fields {
public:
    explicit Fields(std::string_view line) : line_(line) {}

    std::optional<std::string_view> next() {
        if (done_) {
            return std::nullopt;
        }
        const std::size_t space = line_.find(' ', at_);
        if (space == std::string_view::npos) {
            done_ = true;
            return line_.substr(at_);
        }
        const std::string_view field = line_.substr(at_, space - at_);
        at_ = space + 1;
        return field;
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
    bool done_ = false;
};

// tiktoken's lite format: "bpe_ranks" holds lines of "<tag> <first rank> <base64 token>...",
// the tokens taking consecutive ranks from the first one.
template <typename Ranks>
void read_ranks(const std::filesystem::path& file, std::string_view lines, Ranks& ranks) {
    std::string token;
    std::size_t line_start = 0;
    while (line_start < lines.size()) {
        std::size_t line_end = lines.find('\n', line_start);
        if (line_end == std::string_view::npos) {
            line_end = lines.size();
        }
        const std::string_view line = lines.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        if (line.empty()) {
            continue;
        }
        Fields fields(line);
        fields.next(); // the tag
        const std::optional<std::string_view> first_rank = fields.next();
        if (!first_rank || first_rank->empty() ||
            first_rank->find_first_not_of("0123456789") != std::string_view::npos ||
            first_rank->size() > 9) {
            fail_to_load(file, "a line of \"bpe_ranks\" does not start with a rank");
        }
        int rank = std::stoi(std::string(*first_rank));
        for (auto field = fields.next(); field; field = fields.next(), ++rank) {
            if (!decode_base64(*field, token) || token.empty()) {
                fail_to_load(file,
                             fmt::format("\"{}\" in \"bpe_ranks\" is not a base64 token", *field));
            }
            ranks.add(token, rank);
        }
    }
}

} // namespace

Tokenizer::Tokenizer(const std::filesystem::path& ranks_file)
    : Tokenizer([&] {
          std::string content;
          try {
              content = read_text_file(ranks_file);
          } catch (const std::exception& error) {
              fail_to_load(ranks_file, error.what());
          }
          // The file is one 1 MB string in a small object: a vector parser reads it in a
          // fraction of the time a general one takes to copy it character by character.
          simdjson::dom::parser parser;
          simdjson::dom::element document;
          if (const auto error = parser.parse(content).get(document)) {
              fail_to_load(ranks_file,
                           fmt::format("not a JSON document ({})", simdjson::error_message(error)));
          }
          std::string_view pattern, lines;
          if (document["pat_str"].get(pattern) || document["bpe_ranks"].get(lines)) {
              fail_to_load(ranks_file, "it needs the strings \"pat_str\" and \"bpe_ranks\"");
          }
          RanksFile file;
          file.pattern = pattern;
          // A token is about eight base64 characters and a blank.
          file.ranks.reserve(lines.size() / 8, lines.size() * 3 / 4);
          read_ranks(ranks_file, lines, file.ranks);
          file.ranks.finish();
          // The merge starts from single bytes, so each of them must be a token.
          for (int byte = 0; byte < 256; ++byte) {
              const char single = static_cast<char>(byte);
              if (file.ranks.find(std::string_view(&single, 1)) == Ranks::NONE) {
                  fail_to_load(ranks_file, fmt::format("byte {} has no rank", byte));
              }
          }
          return file;
      }()) {}

Tokenizer::Tokenizer(RanksFile file) : ranks_(std::move(file.ranks)), id_(next_tokenizer_id++) {
    if (file.pattern != Cl100kSplitter::PATTERN) {
        splitter_.emplace(file.pattern);
    }
}

const Tokenizer& Tokenizer::cl100k_base() {
    static const Tokenizer instance(std::filesystem::path("Resource/Models/cl100k_base.json"));
    return instance;
}

void Tokenizer::preload_cl100k_base() {
    static std::once_flag started;
    std::call_once(started, [] {
        // The loader may still run when the process exits and is joined then, after the
        // statics made later than it are gone; the JSON parser's own statics are made here
        // first so that they outlive it.
        static_cast<void>(simdjson::get_active_implementation()->name());
        static std::jthread loader([] {
            try {
                cl100k_base();
            } catch (const std::exception&) {
                // cl100k_base() tries again, and throws to its caller, on the next use.
            }
        });
    });
}

int Tokenizer::rank_of(std::string_view bytes) const {
    const int rank = ranks_.find(bytes);
    return rank == Ranks::NONE ? NO_RANK : rank;
}

void Tokenizer::Ranks::add(std::string_view bytes, int rank) {
    entries_.push_back({static_cast<std::uint32_t>(bytes_.size()),
                        static_cast<std::uint32_t>(bytes.size()), rank});
    bytes_.append(bytes);
}

void Tokenizer::Ranks::reserve(std::size_t tokens, std::size_t bytes) {
    entries_.reserve(tokens);
    bytes_.reserve(bytes);
}

void Tokenizer::Ranks::finish() {
    std::size_t size = 16;
    while (size < entries_.size() * 2) {
        size *= 2;
    }
    slots_.assign(size, 0);
    mask_ = size - 1;
    // The inserts land all over a table larger than the cache, and waiting for each slot took
    // most of the load: hashes are worked out a few tokens ahead and their slots fetched early.
    constexpr std::size_t AHEAD = 16;
    std::array<std::uint64_t, AHEAD> ahead{};
    const auto hash_and_fetch = [&](std::size_t i) {
        const auto h = hash(bytes_of(entries_[i]));
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[h & mask_], 1);
#endif
        return h;
    };
    for (std::size_t i = 0; i < std::min(AHEAD, entries_.size()); ++i) {
        ahead[i] = hash_and_fetch(i);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto h = ahead[i % AHEAD];
        if (i + AHEAD < entries_.size()) {
            ahead[i % AHEAD] = hash_and_fetch(i + AHEAD);
        }
        const auto bytes = bytes_of(entries_[i]);
        for (auto slot = h & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot] == 0) {
                slots_[slot] = (h & TAG_BITS) | (i + 1);
                break;
            }
            if ((slots_[slot] & TAG_BITS) != (h & TAG_BITS)) {
                continue; // another token: no need to fetch its bytes to know
            }
            auto& taken = entries_[(slots_[slot] & ~TAG_BITS) - 1];
            if (bytes_of(taken) == bytes) {
                taken.rank = entries_[i].rank;
                break;
            }
        }
    }
}

int Tokenizer::Ranks::find(std::string_view bytes) const {
    if (slots_.empty()) {
        return NONE;
    }
    const auto h = hash(bytes);
    for (auto slot = h & mask_;; slot = (slot + 1) & mask_) {
        const auto taken = slots_[slot];
        if (taken == 0) {
            return NONE;
        }
        // Most pairs a merge looks up are no token: the tag turns them away without a visit
        // to the token's bytes.
        if ((taken & TAG_BITS) != (h & TAG_BITS)) {
            continue;
        }
        const Entry& entry = entries_[(taken & ~TAG_BITS) - 1];
        if (entry.length == bytes.size() && bytes_of(entry) == bytes) {
            return entry.rank;
        }
    }
}

// Tokens are short: eight bytes at a time, each word mixed by a multiplication.
std::uint64_t Tokenizer::Ranks::hash(std::string_view bytes) {
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = bytes.size() * MULTIPLIER;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    }
    if (at < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, bytes.size() - at);
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    }
    h *= MULTIPLIER;
    return h ^ (h >> 32);
}

template <typename Visit>
void Tokenizer::for_each_piece(std::string_view text, Visit&& visit) const {
    const std::optional<std::string> repaired = repair_utf8(text);
    const std::string_view valid = repaired ? std::string_view(*repaired) : text;
    if (!splitter_) {
        Cl100kSplitter::for_each_piece(valid, visit);
        return;
    }
    splitter_->for_each_span(valid, [&](std::size_t begin, std::size_t end) {
        visit(valid.substr(begin, end - begin));
    });
}

std::vector<int> Tokenizer::encode(std::string_view text) const {
    std::vector<int> ids;
    ids.reserve(text.size() / 3 + 1);
    for_each_piece(text, [&](std::string_view piece) { encode_piece(piece, &ids); });
    return ids;
}

std::size_t Tokenizer::count_tokens(std::string_view text) const {
    std::size_t count = 0;
    for_each_piece(text, [&](std::string_view piece) { count += count_piece(piece); });
    return count;
}

std::size_t Tokenizer::count_piece(std::string_view piece) const {
    thread_local ThreadPieceCounts remembered;
    remembered.start_for(id_);
    if (piece.size() < SHORT_PIECE) {
        const auto key = ThreadPieceCounts::short_key(piece);
        const auto slot = ThreadPieceCounts::short_slot(key);
        if (remembered.short_pieces[slot] != key) {
            remembered.short_pieces[slot] = key;
            // At most one token per byte: seven fit the byte kept for it.
            remembered.short_counts[slot] = static_cast<std::uint8_t>(encode_piece(piece, nullptr));
        }
        return remembered.short_counts[slot];
    }
    if (const auto known = remembered.counts.find(piece); known != remembered.counts.end()) {
        return known->second;
    }
    const std::size_t count = encode_piece(piece, nullptr);
    if (remembered.counts.size() >= PIECES_PER_THREAD) {
        remembered.counts.clear();
    }
    remembered.counts.emplace(piece, count);
    return count;
}

std::size_t Tokenizer::encode_piece(std::string_view piece, std::vector<int>* out) const {
    if (const int whole = rank_of(piece); whole != NO_RANK) {
        if (out) {
            out->push_back(whole);
        }
        return 1;
    }
    return piece.size() <= LONG_PIECE ? merge_short(piece, out) : merge_long(piece, out);
}

// tiktoken's merge loop: repeatedly join the adjacent pair with the lowest rank, the leftmost
// one on a tie, until no adjacent pair is a token.
std::size_t Tokenizer::merge_short(std::string_view piece, std::vector<int>* out) const {
    struct Part {
        std::size_t start;
        int rank; // rank of this part joined with the next one
    };
    thread_local std::vector<Part> parts;
    parts.clear();
    for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
        parts.push_back({i, rank_of(piece.substr(i, 2))});
    }
    parts.push_back({piece.size() - 1, NO_RANK});
    parts.push_back({piece.size(), NO_RANK});

    // Rank of part i joined with part i + 1, while part i + 1 is still about to be removed.
    auto rank_after_merge = [&](std::size_t i) {
        if (i + 3 >= parts.size()) {
            return NO_RANK;
        }
        return rank_of(piece.substr(parts[i].start, parts[i + 3].start - parts[i].start));
    };
    while (true) {
        int lowest = NO_RANK;
        std::size_t at = 0;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i].rank < lowest) {
                lowest = parts[i].rank;
                at = i;
            }
        }
        if (lowest == NO_RANK) {
            break;
        }
        if (at > 0) {
            parts[at - 1].rank = rank_after_merge(at - 1);
        }
        parts[at].rank = rank_after_merge(at);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }

    if (out) {
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            out->push_back(
                rank_of(piece.substr(parts[i].start, parts[i + 1].start - parts[i].start)));
        }
    }
    return parts.size() - 1;
}

// The same merges in the same order in O(n log n): a heap of (rank, start) pairs, where the
// smallest start among equal ranks is the leftmost pair. Entries whose pair has changed since
// they were pushed are skipped when they come up.
std::size_t Tokenizer::merge_long(std::string_view piece, std::vector<int>* out) const {
    const std::size_t size = piece.size();
    // Parts are named by their first byte; `next` of the last part is `size`.
    std::vector<std::size_t> next(size);
    std::vector<std::size_t> previous(size);
    std::vector<int> rank(size, NO_RANK);
    std::vector<bool> alive(size, true);
    for (std::size_t i = 0; i < size; ++i) {
        next[i] = i + 1;
        previous[i] = i == 0 ? size : i - 1;
    }
    auto pair_rank = [&](std::size_t part) {
        const std::size_t second = next[part];
        if (second == size) {
            return NO_RANK;
        }
        return rank_of(piece.substr(part, next[second] - part));
    };

    using Entry = std::pair<int, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        rank[i] = pair_rank(i);
        if (rank[i] != NO_RANK) {
            heap.emplace(rank[i], i);
        }
    }
    std::size_t parts = size;
    while (!heap.empty()) {
        const auto [entry_rank, part] = heap.top();
        heap.pop();
        if (!alive[part] || rank[part] != entry_rank) {
            continue;
        }
        const std::size_t removed = next[part];
        alive[removed] = false;
        next[part] = next[removed];
        if (next[part] != size) {
            previous[next[part]] = part;
        }
        --parts;
        rank[part] = pair_rank(part);
        if (rank[part] != NO_RANK) {
            heap.emplace(rank[part], part);
        }
        if (const std::size_t before = previous[part]; before != size) {
            rank[before] = pair_rank(before);
            if (rank[before] != NO_RANK) {
                heap.emplace(rank[before], before);
            }
        }
    }

    if (out) {
        for (std::size_t part = 0; part != size; part = next[part]) {
            out->push_back(rank_of(piece.substr(part, next[part] - part)));
        }
    }
    return parts;
}

std::size_t count_tokens(std::string_view text) {
    return Tokenizer::cl100k_base().count_tokens(text);
}

} // namespace lirane
