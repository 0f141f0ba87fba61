#pragma once

#include "Base/LanguageStat.h"
#include "ModuleFolders/Cache/CacheItem.h"
#include "ModuleFolders/Cache/ChunkedOutput.h"

#include <unordered_map>

namespace lirane {

// One source file of a project and its items in file order.
class CacheFile : public RecordWithExtra {
public:
    CacheFile() = default;
    explicit CacheFile(std::string storage_path);

    std::string storage_path() const;
    void set_storage_path(std::string path);
    // The last component of the storage path.
    std::string file_name() const;
    std::string encoding() const;
    void set_encoding(std::string encoding);
    std::string file_project_type() const;
    void set_file_project_type(std::string type);
    std::string line_ending() const;
    void set_line_ending(std::string line_ending);

    // A snapshot of the item list (the items themselves are shared).
    std::vector<CacheItemPtr> items() const;
    std::size_t item_count() const;
    void add_item(CacheItemPtr item);
    // The item with that text index; throws std::out_of_range when there is none.
    CacheItemPtr get_item(std::int64_t text_index) const;
    // Position of the item with that text index in items(); throws when there is none.
    std::size_t index_of(std::int64_t text_index) const;

    std::vector<LanguageStat> language_stats() const;
    void set_language_stats(std::vector<LanguageStat> stats);
    std::vector<LanguageStat> lc_language_stats() const;
    void set_lc_language_stats(std::vector<LanguageStat> stats);

    Json to_dict(bool keep_nulls = false) const;
    // Appends the compact JSON form, offering the output a piece boundary after every item.
    void write_json(ChunkedOutput& out) const;
    static std::shared_ptr<CacheFile> from_dict(const Json& dict,
                                                const std::string& where = "file");

private:
    template <class Record>
    friend struct cache_dict::CacheSchema;

    const std::unordered_map<std::int64_t, std::size_t>& index_lookup() const;

    std::string storage_path_;
    std::string encoding_ = "utf-8";
    std::string file_project_type_;
    std::string line_ending_ = PLATFORM_LINE_SEPARATOR;
    std::vector<CacheItemPtr> items_;
    std::vector<LanguageStat> language_stats_;
    std::vector<LanguageStat> lc_language_stats_;
    // Text index to position, built on first use and dropped when items are added.
    mutable std::unique_ptr<std::unordered_map<std::int64_t, std::size_t>> index_;
};

using CacheFilePtr = std::shared_ptr<CacheFile>;

} // namespace lirane
