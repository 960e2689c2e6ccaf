/*
 * Checks how world audio turns packet lines into sounds, from the binary sound table up to the
 * events a sink hears. The fixture writes a table and stub files, mounts them, enters the world
 * and records each SoundEvent; tests then send lines, advance time and look at what was heard. A
 * sound is looked up by group, key and phase, and the number found names a sample or track file.
 * Since Played removes what it reports, the order of its calls decides which events an assertion
 * sees. The last test runs the built-in content through a dummy device instead.
 */
#include "world/MobileWorldAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "content/MobileContentAssets.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"
#include "support/PeerFolder.h"
#include "world/MobileSoundTable.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Channel = MobileWorldAudio::Channel;
using Action = MobileWorldAudio::Action;
using Record = MobileSoundTable::Record;

// The id the app enters the world with. In packets the player is the pair "1 77", so "1 78" and "3
// 77" are somebody else.
constexpr std::int32_t Player = 77;

// Writes the low byte first: 77 becomes 4d 00 00 00 and -1 becomes ff ff ff ff.
void PutInt32(std::string& bytes, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((std::uint32_t(value) >> shift) & 0xff));
}

// A sound table file: the count, then each record padded to its 124 bytes.
std::string Table(const std::vector<Record>& records, std::int32_t count) {
    std::string bytes;
    // The count is a separate argument, so a table can claim more or fewer records than it holds;
    // the size cases depend on that.
    PutInt32(bytes, count);
    for (const Record& record : records) {
        for (std::int32_t value : {record.Group, record.Key, record.Phase, record.Sample}) PutInt32(bytes, value);
        // The four fields take 16 bytes and the filler the other 108. It is not zero, so a reader
        // stepping by the wrong width would return visibly wrong records.
        bytes.append(MobileSoundTable::RecordBytes - 16, '\x5a');
    }
    return bytes;
}

// Collects what the reader hands to its callback, in file order. A FormatError passes through to
// the caller, which the size test relies on.
std::vector<Record> ReadAll(const std::string& bytes) {
    std::vector<Record> records;
    MobileSoundTable::Read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                           [&](const Record& record) { records.push_back(record); });
    return records;
}

// A valid file has exactly 4 + 124 * count bytes: 4 for no records, 128 for one. So 127 is one
// short, a count of 2 would need 252, and the stray byte makes 129.
TEST(MobileSoundTableTest, TheSizeRuleDecidesBeforeTheFirstRecord) {
    const std::string one = Table({{3, 7, 0, 50}}, 1);
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"a count of 0 and nothing after it", Table({}, 0), true},
        {"one record", one, true},
        {"three bytes", std::string(3, '\0'), false},
        {"127 bytes", one.substr(0, 127), false},
        {"128 bytes holding 2", Table({{3, 7, 0, 50}}, 2), false},
        {"a negative count", Table({{3, 7, 0, 50}}, -1), false},
        {"a record and a stray byte", one + "x", false},
    };
    for (const Case& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(ReadAll(c.bytes)) << c.what;
            continue;
        }
        // Catching by hand allows the message to be compared too; ADD_FAILURE is reached only when
        // the read returns normally.
        try {
            ReadAll(c.bytes);
            ADD_FAILURE() << c.what << " was read";
        } catch (const FormatError& failure) {
            EXPECT_EQ(failure.what(), std::string("Invalid Wave/sndinfo.lst size.")) << c.what;
        }
    }
    // Field values are not range-checked: a negative group and the largest 32-bit sample number
    // come back as written.
    EXPECT_EQ(ReadAll(Table({{3, 7, 0, 50}, {-1, 2, 12, 0x7fffffff}}, 2)),
              (std::vector<Record>{{3, 7, 0, 50}, {-1, 2, 12, 0x7fffffff}}));
}

// Samples and tracks exist as files of their number; no audio device, so nothing is decoded and the sink hears
// everything world audio starts.
class MobileWorldAudioTest : public ::testing::Test {
protected:
    // In group 2, phases 0, 1 and 2 of this key are the cast, hit and impact sounds: samples 11,
    // 12 and 13.
    static constexpr std::int32_t Skill = 5;
    // Map keys 1 and 2 lead to tracks 31 and 32, so a mix-up of key and track shows. The story
    // keys 56 and 68 equal their track numbers.
    static constexpr std::int32_t Music1 = 31, Music2 = 32, StoryTrack = 56, StoryEnd = 68;

    // The order matters: the files exist before the mount, the mount comes before entering the
    // world, and the sink is set before the "at" line, so the music started by that line is
    // already in heard when a test body begins.
    MobileWorldAudioTest() {
        for (const char* sub : {"Samples", "Music"}) std::filesystem::create_directories(folder.Path() / "Quorvel/Audio" / sub);
        // Group 3 is music, 2 skills, 0 monsters, 1 the player's own effects, and 4 ambience with
        // the footstep at phase 12. The key (3, 1, 0) is there twice on purpose for the
        // first-record rule.
        Write(Table(
            {
                {3, 1, 0, Music1},  {3, 1, 0, 99},     {3, 2, 0, Music2},   {3, 56, 0, StoryTrack},
                {3, 68, 0, StoryEnd}, {2, Skill, 0, 11}, {2, Skill, 1, 12},  {2, Skill, 2, 13},
                {0, 40, 3, 14},     {1, 0, 11, 15},    {1, 0, 12, 16},      {4, 1, 0, 20},
                {4, 1, 1, 21},      {4, 1, 2, 22},     {4, 1, 3, 23},       {4, 1, 4, 24},
                {4, 1, 5, 25},      {4, 1, 6, 26},     {4, 1, 7, 27},       {4, 1, 8, 28},
                {4, 1, 9, 29},      {4, 1, 10, 30},    {4, 1, 11, 33},      {4, 1, 12, 40},
            },
            24));
        // Sample 7 has a file but no table record, because a guri line names its sample directly.
        // 31 and 32 are left out since they are tracks here.
        for (int sample : {11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 40, 7}) {
            folder.Write("Quorvel/Audio/Samples/" + std::to_string(sample) + ".wav", "RIFF");
        }
        for (int track : {Music1, Music2, StoryTrack, StoryEnd}) {
            folder.Write("Quorvel/Audio/Music/" + std::to_string(track) + ".ogg", "OggS");
        }
        EXPECT_TRUE(headless.Runner().GetEngine().GetAssets().Mount(folder.Path(), Assets::MountPosition::Front));
        headless.EnterWorld(Player);
        Audio().SetSink([this](const MobileWorldAudio::SoundEvent& event) { heard.push_back(event); });
        // The map's music and ambience key is field 7 of the entry.
        Receive("at 77 1 48 52 2 0 1");
    }

    void Write(const std::string& table) { folder.Write("Quorvel/Audio/sndinfo.bytes", table); }
    MobileWorldAudio& Audio() { return *headless.App().worldAudio; }
    // Runs one frame after the line, so callers can check the outcome without stepping themselves.
    void Receive(const std::string& line) {
        connection().Receive(line);
        headless.Step();
    }
    // The cast is unchecked: game must hold a RecordingConnection whenever this is called.
    RecordingConnection& connection() { return *static_cast<RecordingConnection*>(headless.App().game.get()); }

    // The samples played on a channel since the last call, in order.
    std::vector<std::int32_t> Played(Channel channel) {
        std::vector<std::int32_t> numbers;
        for (const auto& event : heard) {
            if (event.Source == channel && event.What == Action::Play) numbers.push_back(event.Number);
        }
        // Removes all events of this channel, not just the plays; those of other channels stay for
        // a later call.
        std::erase_if(heard, [channel](const auto& event) { return event.Source == channel; });
        return numbers;
    }

    // Declared before headless, so the folder is created first and outlives the app that has it
    // mounted.
    PeerFolder folder{"quorvel-world-audio"};
    HeadlessApp headless;
    std::vector<MobileWorldAudio::SoundEvent> heard;
};

// Music starts again only when the track changes. Key 9 has no record, so the track becomes -1 and
// nothing plays, and "bgm x" leaves that state alone.
TEST_F(MobileWorldAudioTest, TheMapsMusicIsTheFirstRecordOfItsKeyAndAKeyWithoutTrackSilences) {
    EXPECT_EQ(Audio().worldTrack, Music1) << "the first of two records for (3, 1, 0) wins";
    EXPECT_EQ(Played(Channel::Music), std::vector<std::int32_t>{Music1});
    Receive("bgm 1");
    EXPECT_TRUE(Played(Channel::Music).empty()) << "the same track goes on";
    Receive("bgm 2");
    EXPECT_EQ(Played(Channel::Music), std::vector<std::int32_t>{Music2});
    Receive("bgm 9");
    EXPECT_EQ(Audio().worldTrack, -1);
    EXPECT_TRUE(Played(Channel::Music).empty());
    Receive("bgm x");
    EXPECT_EQ(Audio().worldTrack, -1) << "a key that is not a number is ignored";
}

// With the first hit at 0, the others come at 0.1 and 0.4 s, and the impacts at 0.32, 0.42 and
// 0.72 s. The second hit is silent because it falls within 0.2 s of the first, yet its impact is
// still scheduled and heard.
TEST_F(MobileWorldAudioTest, RepeatedHitsOfOneSkillSoundOnceInAFifthOfASecondAndImpactsFollow) {
    Receive("ct 1 77 3 9 0 0 5");
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{11}) << "the cast sound, at the caster's full gain";
    // Field 5 is the skill and field 14 the hit mode, counting the packet name as field 0.
    const std::string hit = "su 1 77 3 9 5 0 0 0 0 0 0 0 0 0";
    Receive(hit);
    headless.Advance(0.1);
    Receive(hit);
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{12}) << "two hits 0.1 s apart sound once";
    headless.Advance(0.3);
    Receive(hit);
    EXPECT_EQ(Played(Channel::Effects), (std::vector<std::int32_t>{13, 12}))
        << "the first impact came 0.32 s after its hit; a hit 0.3 s after the second sounds again";
    headless.Advance(0.31);
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{13}) << "the second hit's impact";
    headless.Advance(0.02);
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{13}) << "the third, 0.32 s after its hit";

    // Leaves the repeat window of the third hit, so the next one is not swallowed.
    headless.Advance(1);
    Receive("su 1 77 3 9 5 0 0 0 0 0 0 0 0 1");
    headless.Advance(1);
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{12}) << "hit mode 1 has a hit but no impact";
}

TEST_F(MobileWorldAudioTest, AMonstersImpactComesFromItsPortraitAndAStoryPauseDropsIt) {
    // The monster is never placed in the scene, so its gain is 1; the portrait alone supplies the
    // sound key, 8040 - 8000 = 40.
    headless.App().targetHud->targetEntities[ActorKey{3, 9}] = std::make_shared<TargetHud::TargetEntity>();
    headless.App().targetHud->targetEntities[ActorKey{3, 9}]->Portrait = 8040;
    Receive("su 3 9 1 77 0 0 0 0 0 0 0 0 0 0 0");
    headless.Advance(0.4);
    EXPECT_EQ(Played(Channel::Effects), std::vector<std::int32_t>{14}) << "sample (0, 8040 - 8000, 3)";

    Receive("su 3 9 1 77 0 0 0 0 0 0 0 0 0 0 0");
    // The pause falls inside the 0.32 s delay. Time is advanced both during and after it, so an
    // impact that was merely postponed would be heard as well.
    Audio().PauseForStory(true);
    headless.Advance(1);
    Audio().PauseForStory(false);
    headless.Advance(1);
    EXPECT_TRUE(Played(Channel::Effects).empty()) << "the impact waiting at the pause is dropped";
}

// With at least 0.18 s between footsteps, steps heard at 0.1, 0.2, 0.3 s and so on sound at 0.1,
// 0.3, 0.5, 0.7 and 0.9 s: five in all.
TEST_F(MobileWorldAudioTest, FootstepsSoundAtMostEveryEighteenHundredthsOfASecond) {
    const double start = headless.Runner().GetEngine().GetTime().UnscaledTime();
    int steps = 0;
    // Steps of 0.1 s: a new step end every 0.1 s, each in the future when it is heard.
    for (int frame = 1; frame <= 10; ++frame) {
        // After the advance the clock stands at frame * 0.1, so the step end lies 0.05 s ahead and
        // the player counts as walking.
        headless.App().movement->stepEndsAt = start + frame * 0.1 + 0.05;
        headless.Advance(0.1);
        steps += static_cast<int>(std::ranges::count(Played(Channel::Effects), 40));
    }
    EXPECT_EQ(steps, 5) << "ten steps of 0.1 s in one second: one footstep every other step";
    headless.App().movement->stepEndsAt = 0;
    headless.Advance(1);
    EXPECT_TRUE(Played(Channel::Effects).empty()) << "standing makes no footstep";
}

TEST_F(MobileWorldAudioTest, DistanceGainIsHalfAtEightUnitsNeverAboveOneAndNothingBeyondFourteen) {
    MobileWorld& world = *headless.App().world;
    // The player stands on (48, 52). At 0.5 units a cell, 16 cells are 8 units and 40 cells are
    // 20, which is past the limit of 14.
    world.PlaceActor(3, 1, 48 + 16, 52, 999, 2, std::nullopt, false);
    world.PlaceActor(3, 2, 48 + 40, 52, 999, 2, std::nullopt, false);
    world.PlaceActor(3, 3, 48, 52, 999, 2, std::nullopt, false);
    headless.Step();
    EXPECT_NEAR(Audio().WorldEffectGain(Player, 3, 1), 0.5f, 0.02f) << "16 cells of 0.5 units";
    EXPECT_EQ(Audio().WorldEffectGain(Player, 3, 2), 0.0f);
    EXPECT_EQ(Audio().WorldEffectGain(Player, 3, 3), 1.0f) << "on the player's own cell";
    EXPECT_EQ(Audio().WorldEffectGain(Player, 3, 404), 1.0f) << "an actor not in the scene";

    // Both monsters cast the same skill. The one event left shows that a gain of 0 suppresses the
    // play altogether and that a gain of 0.5 becomes the event's volume.
    heard.clear();
    Receive("ct 3 1 1 77 0 0 5");
    Receive("ct 3 2 1 77 0 0 5");
    std::erase_if(heard, [](const auto& event) { return event.Source != Channel::Effects || event.What != Action::Play; });
    ASSERT_EQ(heard.size(), 1u) << "the far monster is not heard";
    EXPECT_EQ(heard[0].Number, 11);
    EXPECT_NEAR(heard[0].Volume, 0.5f, 0.02f);
}

// The second argument of SetVolumes is the ambience volume, and it reaches the sink unchanged as
// the event's volume.
TEST_F(MobileWorldAudioTest, AmbientSlotsPlayTheirOwnPhasesAtTheAmbientVolume) {
    Audio().SetVolumes(1, 0.5f, 1);
    for (int second = 0; second < 60; ++second) headless.Advance(1);
    std::vector<std::int32_t> played;
    for (const auto& event : heard) {
        if (event.Source != Channel::Ambience || event.What != Action::Play) continue;
        EXPECT_EQ(event.Volume, 0.5f);
        played.push_back(event.Number);
    }
    // Slot 0 sounds every 5 to 15 s, so at least four times in a minute; every slot at least once.
    EXPECT_GE(played.size(), 4u + 3u);
    // Each slot owns three phases in a row: 0 to 2, 3 to 5, 6 to 8 and 9 to 11. Phase 11 is sample
    // 33 because 31 and 32 are tracks.
    const auto inSlot = [&](std::vector<std::int32_t> samples) {
        return std::ranges::any_of(played, [&](std::int32_t n) { return std::ranges::count(samples, n) > 0; });
    };
    EXPECT_TRUE(inSlot({20, 21, 22}) && inSlot({23, 24, 25}) && inSlot({26, 27, 28}) && inSlot({29, 30, 33}));
    EXPECT_TRUE(std::ranges::none_of(played, [](std::int32_t n) { return n == 40; })) << "footsteps are effects";

    heard.clear();
    Audio().SetVolumes(1, 0, 1);
    for (int second = 0; second < 30; ++second) headless.Advance(1);
    EXPECT_TRUE(Played(Channel::Ambience).empty()) << "ambience off";
}

// Effects 6 and 8 map to phases 11 and 12 of key (1, 0), giving samples 15 and 16. The owner's
// kind and id must both match, so "1 78" and "3 77" stay silent.
TEST_F(MobileWorldAudioTest, OwnEffectsAndGuriSoundsAreForThePlayerOnly) {
    Receive("eff 1 77 6");
    Receive("eff 1 77 8");
    Receive("eff 1 78 6");
    Receive("eff 3 77 6");
    Receive("guri 19 1 77 7");
    Receive("guri 19 1 78 7");
    EXPECT_EQ(Played(Channel::Effects), (std::vector<std::int32_t>{15, 16, 7}));
}

// A map track that arrives during a story is only remembered, with worldMusicNeedsStart set, and
// is played from its beginning once the pause ends.
TEST_F(MobileWorldAudioTest, StoryMusicPausesTheWorldAndAMapTrackSetMeanwhileStartsAfter) {
    Audio().PauseForStory(true);
    Audio().PlayStoryMusic(56);
    Receive("bgm 2");
    EXPECT_TRUE(Audio().worldMusicNeedsStart);
    Receive("ct 1 77 3 9 0 0 5");
    EXPECT_TRUE(Played(Channel::Effects).empty()) << "no world sound during a story";
    Audio().PlayStoryMusic(68);
    EXPECT_EQ(Played(Channel::Story), (std::vector<std::int32_t>{StoryTrack, StoryEnd}));
    Audio().StopStoryMusic();
    // Clears what the story produced, so the next check sees only what ending the pause causes.
    heard.clear();
    Audio().PauseForStory(false);
    EXPECT_EQ(Played(Channel::Music), std::vector<std::int32_t>{Music2}) << "started, not resumed";

    Audio().Reset();
    EXPECT_EQ(Audio().worldTrack, -1);
    EXPECT_EQ(Audio().worldAmbientKey, -1);
    heard.clear();
    // Twice the longest gap of ambient slot 0, so a slot that survived the reset would be heard.
    headless.Advance(30);
    EXPECT_TRUE(heard.empty()) << "a reset world is silent";
}

TEST(MobileWorldAudioTableTest, ATableOfTheWrongSizeLeavesTheWorldSilent) {
    PeerFolder bad("quorvel-world-audio-bad");
    std::filesystem::create_directories(bad.Path() / "Quorvel/Audio");
    bad.Write("Quorvel/Audio/sndinfo.bytes", std::string(127, '\0'));
    HeadlessApp headless([&](HeadlessRunner& runner) {
        runner.GetEngine().GetAssets().Mount(bad.Path(), Assets::MountPosition::Front);
    });
    MobileWorldAudio& audio = *headless.App().worldAudio;
    EXPECT_EQ(audio.WorldSound(3, 1, 0), -1);
    // The failed read leaves an empty table in place rather than none, so later lookups answer -1
    // as well.
    EXPECT_TRUE(audio.worldSounds && audio.worldSounds->empty());
    EXPECT_EQ(audio.WorldSound(4, 1, 12), -1) << "and stays empty";
}


// Our built-in table and sounds through a real (dummy) audio device: every number the table names exists and
// decodes, and entering the field starts its music.
TEST(MobileWorldAudioContentTest, EveryBuiltInSoundDecodesAndTheFieldsMusicPlays) {
    AudioDevice device({"dummy"});
    ASSERT_TRUE(device.IsOpen());
    // Installed before the app is built. The inner block then destroys the app while the device is
    // still alive and installed.
    InstallAppAudio(&device);
    {
        HeadlessApp headless;
        headless.EnterWorld(Player);
        MobileWorldAudio& audio = *headless.App().worldAudio;
        // Looked up first so that worldSounds is filled before the loop dereferences it.
        ASSERT_EQ(audio.WorldSound(3, 1, 0), 1);
        int samples = 0;
        for (const auto& [key, number] : *audio.worldSounds) {
            const bool music = std::get<0>(key) == 3;
            const std::string path = std::string(MobileWorldAudio::AudioArt) + (music ? "Music/" : "Samples/") +
                                     std::to_string(number);
            SCOPED_TRACE(path);
            const auto bytes = MobileContentAssets::Load(path, AssetType::Audio);
            ASSERT_TRUE(bytes);
            EXPECT_LT(bytes->size(), music ? 40000u : 16000u) << "kept small";
            const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
            if (music) {
                EXPECT_FALSE(device.LoadMusic({data.begin(), data.end()})->Empty());
            } else {
                const auto clip = device.LoadClip(data);
                EXPECT_GT(clip->Seconds(), 0.01);
                EXPECT_LT(clip->Seconds(), 3.0);
                // Counts table entries, so a sample shared by two keys counts twice.
                ++samples;
            }
        }
        EXPECT_GE(samples, 40);
        std::vector<MobileWorldAudio::SoundEvent> heard;
        audio.SetSink([&](const MobileWorldAudio::SoundEvent& event) { heard.push_back(event); });
        static_cast<RecordingConnection*>(headless.App().game.get())->Receive("at 77 1 48 52 2 0 1");
        headless.Step();
        EXPECT_EQ(audio.worldTrack, 1);
        EXPECT_TRUE(std::ranges::any_of(heard, [](const auto& event) {
            return event.Source == Channel::Music && event.What == Action::Play && event.Number == 1;
        }));
    }
    InstallAppAudio(nullptr);
}

}  // namespace
}  // namespace quorvel
