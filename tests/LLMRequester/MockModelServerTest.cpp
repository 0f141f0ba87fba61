/*
 * Drives the mock model server directly through HttpClient, without the requesters in between. The
 * first test calls the answer generator with no server at all. The others each get a fresh server
 * and client from the fixture and look at raw status codes and bodies: the listing endpoints, the
 * event stream, and the errors for missing or wrong credentials and for an incomplete request.
 */
#include "ModuleFolders/LLMRequester/HttpClient.h"

#include "MockAnswer.h"
#include "MockModelServer.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// The answer-shaping faults that later stages (extraction, checks) are tested against.
TEST(MockAnswerTest, ShapesTheAnswerByFault) {
    const std::string prompt = "note 9.not this\n<textarea>\n1.a\n2.1.b\nplain\n3.c\n</textarea>";
    // Only numbered lines inside the textarea are answered, so "9.not this" and "plain" vanish.
    // The prefix stays, even the nested "2.1.", and the letters move on by thirteen: "a" becomes
    // "[tr]n".
    EXPECT_EQ(test::mock_answer(prompt, test::MockFault::None),
              "<textarea>\n1.[tr]n\n2.1.[tr]o\n3.[tr]p\n</textarea>");
    EXPECT_EQ(test::mock_answer(prompt, test::MockFault::DropLine),
              "<textarea>\n1.[tr]n\n2.1.[tr]o\n</textarea>");
    EXPECT_EQ(test::mock_answer(prompt, test::MockFault::NoTextarea),
              "1.[tr]n\n2.1.[tr]o\n3.[tr]p\n");
    EXPECT_EQ(test::mock_answer(prompt, test::MockFault::Empty), "");
}

struct MockModelServerTest : ::testing::Test {
    test::MockModelServer server;
    HttpClient client;

    HttpResponse get(const std::string& path) {
        return client.send({"GET", server.url() + path, {}, "", std::chrono::seconds(10)});
    }
    // The default bearer header gets chat requests past the key check; passing {} sends no header,
    // which the 401 case below needs.
    HttpResponse post(const std::string& path, const std::string& body,
                      std::vector<std::string> headers = {"Authorization: Bearer k"}) {
        return client.send({"POST", server.url() + path, headers, body, std::chrono::seconds(10)});
    }
};

TEST_F(MockModelServerTest, ListsModelsAndSlots) {
    EXPECT_EQ(Json::parse(get("/v1/models").body)["data"][0]["id"], "mock-model");
    EXPECT_EQ(Json::parse(get("/slots").body).size(), 4u);
    EXPECT_EQ(get("/v1beta/models").status, 403); // Gemini wants its key
}

TEST_F(MockModelServerTest, StreamsTheAnswerAsServerSentEvents) {
    const auto response = post("/v1/chat/completions",
                               R"({"model": "m", "stream": true, "messages": [
                                   {"role": "user", "content": "<textarea>\n1.a\n</textarea>"}]})");
    ASSERT_EQ(response.status, 200);
    std::string text;
    // The brace in the search text passes over the closing "data: [DONE]", which is not JSON.
    // "data: " is six characters long, so at + 6 is the brace, and the length stops before the
    // blank line that ends the event.
    for (std::size_t at = 0; (at = response.body.find("data: {", at)) != std::string::npos;) {
        const auto end = response.body.find("\n\n", at);
        text += Json::parse(
                    response.body.substr(at + 6, end - at - 6))["choices"][0]["delta"]["content"]
                    .get<std::string>();
        at = end;
    }
    EXPECT_EQ(text, "<textarea>\n1.[tr]n\n</textarea>");
    EXPECT_TRUE(response.body.ends_with("data: [DONE]\n\n"));
}

// Wrong requests get the vendor's own error shape.
TEST_F(MockModelServerTest, RejectsWrongRequestsInTheVendorsShape) {
    const auto no_key = post("/v1/chat/completions", R"({"model": "m", "messages": []})", {});
    EXPECT_EQ(no_key.status, 401);
    EXPECT_TRUE(Json::parse(no_key.body)["error"].contains("message"));
    const auto anthropic = post("/v1/messages", R"({"model": "m"})", {"x-api-key: k"});
    EXPECT_EQ(anthropic.status, 400);
    EXPECT_EQ(Json::parse(anthropic.body)["type"], "error");
    const auto unsigned_bedrock = post("/model/m/converse", R"({"messages": []})", {});
    EXPECT_EQ(unsigned_bedrock.status, 403);
    // The signature has the 64 characters of a hex SHA-256 value, so the header is well formed,
    // and the error text must name the signature as the reason.
    const auto forged = post("/model/m/converse", R"({"messages": []})",
                             {"Authorization: AWS4-HMAC-SHA256 Credential=AK/20240101/us-east-1/"
                              "bedrock/aws4_request, SignedHeaders=host, Signature=" +
                                  std::string(64, 'a'),
                              "X-Amz-Date: 20240101T000000Z"});
    EXPECT_EQ(forged.status, 403);
    EXPECT_NE(forged.body.find("signature"), std::string::npos);
}

} // namespace
