// The recording audio drivers of the headless twin. One record serves all of them, and ids come
// from one sequence, so samples and channels of different drivers are never confused.
#include "platform/headless/audio_record.h"

#include "platform/audio.h"

namespace headless {
namespace {

// Shared by every driver instance; InstallRecordingAudio replaces it with a fresh record but
// leaves gLastId as it is, so ids keep rising across installs.
AudioRecord gRecord;
int gLastId = 0;

// Each event is stamped with the current device number, so events after a successful Reopen carry
// the next device.
void Log(AudioEvent::Kind kind, int channel, int sample, float value = 0, std::string name = "") {
    gRecord.events.push_back({kind, gRecord.device, channel, sample, value, std::move(name)});
}

// Each instance remembers in mine_ the ids it handed out, and acts only on those, so a call with
// another driver's sample or channel id is ignored or refused.
class RecordingDriver final : public plat::AudioDriver {
public:
    RecordingDriver(std::string name, bool opens) : name_(std::move(name)), opens_(opens) {}
    const char* Name() const override { return name_.c_str(); }

    bool Open() override { return opens_; }
    bool DeviceLost() override { return gRecord.deviceLost; }
    // While reopenFails is set this leaves deviceLost true, so DeviceLost keeps answering true. On
    // success the driver's channels stay allocated and keep their cued sample; only their playing
    // flag drops.
    bool Reopen() override {
        if (gRecord.reopenFails) return false;
        gRecord.deviceLost = false;
        ++gRecord.device;
        for (int id : mine_) {  // what was sounding on the lost device is cut
            auto channel = gRecord.channels.find(id);
            if (channel != gRecord.channels.end()) channel->second.playing = false;
        }
        Log(AudioEvent::Reopen, 0, 0);
        return true;
    }
    void Close() override {
        for (int id : mine_) {
            gRecord.samples.erase(id);
            gRecord.channels.erase(id);
        }
        mine_.clear();
    }
    // The PCM data is not kept; only the file name is recorded.
    int LoadSample(const plat::Pcm&, const std::string& file) override {
        const int id = Take();
        gRecord.samples[id] = file;
        Log(AudioEvent::Load, 0, id, 0, file);
        return id;
    }
    // Channels cued with the freed sample go back to defaults (sample 0, so Resume does nothing
    // until a new Cue), without events of their own.
    void FreeSample(int sample) override {
        if (!Owns(sample) || gRecord.samples.erase(sample) == 0) return;
        for (auto& [id, channel] : gRecord.channels) {
            if (channel.sample == sample) channel = RecordedChannel{};
        }
        Log(AudioEvent::Free, 0, sample);
    }
    // The limit counts the channels of all drivers in the record. For example, with a limit of 2
    // and two channels allocated, the answer is 0, and no id is used and no event logged.
    int AllocateChannel() override {
        if (gRecord.channelLimit > 0 && int(gRecord.channels.size()) >= gRecord.channelLimit)
            return 0;
        const int id = Take();
        gRecord.channels[id] = RecordedChannel{};
        Log(AudioEvent::Allocate, id, 0);
        return id;
    }
    // A cue alone never sounds: playing is cleared, and only Resume sets it.
    bool Cue(int channel, int sample) override {
        RecordedChannel* c = Channel(channel);
        if (c == nullptr || !Owns(sample) || gRecord.samples.count(sample) == 0) return false;
        c->sample = sample;
        c->playing = false;
        Log(AudioEvent::Cue, channel, sample);
        return true;
    }
    void Resume(int channel) override {
        RecordedChannel* c = Channel(channel);
        if (c == nullptr || c->sample == 0) return;
        c->playing = true;
        Log(AudioEvent::Resume, channel, c->sample);
    }
    // Stop removes the channel outright, so the id answers false or does nothing from then on.
    void Stop(int channel) override {
        if (Channel(channel) == nullptr) return;
        gRecord.channels.erase(channel);
        Log(AudioEvent::Stop, channel, 0);
    }
    bool IsPlaying(int channel) override {
        RecordedChannel* c = Channel(channel);
        return c != nullptr && c->playing;
    }
    void SetVolume(int channel, float volume) override {
        if (RecordedChannel* c = Channel(channel)) {
            c->volume = volume;
            Log(AudioEvent::Volume, channel, c->sample, volume);
        }
    }
    void SetPan(int channel, float pan) override {
        if (RecordedChannel* c = Channel(channel)) {
            c->pan = pan;
            Log(AudioEvent::Pan, channel, c->sample, pan);
        }
    }
    void SetRate(int channel, float rate) override {
        if (RecordedChannel* c = Channel(channel)) {
            c->rate = rate;
            Log(AudioEvent::Rate, channel, c->sample, rate);
        }
    }

private:
    // Pre-increment makes the first id 1, leaving 0 free to mean no sample or a refused channel.
    int Take() {
        mine_.insert(++gLastId);
        return gLastId;
    }
    bool Owns(int id) const { return mine_.count(id) != 0; }
    RecordedChannel* Channel(int channel) {
        if (!Owns(channel)) return nullptr;
        auto found = gRecord.channels.find(channel);
        return found == gRecord.channels.end() ? nullptr : &found->second;
    }

    std::string name_;
    bool opens_;
    std::set<int> mine_;
};

}  // namespace

AudioRecord& Audio() { return gRecord; }

std::vector<AudioEvent> AudioEventsOf(AudioEvent::Kind kind) {
    std::vector<AudioEvent> found;
    for (const AudioEvent& e : gRecord.events) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

// Any recorded channel, whatever driver owns it; an unknown id is ignored and nothing is logged.
void FinishChannel(int channel) {
    auto found = gRecord.channels.find(channel);
    if (found != gRecord.channels.end()) found->second.playing = false;
}

void FinishAllChannels() {
    for (auto& [id, channel] : gRecord.channels) channel.playing = false;
}

// Channels keep playing in the record until the driver's Reopen succeeds.
void LoseAudioDevice(bool anotherOpens) {
    gRecord.deviceLost = true;
    gRecord.reopenFails = !anotherOpens;
}

// Each factory captures the name and its availability by value, so every driver it makes starts
// with an empty set of ids.
void InstallRecordingAudio(const std::vector<std::string>& names,
                           const std::set<std::string>& unavailable) {
    std::vector<plat::AudioDriverEntry> entries;
    for (const std::string& name : names) {
        const bool opens = unavailable.count(name) == 0;
        entries.push_back(
            {name, [name, opens] { return std::make_unique<RecordingDriver>(name, opens); }});
    }
    plat::InstallAudioDrivers(std::move(entries));
    gRecord = AudioRecord{};
}

}  // namespace headless
