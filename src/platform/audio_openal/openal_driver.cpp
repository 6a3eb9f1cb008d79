// The "OpenAL" driver: one OpenAL source per channel, one buffer per sample. Pitch gives the rate,
// gain the volume, and pan is a position on a unit circle around the listener, relative to it,
// with no distance attenuation, so only the direction (and thus the left-right balance) changes.
// Stereo samples are mixed down to mono on load: OpenAL pans only mono buffers. The driver keeps
// every sample's data, so that when the device goes away (OpenAL Soft reports it through
// ALC_CONNECTED) a new device can be opened and given the same samples and channels.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio.h"

namespace plat {
namespace {

// What a sample and a channel are, kept apart from the OpenAL objects that stand for them, so
// both can be made again on another device.
struct Sample {
    std::vector<int16_t> mono;
    int rate = 0;
    ALuint buffer = 0;  // 0 while no device is open
};

struct Source {
    ALuint id = 0;
    int sample = 0;
    float gain = 1, pitch = 1, pan = 0;
};

class OpenALDriver final : public AudioDriver {
public:
    ~OpenALDriver() override { Close(); }
    const char* Name() const override { return "OpenAL"; }

    bool Open() override {
        if (context_ != nullptr) return true;
        return OpenDevice();
    }

    void Close() override {
        CloseDevice();
        samples_.clear();
        sources_.clear();
        opened_ = false;
    }

    // OpenAL Soft reports a lost device through ALC_CONNECTED (ALC_EXT_disconnect). An opened
    // driver without a device is one whose device went and could not be reopened.
    bool DeviceLost() override {
        if (!opened_) return false;
        if (context_ == nullptr) return true;
        if (!canTellLoss_) return false;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected == ALC_FALSE;
    }

    bool Reopen() override {
        if (!opened_) return false;
        CloseDevice();
        if (!OpenDevice()) return false;
        for (auto& [id, sample] : samples_) Upload(sample);
        for (auto& [id, source] : sources_) {
            source.id = MakeSource();
            if (source.id == 0) continue;
            alSourcef(source.id, AL_GAIN, source.gain);
            alSourcef(source.id, AL_PITCH, source.pitch);
            PlaceForPan(source.id, source.pan);
            auto sample = samples_.find(source.sample);
            if (sample != samples_.end() && sample->second.buffer != 0)
                alSourcei(source.id, AL_BUFFER, ALint(sample->second.buffer));
        }
        return true;
    }

    int LoadSample(const Pcm& pcm, const std::string&) override {
        if (!opened_ || pcm.Frames() == 0) return 0;
        Sample sample;
        sample.rate = pcm.rate;
        if (pcm.channels == 2) {
            sample.mono.resize(size_t(pcm.Frames()));
            for (size_t i = 0; i < sample.mono.size(); ++i) {
                sample.mono[i] =
                    int16_t((int(pcm.samples[2 * i]) + int(pcm.samples[2 * i + 1])) / 2);
            }
        } else {
            sample.mono = pcm.samples;
        }
        // With the device lost the sample is kept for the day one is reopened.
        if (context_ != nullptr && !Upload(sample)) return 0;
        samples_[++lastId_] = std::move(sample);
        return lastId_;
    }

    void FreeSample(int sample) override {
        auto found = samples_.find(sample);
        if (found == samples_.end()) return;
        // OpenAL refuses to delete a buffer that a source still holds.
        for (auto& [id, source] : sources_) {
            if (source.sample == sample) {
                if (source.id != 0) {
                    alSourceStop(source.id);
                    alSourcei(source.id, AL_BUFFER, 0);
                }
                source.sample = 0;
            }
        }
        if (found->second.buffer != 0) alDeleteBuffers(1, &found->second.buffer);
        samples_.erase(found);
    }

    int AllocateChannel() override {
        if (context_ == nullptr) return 0;
        Source source;
        source.id = MakeSource();
        if (source.id == 0) return 0;  // the device's voices are all taken
        sources_[++lastId_] = source;
        return lastId_;
    }

    bool Cue(int channel, int sample) override {
        Source* source = Find(channel);
        auto found = samples_.find(sample);
        if (source == nullptr || found == samples_.end()) return false;
        source->sample = sample;
        if (source->id != 0 && found->second.buffer != 0) {
            alSourceStop(source->id);
            alSourcei(source->id, AL_BUFFER, ALint(found->second.buffer));
            alSourceRewind(source->id);
        }
        return true;
    }

    void Resume(int channel) override {
        Source* source = Find(channel);
        if (source != nullptr && source->id != 0 && source->sample != 0) alSourcePlay(source->id);
    }

    void Stop(int channel) override {
        auto found = sources_.find(channel);
        if (found == sources_.end()) return;
        if (found->second.id != 0) {
            alSourceStop(found->second.id);
            alDeleteSources(1, &found->second.id);
        }
        sources_.erase(found);
    }

    bool IsPlaying(int channel) override {
        Source* source = Find(channel);
        if (source == nullptr || source->id == 0) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source->id, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void SetVolume(int channel, float volume) override {
        if (Source* source = Find(channel)) {
            source->gain = volume;
            if (source->id != 0) alSourcef(source->id, AL_GAIN, volume);
        }
    }
    void SetPan(int channel, float pan) override {
        if (Source* source = Find(channel)) {
            source->pan = pan;
            if (source->id != 0) PlaceForPan(source->id, pan);
        }
    }
    void SetRate(int channel, float rate) override {
        if (Source* source = Find(channel)) {
            source->pitch = rate;
            if (source->id != 0) alSourcef(source->id, AL_PITCH, rate);
        }
    }

private:
    bool OpenDevice() {
        device_ = alcOpenDevice(nullptr);
        if (device_ == nullptr) return false;
        context_ = alcCreateContext(device_, nullptr);
        if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
            if (context_ != nullptr) alcDestroyContext(context_);
            context_ = nullptr;
            alcCloseDevice(device_);
            device_ = nullptr;
            return false;
        }
        canTellLoss_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
        alDistanceModel(AL_NONE);
        alGetError();
        opened_ = true;
        return true;
    }

    // Releases the device and its OpenAL objects; the samples and channels they stood for stay.
    void CloseDevice() {
        if (context_ != nullptr) {
            for (auto& [id, source] : sources_) {
                if (source.id == 0) continue;
                alSourceStop(source.id);
                alDeleteSources(1, &source.id);
                source.id = 0;
            }
            for (auto& [id, sample] : samples_) {
                if (sample.buffer != 0) alDeleteBuffers(1, &sample.buffer);
                sample.buffer = 0;
            }
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
            alcCloseDevice(device_);
        }
        context_ = nullptr;
        device_ = nullptr;
    }

    static bool Upload(Sample& sample) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return false;
        alBufferData(buffer, AL_FORMAT_MONO16, sample.mono.data(),
                     ALsizei(sample.mono.size() * sizeof(int16_t)), ALsizei(sample.rate));
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return false;
        }
        sample.buffer = buffer;
        return true;
    }

    // A source relative to the listener, without distance attenuation, centred; 0 when the
    // device has no voice left.
    static ALuint MakeSource() {
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        PlaceForPan(id, 0.0f);
        return id;
    }

    Source* Find(int channel) {
        auto found = sources_.find(channel);
        return found == sources_.end() ? nullptr : &found->second;
    }

    // x = pan on the unit circle in front of the listener: the distance stays 1 (no change in
    // loudness), and full pan puts the sound straight to that side.
    static void PlaceForPan(ALuint source, float pan) {
        const float front = std::sqrt(std::max(0.0f, 1.0f - pan * pan));
        alSource3f(source, AL_POSITION, pan, 0.0f, -front);
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool opened_ = false;       // Open succeeded once; samples are kept from then on
    bool canTellLoss_ = false;  // the device reports ALC_CONNECTED
    int lastId_ = 0;
    std::map<int, Sample> samples_;
    std::map<int, Source> sources_;
};

}  // namespace

std::unique_ptr<AudioDriver> MakeOpenALDriver() { return std::make_unique<OpenALDriver>(); }

}  // namespace plat
