#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lirane {

// The keys and scope of an AWS request.
struct AwsCredentials {
    std::string access_key;
    std::string secret_key;
    std::string region;
    std::string service;
};

// One HTTP request as it goes on the wire: `path` and `query` exactly as sent (already
// percent-encoded, query without the "?"), every header that is to be signed, host included.
struct SignableRequest {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// AWS Signature Version 4 on OpenSSL. `amz_date` is the request time in the basic ISO form
// ("20150830T123600Z") that also goes into the X-Amz-Date header.
class SigV4Signer {
public:
    static std::string canonical_request(const SignableRequest& request);
    static std::string string_to_sign(const SignableRequest& request,
                                      const AwsCredentials& credentials,
                                      const std::string& amz_date);
    static std::string signature(const SignableRequest& request, const AwsCredentials& credentials,
                                 const std::string& amz_date);
    // The value of the Authorization header.
    static std::string authorization(const SignableRequest& request,
                                     const AwsCredentials& credentials,
                                     const std::string& amz_date);

    // Percent-encoding of everything but the unreserved characters of RFC 3986.
    static std::string uri_encode(const std::string& text);
    static std::string uri_decode(const std::string& text);
    static std::string sha256_hex(const std::string& data);
    // The current time in the X-Amz-Date form.
    static std::string amz_date_now();
};

} // namespace lirane
