#include "ModuleFolders/FileReader/FastTextInput.h"

#include "Base/Utf8.h"

#include <fasttext/dictionary.h>
#include <fasttext/fasttext.h>

namespace lirane {

namespace {

// The dictionary's pruned buckets are protected; a pointer to a protected member, formed in
// a derived class, reads them on any dictionary without copying them.
struct DictionaryParts : fasttext::Dictionary {
    static constexpr auto PRUNED_BUCKETS = &DictionaryParts::pruneidx_;
    static constexpr auto PRUNED_SIZE = &DictionaryParts::pruneidx_size_;
};

constexpr std::uint32_t FNV_OFFSET = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;
constexpr std::uint64_t WORD_N_GRAM_FACTOR = 116049371;

// fastText's hash step, which widens each byte as a signed char.
std::uint32_t hash_step(std::uint32_t hash, char byte) {
    return (hash ^ static_cast<std::uint32_t>(static_cast<std::int8_t>(byte))) * FNV_PRIME;
}

std::uint32_t hash_of(std::string_view text) {
    std::uint32_t hash = FNV_OFFSET;
    for (const char byte : text) {
        hash = hash_step(hash, byte);
    }
    return hash;
}

// The bytes that end a word for the library's readWord.
bool separates_words(char byte) {
    return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t' || byte == '\v' ||
           byte == '\f' || byte == '\0';
}

} // namespace

FastTextInput::FastTextInput(const fasttext::FastText& model)
    : dictionary_(*model.getDictionary()),
      pruned_buckets_(dictionary_.*DictionaryParts::PRUNED_BUCKETS),
      pruned_size_(dictionary_.*DictionaryParts::PRUNED_SIZE), words_(dictionary_.nwords()) {
    const fasttext::Args args = model.getArgs();
    min_n_ = args.minn;
    max_n_ = args.maxn;
    buckets_ = args.bucket;
    word_n_grams_ = args.wordNgrams;
    label_prefix_ = args.label;
}

void FastTextInput::ids_of(std::string_view text, std::vector<std::int32_t>& ids) const {
    ids.clear();
    // Kept as the library keeps them, signed, so that they widen as its do.
    thread_local std::vector<std::int32_t> word_hashes;
    word_hashes.clear();
    // Words up to the line's end, which gives the end-of-line token; the token written out
    // ends the line too.
    std::size_t at = 0;
    for (bool ended = false; !ended;) {
        while (at < text.size() && separates_words(text[at]) && text[at] != '\n') {
            ++at;
        }
        std::string_view word = fasttext::Dictionary::EOS;
        if (at < text.size() && text[at] != '\n') {
            const std::size_t start = at;
            while (at < text.size() && !separates_words(text[at])) {
                ++at;
            }
            word = text.substr(start, at - start);
        }
        add_word(word, ids, word_hashes);
        ended = word == fasttext::Dictionary::EOS;
    }
    // Word n-grams of more than one word, when the model has them.
    for (std::size_t i = 0; i < word_hashes.size(); ++i) {
        auto hash = static_cast<std::uint64_t>(word_hashes[i]);
        for (std::size_t j = i + 1;
             j < word_hashes.size() &&
             static_cast<std::int64_t>(j) < static_cast<std::int64_t>(i) + word_n_grams_;
             ++j) {
            hash = hash * WORD_N_GRAM_FACTOR + static_cast<std::uint64_t>(word_hashes[j]);
            add_bucket(static_cast<std::int32_t>(hash % static_cast<std::uint64_t>(buckets_)), ids);
        }
    }
}

void FastTextInput::add_word(std::string_view word, std::vector<std::int32_t>& ids,
                             std::vector<std::int32_t>& word_hashes) const {
    thread_local std::string token;
    token.assign(word);
    const std::uint32_t hash = hash_of(word);
    const std::int32_t id = dictionary_.getId(token, hash);
    const bool is_word = id < 0 ? !word.starts_with(label_prefix_)
                                : dictionary_.getType(id) == fasttext::entry_type::word;
    if (!is_word) {
        return; // a label: no input of a prediction
    }
    if (id >= 0) {
        if (max_n_ <= 0) {
            ids.push_back(id);
        } else {
            const auto& subwords = dictionary_.getSubwords(id);
            ids.insert(ids.end(), subwords.begin(), subwords.end());
        }
    } else if (word != fasttext::Dictionary::EOS) {
        add_subwords(word, ids);
    }
    word_hashes.push_back(static_cast<std::int32_t>(hash));
}

// The character n-grams of "<" + word + ">", each hash extended by one character at a time;
// single characters at either end are left out, as the library leaves them out.
void FastTextInput::add_subwords(std::string_view word, std::vector<std::int32_t>& ids) const {
    thread_local std::string marked;
    marked.assign(fasttext::Dictionary::BOW);
    marked.append(word);
    marked.append(fasttext::Dictionary::EOW);
    const std::size_t size = marked.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (is_utf8_continuation(marked[i])) {
            continue;
        }
        std::uint32_t hash = FNV_OFFSET;
        std::size_t j = i;
        // Counted unsigned against the signed limits, as the library counts.
        for (std::size_t n = 1; j < size && n <= static_cast<std::size_t>(max_n_); ++n) {
            hash = hash_step(hash, marked[j++]);
            while (j < size && is_utf8_continuation(marked[j])) {
                hash = hash_step(hash, marked[j++]);
            }
            if (n >= static_cast<std::size_t>(min_n_) && !(n == 1 && (i == 0 || j == size))) {
                add_bucket(static_cast<std::int32_t>(hash % static_cast<std::uint32_t>(buckets_)),
                           ids);
            }
        }
    }
}

void FastTextInput::add_bucket(std::int32_t bucket, std::vector<std::int32_t>& ids) const {
    if (pruned_size_ == 0 || bucket < 0) {
        return;
    }
    if (pruned_size_ > 0) {
        const auto found = pruned_buckets_.find(bucket);
        if (found == pruned_buckets_.end()) {
            return;
        }
        bucket = found->second;
    }
    ids.push_back(words_ + bucket);
}

} // namespace lirane
