/*
 * Checks how a stored, comma-separated key string is split, with invisible characters trimmed from
 * both ends of each piece.
 */
#include "Base/ApiKeys.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ApiKeys, InvisibleCharactersPastedAroundKeysNeverReachTheRequest) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string stored;
        Keys keys;
    };
    // An empty piece between commas keeps its place, so "a,,b" gives three keys, yet a string of
    // nothing but blanks gives none. Other non-ASCII text, such as "é", is part of the key.
    const Case cases[] = {
        {"ASCII blanks and new lines", " sk-a ,\n sk-b\t", {"sk-a", "sk-b"}},
        {"no-break space", "\u00a0sk-a\u00a0", {"sk-a"}},
        {"ideographic space", "\u3000sk-a\u3000,\u3000sk-b", {"sk-a", "sk-b"}},
        {"zero-width space and joiners", "\u200bsk-a\u200c\u200d", {"sk-a"}},
        {"byte order mark and word joiner", "\ufeffsk-a\u2060", {"sk-a"}},
        {"narrow and thin spaces", "sk-a\u202f,\u2009sk-b", {"sk-a", "sk-b"}},
        {"key text with non-ASCII content kept", "sk-é", {"sk-é"}},
        {"an empty piece between commas", "a,,b", {"a", "", "b"}},
        {"only blanks", " \u3000\u200b ", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_api_keys(c.stored), c.keys) << c.name;
    }
}
