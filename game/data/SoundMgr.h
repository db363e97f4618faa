#pragma once
// SoundMgr: the game's sound service, living on the start-up object. The
// desktop and headless builds have no audio output, so the sources are
// silent: they keep what they were told to play (clip, loop, volume, whether
// it plays) and produce no sound. A platform audio backend can read them.
//
//   SoundMgr::AudioSource  - a silent source component ("musicBg", "soundGo")
//   SoundMgr               - PlayMusic, PlaySound (with a 0.1 s cool-down per
//                            name), volumes, music length
#include <map>
#include <string>

#include "engine/scene/AssetRef.h"
#include "game/core/SingletonMonoBehavior.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    static const char* TypeName() { return "SoundMgr"; }

    class AudioSource : public engine::Component {
    public:
        engine::AudioClipRef clip;
        bool loop = false;
        float volume = 1;
        bool isPlaying = false;
        // Times Play or PlayOneShot was asked for (what an audible build would have played).
        int playCount = 0;

        void Play();
        void PlayOneShot(const engine::AudioClipRef& oneShot);
        void Stop() { isPlaying = false; }
    };

    AudioSource* bgSource = nullptr;
    AudioSource* soundSource = nullptr;
    // Sound name -> unscaled time it last played.
    std::map<std::string, double> playRecord;
    static constexpr float playCD = 0.1f;

    // Creates "musicBg" (looping) and "soundGo" under the sound object.
    void Start() override;

    // Makes "Sound/" + name the background clip and plays it; a missing clip is
    // logged by the loader and nothing plays.
    void PlayMusic(const std::string& _name);
    // Plays "Sound/" + name once, unless the same name played less than playCD ago.
    void PlaySound(const std::string& _name);
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);
    // Length in seconds of the background clip; 0 while none is set (the
    // silent build decodes no clip, so it knows no length either).
    float GetMusicLength() const;

private:
    void EnsureSources();
};
