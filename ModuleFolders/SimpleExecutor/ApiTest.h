#pragma once

#include "Base/Json.h"

#include <stop_token>
#include <string>

namespace lirane {

// Tests every key of one platform with a short chat request and sorts the keys into those
// that answered and those that failed.
class ApiTest {
public:
    // A key as the console shows it: a star for every character but the last eight, which
    // show only when at least as many stay hidden (shorter keys are all stars).
    static std::string masked_key(const std::string& key);

    // `platform`: a copy of a stored platform entry, its `tag` included. Returns the payload
    // of API_TEST_DONE: {"failure": [keys], "success": [keys]}. Never throws: an entry that
    // cannot be tested is logged and every key not yet tested counts as failed. A stop
    // request ends the test before the next key, which then counts as failed too.
    static Json run(const Json& platform, std::stop_token stop = {});
};

} // namespace lirane
