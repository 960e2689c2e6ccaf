/*
 * Tests sound output through two views at once: what AudioDevice, AudioSource and MusicSource
 * report, and what SDL_mixer says about its channels and its music stream. Tones are built in
 * memory, loaded through the device and then played by sources. The silent tests make their own
 * devices, while the fixture opens the dummy driver, which needs no sound card but runs in real
 * time. A device must exist before its clips, tracks and sources.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "support/EnvironmentVariable.h"

namespace quorvel {
namespace {

// A mono 16-bit PCM WAV file holding a 440 Hz tone.
std::vector<std::uint8_t> ToneWav(double seconds, int rate = 22050) {
    // Cut down to whole samples: 0.25 s at 22050 Hz is 5512.5, so 5512 samples and 11024 bytes of
    // data.
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian, so the lowest byte goes first: 22050 is 0x5622 and is written
    // as 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: the 44-byte header minus 8 gives 36,
    // plus two bytes for each sample.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // for 16-bit mono.
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The value goes through a signed type first, because converting a negative double
        // straight to an unsigned integer is undefined.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
    return out;
}

// Asks the mixer about each channel in turn, so a test can compare its real state with what a
// source claims.
int Count(int (*probe)(int)) {
    int count = 0;
    for (int channel = 0; channel < AudioDevice::VoiceCount; ++channel) count += probe(channel) != 0;
    return count;
}
// Mix_Playing also counts paused channels, so this is the number of voices in use rather than of
// those heard.
int PlayingVoices() {
    return Count(Mix_Playing);
}
int PausedVoices() {
    return Count(Mix_Paused);
}

// The dummy driver consumes audio in real time, so the end of a track can only be waited for.
bool Within(double seconds, const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

TEST(AudioDeviceSilentTest, RunsSilentWhenNoDriverOpensAndNothingFails) {
    AudioDevice device({"no-such-driver"});
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "");
    auto clip = device.LoadClip(ToneWav(0.1));
    EXPECT_TRUE(clip->Empty());
    // Without an open device the bytes are not judged: even garbage gives an empty clip, where an
    // open device throws InvalidDataError.
    EXPECT_TRUE(device.LoadClip(std::vector<std::uint8_t>{1, 2, 3})->Empty());

    AudioSource source(device);
    source.SetClip(clip);
    source.Play();
    source.PlayOneShot(clip, 0.5f);
    EXPECT_FALSE(source.IsPlaying());
    source.Pause();
    source.Resume();
    source.Stop();

    MusicSource music(device);
    music.SetTrack(device.LoadMusic(ToneWav(0.1)));
    music.Play();
    EXPECT_FALSE(music.IsPlaying());
    // Pausing the listener must also be harmless when there is no mixer to pause.
    device.SetListenerPaused(true);
    device.SetListenerPaused(false);
    music.Stop();
}

// What a person sees in the terminal: one line saying where the sound goes, and nothing from the sound libraries.
TEST(AudioDeviceSilentTest, SaysInOneLineWhereTheSoundGoes) {
    struct Case {
        std::vector<std::string> drivers;
        std::string line;  // empty: either one, as the machine has a sound card or not
    };
    const std::vector<Case> cases = {
        {{}, "Sound is off: there is no sound device."},
        {{"no-such-driver"}, "Sound is off: no sound device opened."},
        {{"dummy"}, "Audio output through the dummy driver."},
        // Without a card ALSA complains at length; that goes to the debug log.
        {{"alsa"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Info) lines.emplace_back(line);
        });
        // The capture works on the stderr descriptor itself, so text that C libraries write
        // directly is caught too. The device is created and destroyed inside it.
        testing::internal::CaptureStderr();
        { AudioDevice device(c.drivers); }
        std::string printed = testing::internal::GetCapturedStderr();
        // The sink is put back before the assertions: ASSERT_EQ leaves the test on failure, and
        // the sink refers to the local list of lines.
        Log::SetSink(std::move(previous));
        EXPECT_EQ(printed, "") << c.line;
        ASSERT_EQ(lines.size(), 1u) << c.line;
        if (!c.line.empty()) {
            EXPECT_EQ(lines[0], c.line);
        } else {
            EXPECT_TRUE(lines[0] == "Sound is off: no sound device opened." ||
                        lines[0] == "Audio output through the alsa driver.")
                << lines[0];
        }
    }
}

TEST(AudioDeviceSilentTest, ADriverNamedInTheEnvironmentIsTried) {
    EnvironmentVariable driver("SDL_AUDIODRIVER");
    // Must come before both DefaultDrivers and the opening of the device, as the two results below
    // depend on it.
    driver.Set("dummy");
    EXPECT_EQ(AudioDevice::DefaultDrivers(), std::vector<std::string>{""});
    AudioDevice device(AudioDevice::DefaultDrivers());
    EXPECT_EQ(device.DriverName(), "dummy");
}

// GoogleTest builds a new fixture for each test, so one test's device is gone before the next one
// opens. The device is declared first because the clip is loaded through it, and members are
// destroyed in reverse order.
class AudioDeviceTest : public ::testing::Test {
protected:
    AudioDevice device_{{"dummy"}};
    // Five seconds is long enough that the clip does not run out by itself while a test is looking
    // at it.
    std::shared_ptr<const AudioClip> long_ = device_.LoadClip(ToneWav(5));
};

TEST_F(AudioDeviceTest, OpensTheDummyDriver) {
    EXPECT_TRUE(device_.IsOpen());
    EXPECT_EQ(device_.DriverName(), "dummy");
}

TEST_F(AudioDeviceTest, SecondDeviceIsRefused) {
    // The fixture already holds an open device, so this is the second one.
    EXPECT_THROW(AudioDevice({"dummy"}), std::logic_error);
}

TEST_F(AudioDeviceTest, DecodesWavBytesAndRejectsOthers) {
    EXPECT_NEAR(device_.LoadClip(ToneWav(0.25))->Seconds(), 0.25, 0.01);
    const std::vector<std::uint8_t> garbage(64, 0x5a);
    EXPECT_THROW(device_.LoadClip(garbage), InvalidDataError);
    EXPECT_THROW(device_.LoadMusic(garbage), InvalidDataError);
}

TEST_F(AudioDeviceTest, PlayPauseResumeStop) {
    AudioSource source(device_);
    source.SetClip(long_);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(PlayingVoices(), 1);

    source.Pause();
    EXPECT_TRUE(source.Paused());
    EXPECT_FALSE(source.IsPlaying());
    // A paused voice keeps its channel, which is why Resume can carry on with it and no new voice
    // is needed.
    EXPECT_EQ(PausedVoices(), 1);

    source.Resume();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(PausedVoices(), 0);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(PlayingVoices(), 0);
}

TEST_F(AudioDeviceTest, PlayReplacesItselfWhileOneShotsOverlap) {
    AudioSource source(device_);
    source.SetClip(long_);
    source.Play();
    source.Play();
    // The second Play takes the place of the first instead of adding a voice; each one-shot below
    // adds its own, giving 1 + 2 = 3.
    EXPECT_EQ(PlayingVoices(), 1);
    source.PlayOneShot(long_);
    source.PlayOneShot(long_);
    EXPECT_EQ(PlayingVoices(), 3);
    source.SetClip(nullptr);  // ends what Play started, not the one-shots
    EXPECT_EQ(PlayingVoices(), 2);
    // IsPlaying covers one-shots as well, so it stays true after the clip is gone; Stop then ends
    // those too.
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_EQ(PlayingVoices(), 0);
}

TEST_F(AudioDeviceTest, OneShotVolumeIsScaledBySourceVolume) {
    AudioSource source(device_);
    source.SetVolume(0.5f);
    source.PlayOneShot(long_, 0.5f);
    // Looks for the channel the one-shot was given. If none is playing the search ends at
    // VoiceCount, and the assertion stops the test before that index is used.
    int channel = 0;
    while (channel < AudioDevice::VoiceCount && Mix_Playing(channel) == 0) ++channel;
    ASSERT_LT(channel, AudioDevice::VoiceCount);
    // A volume of -1 only queries. Of the maximum 128, 0.5 times 0.5 leaves 32; with the source at
    // 1 the one-shot's own 0.5 remains and gives 64, so a change reaches voices already playing.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    source.SetVolume(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(AudioDeviceTest, SourcesAreIndependent) {
    AudioSource first(device_), second(device_);
    first.PlayOneShot(long_);
    second.PlayOneShot(long_);
    first.Stop();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioDeviceTest, ListenerPauseHoldsEverythingAndReleasesOnlyWhatWasNotPausedByHand) {
    AudioSource playing(device_), pausedByHand(device_);
    playing.SetClip(long_);
    playing.Play();
    pausedByHand.PlayOneShot(long_);
    pausedByHand.Pause();
    MusicSource music(device_);
    music.SetTrack(device_.LoadMusic(ToneWav(5)));
    music.Play();

    device_.SetListenerPaused(true);
    // Two voices are held: the one the listener pause stopped and the one already paused by hand.
    EXPECT_EQ(PausedVoices(), 2);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    playing.PlayOneShot(long_);  // started during the pause: held too
    EXPECT_EQ(PausedVoices(), 3);

    device_.SetListenerPaused(false);
    // Of the three held voices, the two that belong to the playing source go on; the one paused by
    // hand needs its own Resume.
    EXPECT_EQ(PausedVoices(), 1);
    EXPECT_TRUE(pausedByHand.Paused());
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioDeviceTest, MusicPlaysOnceOrLoops) {
    MusicSource music(device_);
    music.SetTrack(device_.LoadMusic(ToneWav(0.05)));
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(Within(2, [&] { return !music.IsPlaying(); }));

    music.SetLoop(true);
    music.Play();
    // 0.3 s is six times the length of the track, so music that did not loop would have ended
    // within it.
    EXPECT_FALSE(Within(0.3, [&] { return !music.IsPlaying(); }));
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioDeviceTest, MusicVolumeAndPause) {
    MusicSource music(device_);
    music.SetTrack(device_.LoadMusic(ToneWav(5)));
    music.SetVolume(0.25f);
    music.Play();
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music.Resume();
    EXPECT_TRUE(music.IsPlaying());
}

// SDL_mixer has a single music stream, so two sources have to share it. The one that loses it is
// left paused, not stopped, and can resume once the other has let go.
TEST_F(AudioDeviceTest, MusicTakingTheStreamPausesTheOtherUntilItResumes) {
    MusicSource world(device_), story(device_);
    world.SetTrack(device_.LoadMusic(ToneWav(5)));
    story.SetTrack(device_.LoadMusic(ToneWav(5)));
    story.SetLoop(true);
    world.Play();
    story.Play();
    EXPECT_TRUE(story.IsPlaying());
    EXPECT_FALSE(world.IsPlaying());
    EXPECT_TRUE(world.Paused());

    story.Stop();
    world.Resume();
    EXPECT_TRUE(world.IsPlaying());
    EXPECT_FALSE(story.IsPlaying());
}

}  // namespace
}  // namespace quorvel
