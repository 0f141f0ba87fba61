#pragma once

#include <string>

namespace lirane::test {

// How the mock server misbehaves for one request. The mode is picked by a word in the model
// name or the key, so a test chooses it per request without configuring the server.
enum class MockFault {
    None,
    TooManyRequests, // "fault-429": the vendor's rate-limit error
    ServerError,     // "fault-500": the vendor's server error
    Slow,            // "fault-slow": answers after the server's slow delay
    DropLine,        // "fault-drop-line": the last numbered line is missing;
                     // "fault-drop-line-above-N": only in answers of more than N lines
    NoTextarea,      // "fault-no-textarea": the lines without their textarea
    Empty,           // "fault-empty": an empty answer text
    Malformed,       // "fault-malformed": a 200 answer that is not JSON
    Reset,           // "fault-reset": the connection closes in the middle of the answer
    Blocked,         // "fault-blocked": no candidate (what Gemini does for blocked prompts)
    ThinkTags,       // "think-tags": reasoning inside <think>...</think> before the answer
    ReasoningField,  // "reasoning-field": reasoning in `reasoning_content`
    NoUsage,         // "no-usage": no token counts reported
};

MockFault mock_fault(const std::string& model_or_key);

// N of "fault-drop-line-above-N" in the model name or key; 0 when absent.
std::size_t drop_line_threshold(const std::string& model_or_key);

// The deterministic pseudo-translation of one line: "[tr]" and the text with its letters
// changed (ASCII letters rotated, CJK, kana and Hangul turned into Latin letters), so the
// answer is neither the source again nor holds any of its characters; digits, punctuation,
// brackets and codes stay as they are.
std::string pseudo_translate(const std::string& text);

// The answer to a prompt: the numbered lines ("1.", "2.1.") inside the last textarea of
// `user_text`, each with its text pseudo-translated, in a textarea of their own; shaped by
// the answer-changing faults (DropLine, NoTextarea, Empty).
std::string mock_answer(const std::string& user_text, MockFault fault, std::size_t drop_above = 0);

// A stand-in token count, roughly one token per four bytes.
long long mock_tokens(const std::string& text);

} // namespace lirane::test
