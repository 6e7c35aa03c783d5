/*
 * Compares whole documents with their expected text, which pins separators, escapes and both
 * layouts, and checks that a streamed document equals one kept in memory.
 */
#include "tools/lanterncheck/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/memory_stream.h"

namespace lantern {
namespace {

TEST(JsonWriter, SeparatesMembersAndElements) {
    JsonWriter json;
    json.beginObject();
    json.key("a");
    json.number(std::int64_t{-1});
    json.key("b");
    json.beginArray();
    // The largest 64-bit unsigned value has no signed form, so it shows that the unsigned overload
    // is used and prints all digits.
    json.number(std::uint64_t{18446744073709551615u});
    json.null();
    // An empty object and an empty array side by side show that a closing bracket makes the next
    // comma due, though nothing was written inside.
    json.beginObject();
    json.endObject();
    json.beginArray();
    json.endArray();
    json.endArray();
    json.key("c");
    json.null();
    json.key("d");
    json.string("x");
    json.endObject();
    EXPECT_EQ(json.document(),
              R"({"a":-1,"b":[18446744073709551615,null,{},[]],"c":null,"d":"x"})");
}

TEST(JsonWriter, EscapesEveryByteThatIsNotPrintableAscii) {
    struct Case {
        std::string text;
        std::string written;
    };
    // The text that starts with a zero byte is given its length, since a plain literal would end
    // there and be empty.
    const Case cases[] = {
        {"plain text", R"("plain text")"},
        {"quote\" back\\slash", R"("quote\" back\\slash")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\0\x01\x1F", 3), R"("\u0000\u0001\u001F")"},
        {"\x7F\x80\xC4\xFF", R"("\u007F\u0080\u00C4\u00FF")"},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        JsonWriter json;
        json.string(c.text);
        EXPECT_EQ(json.document(), c.written) << c.text;
    }
}

TEST(JsonWriter, EscapesKeysAsStrings) {
    JsonWriter json;
    json.beginObject();
    json.key("a\"b");
    json.null();
    json.endObject();
    EXPECT_EQ(json.document(), R"({"a\"b":null})");
}

TEST(JsonWriter, IndentsOneMemberOrElementALine) {
    JsonWriter json(JsonWriter::Layout::indented);
    json.beginObject();
    json.key("a");
    json.beginArray();
    json.string("x");
    json.boolean(false);
    json.endArray();
    // The empty object must close as {} on the line of its key, unlike the filled array before it.
    json.key("b");
    json.beginObject();
    json.endObject();
    json.key("c");
    json.number(std::int64_t{1});
    json.endObject();
    EXPECT_EQ(json.document(),
              "{\n  \"a\": [\n    \"x\",\n    false\n  ],\n  \"b\": {},\n  \"c\": 1\n}");
}

// Given a stream, the writer hands over the same bytes in pieces, whatever the size.
TEST(JsonWriter, HandsAStreamTheSameDocumentInPieces) {
    const auto write = [](JsonWriter& json) {
        json.beginArray();
        // Each element takes 9 characters with its quotes; with 99999 commas and two brackets that
        // makes 1000001 bytes, just over the bound checked below and enough for some fifteen
        // pieces.
        for (int i = 0; i < 100000; ++i) {
            json.string("element");
        }
        json.endArray();
    };
    JsonWriter kept;
    write(kept);
    platform::MemoryStream stream;
    JsonWriter streamed(stream.stream());
    write(streamed);
    // The last piece is below the size that triggers a hand-over, so the stream holds the whole
    // text only after finish().
    ASSERT_TRUE(streamed.finish());
    EXPECT_EQ(stream.text(), kept.document());
    EXPECT_GT(kept.document().size(), 1000000u);
}

}  // namespace
}  // namespace lantern
