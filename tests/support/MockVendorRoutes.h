#pragma once

#include "Base/Json.h"
#include "MockAnswer.h"
#include "MockModelServer.h"

#include <functional>
#include <string>

namespace lirane::test {

// The endpoints of the mock model server, one per vendor operation, each checking what the
// vendor requires and answering in the vendor's shapes.
struct MockVendorRoutes {
    httplib::Server& server;
    const MockModelServerOptions& options;
    std::function<void(const std::string& vendor, const httplib::Request&)> record;
    std::function<void()> slow_down;
    std::function<bool(const httplib::Request&, std::string& problem)> check_aws;

    void install() const;
};

} // namespace lirane::test
