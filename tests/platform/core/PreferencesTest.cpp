/*
 * Covers the preference store from its typed getters and setters to the JSON file behind them.
 * Most tests write through one Preferences object, or put raw bytes in the file, and then build
 * another object on the same path, so what they see has really passed through the disk. Log lines
 * are gathered in the fixture, which lets a test require that there were none or that there were
 * some. The last tests deal with saves that are cut off, including a child process killed in the
 * middle of its work.
 */
#include "platform/core/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "TempDirectory.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = Log::SetSink([this](LogLevel, std::string_view line) { warnings_.emplace_back(line); });
    }
    // The installed sink points into this fixture and must not outlive it.
    void TearDown() override { Log::SetSink(std::move(previousSink_)); }

    std::filesystem::path File() const { return temp_.path() / "preferences.json"; }
    std::filesystem::path SideFile() const { return File().string() + std::string(Files::SideSuffix); }

    TempDirectory temp_;
    std::vector<std::string> warnings_;
    Log::Sink previousSink_;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
    {
        // The scope ends the writing object, so the values checked below can come only from the
        // file.
        Preferences prefs(File());
        prefs.SetInt("quorvel.options.frame-rate", 3);
        prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
        prefs.SetFloat("quorvel.options.render-scale", 0.1f);
        prefs.SetString("quorvel.language", "fr");
        prefs.SetString("quote", "a \"b\"\n\xc3\xa9");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences loaded(File());
    EXPECT_EQ(loaded.GetInt("quorvel.options.frame-rate", 1), 3);
    EXPECT_EQ(loaded.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(loaded.GetFloat("quorvel.options.render-scale", 1.0f), 0.1f);
    EXPECT_EQ(loaded.GetString("quorvel.language", "en"), "fr");
    EXPECT_EQ(loaded.GetString("quote"), "a \"b\"\n\xc3\xa9");
    EXPECT_TRUE(warnings_.empty());

    // The documented shape: one object, each value tagged with its type.
    auto document = nlohmann::json::parse(TempDirectory::Read(File()));
    EXPECT_EQ(document["quorvel.options.frame-rate"], nlohmann::json({{"i", 3}}));
    // The file holds 0.1, the short form of the float, and not 0.10000000149, which is what
    // widening 0.1f to a double would give.
    EXPECT_EQ(document["quorvel.options.render-scale"], nlohmann::json({{"f", 0.1}}));
    EXPECT_EQ(document["quorvel.language"], nlohmann::json({{"s", "fr"}}));
}

TEST_F(PreferencesTest, EveryReadHasItsDefault) {
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    prefs.SetString("k", "text");
    EXPECT_EQ(prefs.GetInt("k", 9), 9);  // stored under another type
    EXPECT_EQ(prefs.GetFloat("k", 2.0f), 2.0f);
    EXPECT_TRUE(prefs.HasKey("k"));
    prefs.SetInt("k", 4);  // a new type replaces the old value
    EXPECT_EQ(prefs.GetInt("k"), 4);
    EXPECT_EQ(prefs.GetString("k", "none"), "none");
    prefs.DeleteKey("k");
    EXPECT_FALSE(prefs.HasKey("k"));
    // Deleting a key that is already gone does nothing.
    prefs.DeleteKey("k");
    prefs.SetFloat("f", 1.0f);
    // JSON has no notation for NaN or infinity, so setting either leaves the stored 1.0 in place.
    prefs.SetFloat("f", std::nanf(""));
    prefs.SetFloat("f", INFINITY);
    EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
}

TEST_F(PreferencesTest, CorruptOrMissingFileReadsAsEmpty) {
    // Where "a" is well formed but the text breaks further on, "a" must not survive either: a file
    // is taken whole or not at all. The constructor must not throw for these contents.
    const std::string files[] = {
        "",
        "{",
        "[1, 2]",
        "null",
        "\"text\"",
        std::string("\0\xff\xfe garbage", 11),
        "{\"a\": {\"i\": 1}",          // cut short
        "{\"a\": {\"s\": \"\xff\"}}",  // not UTF-8
        "{\"a\": {\"i\": 1}, \"b\": " + std::string(20000, '[') + std::string(20000, ']') + "}",  // too deep
    };
    for (const auto& content : files) {
        SCOPED_TRACE(content);
        TempDirectory::Write(File(), content);
        Preferences prefs(File());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("a", -1), -1);
    }
    TempDirectory::Write(File(), std::string(Preferences::MaxFileBytes + 1, ' '));
    EXPECT_FALSE(Preferences(File()).HasKey("a"));
    std::filesystem::remove(File());
    EXPECT_FALSE(Preferences(File()).HasKey("a"));
    // With a directory in the file's place, loading falls back to an empty store and Save reports
    // failure through its result, not by an exception.
    std::filesystem::create_directories(File());  // unreadable as a file
    EXPECT_FALSE(Preferences(File()).HasKey("a"));
    EXPECT_FALSE(Preferences(File()).Save());
    EXPECT_FALSE(warnings_.empty());
}

TEST_F(PreferencesTest, EntriesOfTheWrongShapeAreSkipped) {
    // One bad entry does not cost the good ones. 3000000000 exceeds the int32 maximum of
    // 2147483647, "typed" holds text under the integer tag, "two" carries two tags, "bare" has
    // none and "tag" an unknown one.
    TempDirectory::Write(File(), R"({"good": {"i": 1}, "real": {"f": 1.5}, "wide": {"i": 3000000000},
        "typed": {"i": "1"}, "two": {"i": 1, "s": "x"}, "bare": 5, "tag": {"x": 1}, "fl": {"f": 2}})");
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("good"), 1);
    EXPECT_EQ(prefs.GetFloat("real"), 1.5f);
    EXPECT_EQ(prefs.GetFloat("fl"), 2.0f);  // an integral number is still a float value under "f"
    for (const char* key : {"wide", "typed", "two", "bare", "tag"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
}

TEST_F(PreferencesTest, InvalidUtf8IsSavedRepairedRatherThanLost) {
    Preferences prefs(File());
    // The byte ff can never occur in UTF-8; it comes back as U+FFFD, the bytes ef bf bd, with the
    // "a" before it intact.
    prefs.SetString("name", "a\xff");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(File()).GetString("name"), "a\xef\xbf\xbd");
}

TEST_F(PreferencesTest, DefaultFileLivesInTheDataDirectory) {
    // The directory must be set before the default constructor and Save run, and reset afterwards
    // for later tests. The final read names the full path, which proves where the file went.
    Files::SetDataDirectory(temp_.path() / "data");
    Preferences prefs;
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.Save());
    Files::SetDataDirectory({});
    EXPECT_EQ(Preferences(temp_.path() / "data" / "preferences.json").GetInt("k"), 1);
}

// An interrupted save leaves at most a partial side file; the real file stays whole and loads.
TEST_F(PreferencesTest, PartialSideFileFromAnInterruptedSaveIsIgnored) {
    Preferences prefs(File());
    prefs.SetInt("version", 1);
    ASSERT_TRUE(prefs.Save());
    // The side file claims version 2 but is cut off. Loading must still give 1, and the next save
    // must write over this leftover and leave none behind.
    TempDirectory::Write(SideFile(), "{\"version\": {\"i\": 2}, \"half");
    EXPECT_EQ(Preferences(File()).GetInt("version"), 1);

    prefs.SetInt("version", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(File()).GetInt("version"), 3);
    EXPECT_FALSE(std::filesystem::exists(SideFile()));
}

// A process killed at an arbitrary point while saving over and over: whatever it managed, the file holds one
// complete generation.
TEST_F(PreferencesTest, SurvivesAKillWhileSaving) {
    // 262144 bytes per save keep the child busy writing, so the kill has a fair chance of landing
    // inside a save.
    constexpr std::size_t BlobSize = 256 * 1024;
    // The letter follows from the number, generation 27 giving 'b' because 27 % 26 is 1. A file
    // mixing two neighbouring generations would therefore fail the comparison.
    auto blob = [&](int generation) { return std::string(BlobSize, static_cast<char>('a' + generation % 26)); };
    {
        Preferences prefs(File());
        prefs.SetInt("generation", 0);
        prefs.SetString("blob", blob(0));
        // Generation 0 is on disk before the fork, so a complete file exists from the start.
        ASSERT_TRUE(prefs.Save());
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit and never returns into the test runner, whose teardown would
    // remove the directory the parent still reads.
    if (child == 0) {
        ::close(pipeFds[0]);
        Preferences prefs(File());
        for (int generation = 1; generation < 1000; ++generation) {
            prefs.SetInt("generation", generation);
            prefs.SetString("blob", blob(generation));
            prefs.Save();
            char saved = 1;
            // The byte is sent only after Save has returned, so it tells the parent that another
            // generation was attempted in full.
            if (::write(pipeFds[1], &saved, 1) != 1) break;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char saved;
    // Three bytes mean that the saves of generations 1 to 3 have returned, hence the lower bound
    // of 3 below. The child goes on until the signal arrives, so the file may hold a later one.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::read(pipeFds[0], &saved, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // A child that had finished its loop would have exited normally; ending by signal shows it was
    // still running when killed.
    EXPECT_TRUE(WIFSIGNALED(status));

    Preferences loaded(File());
    int generation = loaded.GetInt("generation", -1);
    EXPECT_GE(generation, 3);
    EXPECT_EQ(loaded.GetString("blob"), blob(generation));
    EXPECT_TRUE(warnings_.empty());

    loaded.SetInt("generation", 1000);
    ASSERT_TRUE(loaded.Save());  // a side file left by the kill is no obstacle
    EXPECT_EQ(Preferences(File()).GetInt("generation"), 1000);
}

}  // namespace
}  // namespace quorvel
