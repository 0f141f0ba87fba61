#include "ModuleFolders/LLMRequester/SigV4Signer.h"

#include "Base/Json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace lirane;

namespace {

Json vectors() {
    std::ifstream file(std::string(LIRANE_TEST_DATA_DIR) + "/sigv4/vectors.json");
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

} // namespace

// Cases from AWS's published SigV4 test suite (example credentials and date). The expected
// signatures were also recomputed with Python's hmac and hashlib before being written down.
TEST(SigV4SignerTest, MatchesThePublishedTestSuite) {
    const auto suite = vectors();
    const auto& c = suite["credentials"];
    const AwsCredentials credentials{c["access_key"], c["secret_key"], c["region"], c["service"]};
    const std::string date = suite["amz_date"];
    for (const auto& vector : suite["vectors"]) {
        SCOPED_TRACE(vector["name"].get<std::string>());
        SignableRequest request{
            vector["method"], vector["path"], vector["query"], {}, vector["body"]};
        for (const auto& header : vector["headers"]) {
            request.headers.emplace_back(header[0], header[1]);
        }
        EXPECT_EQ(SigV4Signer::signature(request, credentials, date), vector["signature"]);
        EXPECT_EQ(
            SigV4Signer::authorization(request, credentials, date),
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
            "SignedHeaders=" +
                vector["signed_headers"].get<std::string>() +
                ", Signature=" + vector["signature"].get<std::string>());
    }
}

// Bedrock model ids carry ":" ("anthropic.claude-3-haiku-20240307-v1:0"). The path goes out
// encoded once and is signed encoded twice, as AWS does for every service but S3.
TEST(SigV4SignerTest, SignsTheEncodedPathEncodedAgain) {
    const SignableRequest request{"POST",
                                  "/model/" + SigV4Signer::uri_encode("a.b-v1:0") + "/invoke",
                                  "",
                                  {{"host", "h"}},
                                  "{}"};
    const auto canonical = SigV4Signer::canonical_request(request);
    EXPECT_EQ(canonical.substr(0, canonical.find('\n', 5)), "POST\n/model/a.b-v1%253A0/invoke");
}
