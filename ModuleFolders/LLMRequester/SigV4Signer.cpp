/*
 * Computes the AWS Signature Version 4 of an HTTP request. Method, path, query, headers and body
 * hash are first put into one canonical text; the hash of that text, with the time and the
 * credential scope, makes the string to sign, which is then signed with a key derived through a
 * chain of HMACs and packed into the Authorization value. No state is kept between calls. The
 * service rebuilds the same text from what it receives, so a request changed after signing no
 * longer matches its signature.
 */
#include "ModuleFolders/LLMRequester/SigV4Signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <stdexcept>

namespace lirane {

namespace {

constexpr const char* ALGORITHM = "AWS4-HMAC-SHA256";

std::string to_hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0x0f];
    }
    return hex;
}

// Returns the raw digest, 32 bytes that may include zeros, not hex text. The explicit length keeps
// a zero byte from cutting the string short, and the result can directly key the next call, which
// signature relies on.
std::string hmac_sha256(const std::string& key, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), out,
             &length) == nullptr) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Header values are trimmed and inner runs of blanks collapsed to one space.
std::string canonical_value(const std::string& value) {
    std::string out;
    bool blank = false;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is just remembered here and written once another character follows, so
            // leading and trailing blanks vanish: "  a \t b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    return out;
}

// Every path segment encoded once more: services other than S3 sign the encoded path.
std::string canonical_uri(const std::string& path) {
    if (path.empty()) {
        return "/";
    }
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        // Splitting at "/" keeps the separators, while a "%" already in a segment is encoded
        // again: "/a%20b/c" becomes "/a%2520b/c".
        out += SigV4Signer::uri_encode(path.substr(start, end - start));
        if (end < path.size()) {
            out += '/';
        }
        start = end + 1;
    }
    return out;
}

std::string canonical_query(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t start = 0;
    while (start < query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const auto parameter = query.substr(start, end - start);
        if (!parameter.empty()) {
            const auto equals = parameter.find('=');
            const auto key = parameter.substr(0, equals);
            // A parameter without "=" still gets one in the canonical form, so "acl" is signed as
            // "acl=".
            const auto value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
            // Decoding before encoding gives one spelling however the sender escaped the text:
            // "%7e" and "~" both end as "~", and no valid escape is encoded twice. A plus sign is
            // taken literally and becomes "%2B", not a space.
            parameters.emplace_back(SigV4Signer::uri_encode(SigV4Signer::uri_decode(key)),
                                    SigV4Signer::uri_encode(SigV4Signer::uri_decode(value)));
        }
        start = end + 1;
    }
    // The order is by encoded name, then encoded value, so the sort has to follow the encoding
    // above. "b=2&a=3&a=1" gives "a=1&a=3&b=2".
    std::sort(parameters.begin(), parameters.end());
    std::string out;
    for (const auto& [key, value] : parameters) {
        out += (out.empty() ? "" : "&") + key + "=" + value;
    }
    return out;
}

// Lower-cased names in order, values of repeated headers joined by commas.
std::map<std::string, std::string> canonical_headers(const SignableRequest& request) {
    // The map keeps the names in byte order, which the header lines and the list of signed names
    // both need.
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request.headers) {
        auto& joined = headers[lower(name)];
        joined += (joined.empty() ? "" : ",") + canonical_value(value);
    }
    return headers;
}

std::string signed_headers(const std::map<std::string, std::string>& headers) {
    std::string out;
    for (const auto& entry : headers) {
        out += (out.empty() ? "" : ";") + entry.first;
    }
    return out;
}

// Just the day of the time goes in: "20150830T123600Z" with region "us-east-1" and service "iam"
// gives "20150830/us-east-1/iam/aws4_request". signature derives its key from the same parts, so a
// change here must be made there too.
std::string scope(const AwsCredentials& credentials, const std::string& amz_date) {
    return amz_date.substr(0, 8) + "/" + credentials.region + "/" + credentials.service +
           "/aws4_request";
}

} // namespace

// Works on bytes, so a character of several UTF-8 bytes gives several escapes. The hex digits are
// upper case, unlike those of to_hex, because the signing rules want upper case in escapes and
// lower case in digests. A "/" is encoded too, which is why canonical_uri splits the path first.
std::string SigV4Signer::uri_encode(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0f];
        }
    }
    return out;
}

std::string SigV4Signer::uri_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands, so "100%" passes through
        // unchanged. The size test comes first to keep both reads inside the text.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(text[i + 1]) &&
            std::isxdigit(text[i + 2])) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string SigV4Signer::sha256_hex(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return to_hex(out, length);
}

std::string SigV4Signer::amz_date_now() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Sixteen characters, as in "20150830T123600Z", plus the terminating zero.
    char text[17];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string SigV4Signer::canonical_request(const SignableRequest& request) {
    const auto headers = canonical_headers(request);
    std::string header_lines;
    for (const auto& [name, value] : headers) {
        header_lines += name + ":" + value + "\n";
    }
    // Each header line already ends in a newline, so the extra one makes the empty line that the
    // format requires before the signed names. An empty body is still hashed, not left out.
    return request.method + "\n" + canonical_uri(request.path) + "\n" +
           canonical_query(request.query) + "\n" + header_lines + "\n" + signed_headers(headers) +
           "\n" + sha256_hex(request.body);
}

std::string SigV4Signer::string_to_sign(const SignableRequest& request,
                                        const AwsCredentials& credentials,
                                        const std::string& amz_date) {
    return std::string(ALGORITHM) + "\n" + amz_date + "\n" + scope(credentials, amz_date) + "\n" +
           sha256_hex(canonical_request(request));
}

std::string SigV4Signer::signature(const SignableRequest& request,
                                   const AwsCredentials& credentials, const std::string& amz_date) {
    // Each result keys the next step, which ties the final key to one day, region and service. The
    // standard fixes this order; swapping two steps gives another key and a signature the service
    // rejects.
    auto key = hmac_sha256("AWS4" + credentials.secret_key, amz_date.substr(0, 8));
    key = hmac_sha256(key, credentials.region);
    key = hmac_sha256(key, credentials.service);
    key = hmac_sha256(key, "aws4_request");
    const auto mac = hmac_sha256(key, string_to_sign(request, credentials, amz_date));
    return to_hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size());
}

std::string SigV4Signer::authorization(const SignableRequest& request,
                                       const AwsCredentials& credentials,
                                       const std::string& amz_date) {
    return std::string(ALGORITHM) + " Credential=" + credentials.access_key + "/" +
           scope(credentials, amz_date) +
           ", SignedHeaders=" + signed_headers(canonical_headers(request)) +
           ", Signature=" + signature(request, credentials, amz_date);
}

} // namespace lirane
