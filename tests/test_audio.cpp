// The platform's audio: WAV decoding, the software mixer, the driver registry with the headless
// twin's recording drivers, and the two real drivers where this machine lets them open.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "headless_fixture.h"
#include "platform/audio.h"
#include "platform/audio_sdl/mixer.h"
#include "platform/headless/audio_record.h"
#include "wav_bytes.h"

namespace {

using namespace wavbytes;

// Passes the vector's bytes and length to the decoder.
bool Decode(const Bytes& bytes, plat::Pcm& pcm) {
    return plat::DecodeWav(bytes.data(), bytes.size(), pcm);
}

// ---------------------------------------------------------------------------------------------
// WAV decoding
// ---------------------------------------------------------------------------------------------

TEST(WavDecode, ReadsPcmOfEveryWidthAndLayout) {
    // 8-bit WAV samples are unsigned around 128 and are widened as (b - 128) × 256. So 0 gives
    // -32768, 128 gives 0, 255 gives 32512 and 64 gives -16384.
    const Bytes eightBit = {0, 128, 255, 64};
    const Bytes listOdd = {'a', 'b', 'c'};  // an odd chunk and its pad byte come before the data
    // Format tag 0xFFFE with a 40-byte fmt chunk. Offset 24 is the first byte of the sub-format
    // identifier, and 1 there marks it as PCM.
    Bytes extensible = Fmt(0xFFFE, 2, 8000, 16);
    extensible.resize(40, 0);
    extensible[24] = 1;  // sub-format: PCM
    struct Case {
        const char* what;
        Bytes file;
        int rate, channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono", Wav16(1, 44100, {0, 32767, -32768}), 44100, 1, {0, 32767, -32768}},
        {"16-bit stereo", Wav16(2, 22050, {1, -1, 2, -2}), 22050, 2, {1, -1, 2, -2}},
        {"8-bit mono", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 8)), Chunk("data", eightBit)}),
         11025, 1, {-32768, 0, 32512, -16384}},
        {"8-bit stereo", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 8)), Chunk("data", eightBit)}),
         8000, 2, {-32768, 0, 32512, -16384}},
        {"odd chunk before data",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", listOdd),
               Chunk("data", Pcm16({7, 8}))}),
         8000, 1, {7, 8}},
        {"fmt after data",
         Riff({Chunk("data", Pcm16({5})), Chunk("fmt ", Fmt(1, 1, 8000, 16))}), 8000, 1, {5}},
        {"extensible PCM", Riff({Chunk("fmt ", extensible), Chunk("data", Pcm16({3, 4}))}),
         8000, 2, {3, 4}},
        {"data longer than the file keeps whole frames",
         Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Pcm16({1, 2, 3}), 1000)}),
         8000, 2, {1, 2}},
    };
    // Each case must decode with the rate, channel count and interleaved samples it lists. In the
    // last case the declared 1000 data bytes exceed the file, so only the whole stereo frame [1,
    // 2] is kept.
    for (const Case& c : cases) {
        plat::Pcm pcm;
        ASSERT_TRUE(Decode(c.file, pcm)) << c.what;
        EXPECT_EQ(pcm.rate, c.rate) << c.what;
        EXPECT_EQ(pcm.channels, c.channels) << c.what;
        EXPECT_EQ(pcm.samples, c.samples) << c.what;
    }
}

TEST(WavDecode, RejectsWhatIsNotPlayablePcm) {
    const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 8000, 16));
    const Bytes data = Chunk("data", Pcm16({1, 2}));
    Bytes wrongRiff = Wav16(1, 8000, {1});
    wrongRiff[0] = 'X';
    Bytes notWave = Wav16(1, 8000, {1});
    notWave[8] = 'X';
    // A PCM fmt chunk needs 16 bytes, so 12 is too short. Likewise 24 is below the 40 that the
    // extensible form needs.
    Bytes shortFmt = Fmt(1, 1, 8000, 16);
    shortFmt.resize(12);
    Bytes shortExtensible = Fmt(0xFFFE, 1, 8000, 16);
    shortExtensible.resize(24);
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"RIFF header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0}},
        {"not RIFF", wrongRiff},
        {"not WAVE", notWave},
        {"no fmt", Riff({data})},
        {"no data", Riff({fmt})},
        {"fmt too short", Riff({Chunk("fmt ", shortFmt), data})},
        {"extensible fmt too short", Riff({Chunk("fmt ", shortExtensible), data})},
        {"float samples", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 32)), data})},
        {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 24)), Chunk("data", Bytes(6, 1))})},
        {"three channels", Riff({Chunk("fmt ", Fmt(1, 3, 8000, 16)), Chunk("data", Bytes(12, 1))})},
        {"rate 0", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), data})},
        {"rate above int range", Riff({Chunk("fmt ", Fmt(1, 1, 0x80000000u, 16)), data})},
        {"empty data", Riff({fmt, Chunk("data", {})})},
        {"half a frame", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", {1, 2})})},
        {"huge chunk hides the data", Riff({fmt, Chunk("LIST", {1, 2}, 0xFFFFFFFF), data})},
        {"fmt cut short by the file", Riff({Chunk("fmt ", Bytes(8, 1), 16)})},
    };
    for (const Case& c : cases) {
        plat::Pcm pcm;
        EXPECT_FALSE(Decode(c.file, pcm)) << c.what;
        // A rejected file must also leave no partial samples behind.
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
    plat::Pcm pcm;
    // A null buffer is refused even when its stated length is not zero.
    EXPECT_FALSE(plat::DecodeWav(nullptr, 100, pcm));
}

// Every prefix of a file, and files with bytes flipped at random, decode to a sound or to nothing,
// never past the buffer (the sanitizer build turns any overread into a failure).
TEST(WavDecode, AnyBytesAreSafe) {
    // A stereo file with an odd-length chunk before its data. Its six samples give the upper bound
    // checked on every prefix.
    const Bytes good = Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("LIST", {1, 2, 3}),
                             Chunk("data", Pcm16({1, 2, 3, 4, 5, 6}))});
    for (size_t length = 0; length <= good.size(); ++length) {
        const Bytes prefix(good.begin(), good.begin() + long(length));
        plat::Pcm pcm;
        if (Decode(prefix, pcm)) {
            // Any prefix that decodes must hold whole stereo frames and no more samples than the
            // full file.
            EXPECT_EQ(pcm.samples.size() % 2, 0u) << length;
            EXPECT_LE(pcm.samples.size(), 6u) << length;
        }
    }
    // A fixed seed makes the 2000 mangled files the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(295);
    for (int round = 0; round < 2000; ++round) {
        Bytes mangled = good;
        for (int flip = 0; flip < 4; ++flip) mangled[random() % mangled.size()] = uint8_t(random());
        // Exactly sized copy, so an overread leaves the allocation.
        auto exact = std::make_unique<uint8_t[]>(mangled.size());
        std::copy(mangled.begin(), mangled.end(), exact.get());
        plat::Pcm pcm;
        // A mangled file that still decodes must give at least one frame and a sample count
        // divisible by its channel count.
        if (plat::DecodeWav(exact.get(), mangled.size(), pcm)) {
            EXPECT_GT(pcm.Frames(), 0);
            EXPECT_EQ(pcm.samples.size() % size_t(pcm.channels), 0u);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The software mixer
// ---------------------------------------------------------------------------------------------

class MixerTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;
    // Output runs at 8000 frames a second, the same as the default sample rate, so rate 1 plays
    // one source frame per output frame.
    plat::Mixer mixer{kRate};

    // The voice comes back cued but paused. The tests call Resume before anything is heard.
    int Voice(const std::vector<int16_t>& samples, int channels = 1, int rate = kRate) {
        plat::Pcm pcm;
        pcm.rate = rate;
        pcm.channels = channels;
        pcm.samples = samples;
        const int voice = mixer.AddVoice();
        EXPECT_TRUE(mixer.Cue(voice, mixer.AddSample(pcm)));
        return voice;
    }
    std::vector<float> Mix(int frames) {
        // Filled with 99 so that any frame the mixer leaves unwritten shows up. The output is
        // interleaved left/right, 2 floats per frame.
        std::vector<float> out(size_t(2 * frames), 99.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

// At rate 0.5 each source frame lasts two output frames, with linear steps between them. 16384 is
// 0.5 of full scale and the midpoints are 0.25. The voice ends after the last source frame, so the
// sixth frame is silence, not 99.
TEST_F(MixerTest, RateStretchesAndInterpolatesBetweenFrames) {
    const int voice = Voice({0, 16384, 0});
    mixer.SetRate(voice, 0.5f);
    mixer.Resume(voice);
    const std::vector<float> out = Mix(6);
    const float expected[] = {0, 0.25f, 0.5f, 0.25f, 0, 0};
    for (int f = 0; f < 6; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], expected[f]) << f;
    }
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// Output length is frames × mixer rate / sample rate / rate. 100 × 8000 / 4000 / 1 = 200, and 100
// × 8000 / 16000 / 0.5 = 100. Each case checks that the voice still plays one frame before that
// and has stopped one frame after.
TEST_F(MixerTest, SampleRateAndRateSetTheLength) {
    struct Case {
        int sampleRate;
        float rate;
        int playsFor;  // output frames
    } cases[] = {{kRate, 1, 100}, {kRate, 2, 50}, {kRate / 2, 1, 200}, {kRate * 2, 0.5f, 100}};
    for (const Case& c : cases) {
        const int voice = Voice(std::vector<int16_t>(100, 1000), 1, c.sampleRate);
        mixer.SetRate(voice, c.rate);
        mixer.Resume(voice);
        Mix(c.playsFor - 1);
        EXPECT_TRUE(mixer.IsPlaying(voice)) << c.sampleRate << " " << c.rate;
        Mix(1);
        EXPECT_FALSE(mixer.IsPlaying(voice)) << c.sampleRate << " " << c.rate;
        mixer.RemoveVoice(voice);
    }
}

// Centred, each side gets sample / 32768 × volume. Pan only lowers the far side: at 0.5 the left
// gets half (0.25) and the right keeps 0.5. At -1 the right is silent.
TEST_F(MixerTest, VolumeAndPanSetEachSide) {
    struct Case {
        float volume, pan;
        float left, right;
    } cases[] = {{1, 0, 0.5f, 0.5f}, {0.5f, 0, 0.25f, 0.25f}, {1, -1, 0.5f, 0},
                 {1, 1, 0, 0.5f},    {1, 0.5f, 0.25f, 0.5f},  {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const int voice = Voice({16384, 16384});
        mixer.SetVolume(voice, c.volume);
        mixer.SetPan(voice, c.pan);
        mixer.Resume(voice);
        const std::vector<float> out = Mix(1);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.volume << " " << c.pan;
        mixer.RemoveVoice(voice);
    }
}

// A stereo voice keeps its left and right samples on their own sides. Ten centred voices near full
// scale add to about ±10, which is clipped to ±1.
TEST_F(MixerTest, StereoKeepsItsSidesAndLoudVoicesClip) {
    const int stereo = Voice({8192, -8192}, 2);
    mixer.Resume(stereo);
    std::vector<float> out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);

    for (int i = 0; i < 10; ++i) mixer.Resume(Voice({32767, -32768}));
    out = Mix(2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[2], -1.0f);
    EXPECT_FLOAT_EQ(out[3], -1.0f);
}

// A cued but paused voice adds nothing. The output is 0, not 99.
TEST_F(MixerTest, CuedRemovedAndUnknownVoicesAreSilent) {
    const int cued = Voice({16384});
    EXPECT_FALSE(mixer.IsPlaying(cued));
    EXPECT_EQ(Mix(1), std::vector<float>(2, 0.0f));

    plat::Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    pcm.samples = std::vector<int16_t>(50, 16384);
    const int sample = mixer.AddSample(pcm);
    const int voice = mixer.AddVoice();
    ASSERT_TRUE(mixer.Cue(voice, sample));
    mixer.Resume(voice);
    // Removing a sample stops the voice playing it, and that sample can no longer be cued.
    mixer.RemoveSample(sample);  // taken off the voice that plays it
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_FALSE(mixer.Cue(voice, sample));
    EXPECT_EQ(Mix(1), std::vector<float>(2, 0.0f));

    // Unknown voice ids are ignored without effect. An empty Pcm is refused with sample id 0.
    mixer.Resume(12345);
    mixer.SetVolume(12345, 1);
    EXPECT_FALSE(mixer.Cue(12345, sample));
    EXPECT_EQ(mixer.AddSample(plat::Pcm{}), 0);
}

// ---------------------------------------------------------------------------------------------
// The platform operations over the headless twin's recording drivers
// ---------------------------------------------------------------------------------------------

class AudioLayerTest : public HeadlessFixture {
protected:
    // Writes the bytes under the fixture's root folder and returns the path that LoadSample takes.
    std::string WriteWav(const std::string& name, const Bytes& bytes) {
        const auto path = root / name;
        WriteFile(path, bytes);
        return path.string();
    }
};

// Every driver the game can use is listed whether or not its device is here, so a start without
// one never leaves the settings naming something that plays nothing; silence is only a fallback.
TEST_F(AudioLayerTest, ListsEveryRealDriverAndFallsBackToSilence) {
    // The second list names the drivers that will fail to open. OpenAL stays listed and known
    // although it cannot open, and Silent is never listed.
    headless::InstallRecordingAudio({"OpenAL", "SDL Mixer"}, {"OpenAL"});
    EXPECT_EQ(ListAudioDrivers(), (std::vector<std::string>{"OpenAL", "SDL Mixer"}));
    EXPECT_FALSE(OpenALAvailable());
    EXPECT_TRUE(AudioDriverExists("OpenAL"));
    EXPECT_FALSE(AudioDriverExists("Silent"));
    EXPECT_FALSE(AudioDriverExists("DirectSound"));
    EXPECT_EQ(ActiveAudioDriverName(), "SDL Mixer");  // the first that opens

    SelectAudioDriver("OpenAL");  // cannot open here: the automatic choice takes over
    EXPECT_EQ(ActiveAudioDriverName(), "SDL Mixer");
    SelectAudioDriver("DirectSound");  // unknown: the current driver stays
    EXPECT_EQ(ActiveAudioDriverName(), "SDL Mixer");

    // With every real driver failing, the silent driver becomes active. It still hands out
    // channels, but they never play and record no events.
    headless::InstallRecordingAudio({"OpenAL", "SDL Mixer"}, {"OpenAL", "SDL Mixer"});
    EXPECT_EQ(ListAudioDrivers(), (std::vector<std::string>{"OpenAL", "SDL Mixer"}));
    EXPECT_EQ(ActiveAudioDriverName(), "Silent");
    const int channel = CueOnChannel(LoadSample(WriteWav("a.wav", Wav16(1, 8000, {1, 2}))));
    EXPECT_NE(channel, 0) << "callers keep working on the silent stand-in";
    ResumeChannel(channel);
    EXPECT_FALSE(ChannelIsPlaying(channel));
    EXPECT_TRUE(headless::Audio().events.empty());

    // With no failures, OpenAL, first in the list, is the automatic choice.
    headless::InstallRecordingAudio();
    EXPECT_TRUE(OpenALAvailable());
    EXPECT_EQ(ActiveAudioDriverName(), "OpenAL");
}

// Only the good file enters the recorded samples map: a RIFF header with an impossible size, a
// missing file and a folder all give 0.
TEST_F(AudioLayerTest, LoadSampleRecordsGoodFilesAndRejectsOthers) {
    const std::string good = WriteWav("good.wav", Wav16(1, 8000, {1, 2}));
    const std::string bad =
        WriteWav("bad.wav", Bytes{'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W'});
    const int sample = LoadSample(good);
    EXPECT_NE(sample, 0);
    EXPECT_EQ(LoadSample(bad), 0);
    EXPECT_EQ(LoadSample((root / "missing.wav").string()), 0);
    EXPECT_EQ(LoadSample(root.string()), 0);  // a folder
    EXPECT_EQ(headless::Audio().samples, (std::map<int, std::string>{{sample, good}}));

    FreeSample(sample);
    EXPECT_TRUE(headless::Audio().samples.empty());
    // A freed sample id cannot be cued again.
    EXPECT_EQ(CueOnChannel(sample), 0);
}

// Without a channel argument, CueOnChannel makes a new channel. Given one, it re-cues that same
// channel, which rewinds and pauses it.
TEST_F(AudioLayerTest, CueOnChannelMakesOrReusesAChannel) {
    const int sample = LoadSample(WriteWav("a.wav", Wav16(1, 8000, {1, 2})));
    const int channel = CueOnChannel(sample);
    ASSERT_NE(channel, 0);
    EXPECT_FALSE(ChannelIsPlaying(channel));
    ResumeChannel(channel);
    EXPECT_TRUE(ChannelIsPlaying(channel));
    EXPECT_EQ(CueOnChannel(sample, channel), channel);
    EXPECT_FALSE(ChannelIsPlaying(channel));  // cued again: back to the start, paused
    ResumeChannel(channel);
    // FinishChannel stands for the sound reaching its natural end.
    headless::FinishChannel(channel);
    EXPECT_FALSE(ChannelIsPlaying(channel));

    // A channel made for a sample that cannot be cued is not left behind.
    const size_t channelsBefore = headless::Audio().channels.size();
    // An unknown sample id gives 0, and the channel count shows that no channel was made for it.
    EXPECT_EQ(CueOnChannel(sample + 1000), 0);
    EXPECT_EQ(headless::Audio().channels.size(), channelsBefore);

    // Stopping removes the channel from the record, so later calls on its id must do nothing.
    StopChannel(channel);
    EXPECT_FALSE(ChannelIsPlaying(channel));
    EXPECT_EQ(headless::Audio().channels.count(channel), 0u);
    ResumeChannel(channel);  // stale ids do nothing
    SetChannelVolume(channel, 1);
    EXPECT_FALSE(ChannelIsPlaying(channel));
}

// Each setting is clamped before it reaches the driver: volume to 0-1, pan to -1 to 1, rate to
// 1/16-16. NaN becomes 0 volume, centre pan and rate 1.
TEST_F(AudioLayerTest, ChannelSettingsReachTheDriverWithinRange) {
    const int channel = CueOnChannel(LoadSample(WriteWav("a.wav", Wav16(1, 8000, {1}))));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume, pan, rate;
        float wantVolume, wantPan, wantRate;
    } cases[] = {{0.5f, -0.5f, 2, 0.5f, -0.5f, 2},
                 {7, 9, 1000, 1, 1, 16},
                 {-1, -9, 0, 0, -1, 1.0f / 16},
                 {nan, nan, nan, 0, 0, 1}};
    for (const Case& c : cases) {
        SetChannelVolume(channel, c.volume);
        SetChannelPan(channel, c.pan);
        SetChannelRate(channel, c.rate);
        const headless::RecordedChannel& got = headless::Audio().channels.at(channel);
        EXPECT_FLOAT_EQ(got.volume, c.wantVolume) << c.volume;
        EXPECT_FLOAT_EQ(got.pan, c.wantPan) << c.pan;
        EXPECT_FLOAT_EQ(got.rate, c.wantRate) << c.rate;
    }
}

// ---------------------------------------------------------------------------------------------
// The real drivers, where this machine has a device for them
// ---------------------------------------------------------------------------------------------

// Loads a short tone, checks the channel life cycle and waits (bounded) for the natural end.
void PlaysAShortSample(plat::AudioDriver& driver) {
    // 2205 stereo frames at 22050 Hz last 0.1 s, and rate 2 halves that to 0.05 s. Each side is a
    // 50-frame sawtooth, mirrored on the other side, played quietly at volume 0.1.
    plat::Pcm pcm;
    pcm.rate = 22050;
    pcm.channels = 2;
    for (int i = 0; i < 2205; ++i) {  // 0.1 s
        pcm.samples.push_back(int16_t((i % 50) * 400 - 10000));
        pcm.samples.push_back(int16_t(10000 - (i % 50) * 400));
    }
    const int sample = driver.LoadSample(pcm, "tone");
    ASSERT_NE(sample, 0);
    const int channel = driver.AllocateChannel();
    ASSERT_NE(channel, 0);
    ASSERT_TRUE(driver.Cue(channel, sample));
    EXPECT_FALSE(driver.IsPlaying(channel));
    driver.SetVolume(channel, 0.1f);
    driver.SetPan(channel, -0.5f);
    driver.SetRate(channel, 2);
    driver.Resume(channel);
    EXPECT_TRUE(driver.IsPlaying(channel));
    bool ended = false;
    // Polls every 10 ms for up to 5 s, so a driver that never reports the end fails the test
    // instead of hanging it.
    for (int waited = 0; waited < 5000 && !ended; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = !driver.IsPlaying(channel);
    }
    EXPECT_TRUE(ended) << driver.Name() << ": a 0.05 s sound was still playing after 5 s";

    // The channel is cued again after its natural end. Stopping it then releases it, so a later
    // Cue on it must fail.
    ASSERT_TRUE(driver.Cue(channel, sample));
    driver.Resume(channel);
    driver.Stop(channel);
    EXPECT_FALSE(driver.IsPlaying(channel));
    EXPECT_FALSE(driver.Cue(channel, sample));  // a stopped channel is released

    // Freeing a sample that a channel is playing silences the channel first.
    const int other = driver.AllocateChannel();
    ASSERT_TRUE(driver.Cue(other, sample));
    driver.Resume(other);
    driver.FreeSample(sample);
    EXPECT_FALSE(driver.IsPlaying(other));
    EXPECT_FALSE(driver.Cue(other, sample));
    driver.Close();
}

TEST(RealAudioDrivers, OpenALPlaysASample) {
    auto driver = plat::MakeOpenALDriver();
    // OpenAL reads its back-end list when the library loads, too early for the test to change it.
    if (!driver->Open()) {
        GTEST_SKIP() << "OpenAL could not open a device or a context here; without a sound card, "
                        "run with ALSOFT_DRIVERS=null to test on OpenAL's silent output";
    }
    PlaysAShortSample(*driver);
}

TEST(RealAudioDrivers, SdlMixerPlaysASample) {
    auto driver = plat::MakeSdlMixerDriver();
    // The variable is cleared again after the retry, so it does not reach later tests in the same
    // process.
    if (!driver->Open()) {
        // No device: SDL's dummy output still calls the mixer at the device's pace.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        driver = plat::MakeSdlMixerDriver();
        const bool opened = driver->Open();
        unsetenv("SDL_AUDIODRIVER");
        if (!opened) GTEST_SKIP() << "SDL audio could not open a device, not even the dummy one";
    }
    PlaysAShortSample(*driver);
}

// A device that goes away is reported lost, and the reopened default device plays the driver's
// samples under their old ids. SDL's file output stands in: writing to /dev/full fails, which SDL
// treats as the device being unplugged; the reopened one writes to a real file.
TEST(RealAudioDrivers, SdlMixerReopensALostDeviceKeepingItsSamples) {
    // The process id keeps parallel test processes from sharing one output file.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("crockery-reopen-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The file setting stays until Reopen, which is given a real file instead.
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    auto driver = plat::MakeSdlMixerDriver();
    const bool opened = driver->Open();
    unsetenv("SDL_AUDIODRIVER");  // read once, when SDL's audio starts
    if (!opened) {
        unsetenv("SDL_DISKAUDIOFILE");
        GTEST_SKIP() << "SDL's file audio output could not open";
    }
    plat::Pcm pcm;
    pcm.rate = 22050;
    pcm.channels = 1;
    // A ±16000 square wave lasting 0.1 s. At volume 1 and centre pan, the mixer's scale puts it
    // near 0.49, well above the 0.1 checked at the end.
    for (int i = 0; i < 2205; ++i) pcm.samples.push_back(int16_t(i % 2 ? 16000 : -16000));
    const int sample = driver->LoadSample(pcm, "tone");
    const int channel = driver->AllocateChannel();
    ASSERT_TRUE(driver->Cue(channel, sample));

    // The loss is seen only while SDL tries to write, so the test polls for up to 5 s.
    bool lost = false;
    for (int waited = 0; waited < 5000 && !lost; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lost = driver->DeviceLost();
    }
    EXPECT_TRUE(lost) << "a device that cannot write was not reported lost";

    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    const bool reopened = driver->Reopen();
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(driver->DeviceLost());
    // The sample and channel ids from before the loss still work after Reopen.
    ASSERT_TRUE(driver->Cue(channel, sample));
    driver->SetVolume(channel, 1);
    driver->Resume(channel);
    for (int waited = 0; waited < 5000 && driver->IsPlaying(channel); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    driver->Close();

    std::ifstream in(out, std::ios::binary);
    std::vector<float> written;
    // The file is read as raw 32-bit floats, as the disk output wrote them, until a whole value
    // can no longer be read.
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) written.push_back(v);
    std::filesystem::remove(out);
    // The loudest absolute value written, or 0 when the file is empty.
    const float loudest = written.empty() ? 0.0f
                                          : std::abs(*std::max_element(
                                                written.begin(), written.end(), [](float a, float b) {
                                                    return std::abs(a) < std::abs(b);
                                                }));
    EXPECT_GT(loudest, 0.1f) << "the sample did not reach the reopened device (" << written.size()
                             << " values written)";
}

}  // namespace
