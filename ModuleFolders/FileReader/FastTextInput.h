#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fasttext {
class FastText;
class Dictionary;
} // namespace fasttext

namespace lirane {

// The input ids fastText gives one line of text before it predicts, worked out on the text
// itself. The library reads the line through a stream and builds a string and hashes it anew
// for every character n-gram of every word it does not know, which was two thirds of each
// prediction; here each n-gram's hash grows with it, byte by byte. The ids are the library's
// own: the same words, the same hashes and the same pruned buckets, in the same order.
class FastTextInput {
public:
    // For a loaded model, which must outlive this.
    explicit FastTextInput(const fasttext::FastText& model);

    // The ids of the first line of `text` (up to its first line break) followed by the
    // end-of-line token, as the library's Dictionary::getLine gives them for that line.
    void ids_of(std::string_view text, std::vector<std::int32_t>& ids) const;

private:
    void add_word(std::string_view word, std::vector<std::int32_t>& ids,
                  std::vector<std::int32_t>& word_hashes) const;
    void add_subwords(std::string_view word, std::vector<std::int32_t>& ids) const;
    void add_bucket(std::int32_t bucket, std::vector<std::int32_t>& ids) const;

    const fasttext::Dictionary& dictionary_;
    const std::unordered_map<std::int32_t, std::int32_t>& pruned_buckets_;
    std::int64_t pruned_size_;
    std::int32_t words_;
    int min_n_;
    int max_n_;
    int buckets_;
    int word_n_grams_;
    std::string label_prefix_;
};

} // namespace lirane
