/*
 * Feeds balanced but over-nested JSON to five content readers and checks that they refuse it with
 * one shared error. A second test checks that the record helpers hand out pointers into the parsed
 * document, and how they treat null, missing and wrongly typed entries.
 */
#include "content/ContentJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/MobileContentBootstrap.h"
#include "content/MobileContentCatalog.h"
#include "content/MobileItemCatalog.h"
#include "content/MobileQuestContent.h"
#include "content/MobileSignedManifest.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

const std::string DeepArrays = std::string(20000, '[') + std::string(20000, ']');

// Every reader of content records meets a record holding 20,000 nested arrays (which used to overflow the
// stack while the records were copied) with the nesting error, as it does one just past the cap.
TEST(ContentJson, EveryContentReaderRefusesDeepNesting) {
    struct Case {
        const char* reader;
        std::function<void(const std::string&)> read;
        std::string prefix, suffix;
    };
    // Prefix, nested value and suffix join into closed JSON, so depth is the only thing wrong with
    // the brackets.
    const Case cases[] = {
        {"item catalog", [](const std::string& t) { MobileItemCatalog::Read(t); }, R"({"items":[{"vnum":1,"x":)",
         "}]}"},
        {"quest catalog", [](const std::string& t) { MobileQuestContent::Read(t); }, R"({"Quests":[{"Id":1,"x":)",
         "}]}"},
        {"bootstrap", [](const std::string& t) { MobileContentBootstrap::Parse(t); }, R"({"Manifest":)", "}"},
        {"manifest",
         [](const std::string& t) {
             MobileContentCatalog::Read(t, {"Linux", "test-engine-1", false});
         },
         R"({"Format":1,"Bundles":[{"File":"a.bundle","Assets":)", "}]}"},
        {"envelope", [](const std::string& t) { MobileSignedManifest::Envelope::Parse(t); }, R"({"payload":)", "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        // With the levels the record opens around it, one past the cap.
        const auto around =
            std::count(c.prefix.begin(), c.prefix.end(), '[') + std::count(c.prefix.begin(), c.prefix.end(), '{');
        // The item catalog's prefix opens one array and two objects, so around is 3 and past is
        // MaxDepth - 2, which puts the innermost array at level MaxDepth + 1. The count is exact
        // because no prefix has a bracket inside a string.
        const auto past = static_cast<std::size_t>(JsonDocument::MaxDepth + 1 - around);
        for (const std::string& nested : {DeepArrays, std::string(past, '[') + std::string(past, ']')}) {
            try {
                c.read(c.prefix + nested + c.suffix);
                ADD_FAILURE() << "accepted";
            } catch (const FormatError& failure) {
                // The type alone would not prove the cause, since a record of the wrong kind also
                // raises FormatError.
                EXPECT_EQ(failure.what(), JsonDocument::TooDeepMessage);
            }
        }
    }
}

TEST(ContentJson, ObjectArraysAreTheRecordsInPlace) {
    const auto document = ContentJson::Parse(R"({"records":[{"a":1},null,{"b":[2]}]})");
    const auto records = ContentJson::ObjectArray(document, "records").value();
    ASSERT_EQ(records.size(), 3u);
    // Comparing addresses shows that nothing was copied, so the document has to outlive the
    // pointers.
    EXPECT_EQ(records[0], &document["records"][0]);
    EXPECT_TRUE(records[1]->is_null());
    const auto present = ContentJson::PresentObjects(document, "records");
    ASSERT_EQ(present.size(), 2u);
    EXPECT_EQ(present[1], &document["records"][2]);
    EXPECT_TRUE(ContentJson::PresentObjects(document, "absent").empty());
    // Null entries are skipped and an absent key gives an empty list, but a number among the
    // records is an error.
    EXPECT_THROW(ContentJson::PresentObjects(ContentJson::Parse(R"({"records":[1]})"), "records"), FormatError);
}

}  // namespace
}  // namespace quorvel
