/*
 * Keeps the state of two silent sources, one for looping music and one for single sounds, on child
 * objects made on first use. The playing and volume calls first make sure both sources exist, so
 * they work even before Start has run. Clips are fetched by name through LocalAssetMgr, and a clip
 * that fails to load leaves both sources as they were.
 */
#include "game/data/SoundMgr.h"

#include "engine/core/Time.h"
#include "game/core/LocalAssetMgr.h"

void SoundMgr::AudioSource::Play() {
    if (!clip) return;
    isPlaying = true;
    ++playCount;
}

void SoundMgr::AudioSource::PlayOneShot(const engine::AudioClipRef& oneShot) {
    if (!oneShot) return;
    ++playCount;
}

void SoundMgr::Start() {
    if (!CheckInstance()) return;
    EnsureSources();
}

void SoundMgr::EnsureSources() {
    if (bgSource && soundSource) return;
    engine::Scene& scene = *gameObject()->scene();
    engine::GameObject* music = scene.CreateGameObject("musicBg", &transform());
    bgSource = music->AddComponent<AudioSource>();
    bgSource->loop = true;
    engine::GameObject* sound = scene.CreateGameObject("soundGo", &transform());
    soundSource = sound->AddComponent<AudioSource>();
}

void SoundMgr::PlayMusic(const std::string& _name) {
    EnsureSources();
    engine::AudioClipRef clip = LocalAssetMgr::Load_Music(_name);
    if (!clip) return;
    bgSource->clip = clip;
    bgSource->Play();
}

void SoundMgr::PlaySound(const std::string& _name) {
    EnsureSources();
    const double now = engine::Time::unscaledTime();
    if (auto it = playRecord.find(_name); it != playRecord.end() && now - it->second < playCD) return;
    // Stamped before the load, so a missing clip also waits out playCD before it is looked up
    // again. Refused calls do not renew the stamp.
    playRecord[_name] = now;
    engine::AudioClipRef clip = LocalAssetMgr::Load_Music(_name);
    if (!clip) return;
    soundSource->PlayOneShot(clip);
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    EnsureSources();
    bgSource->volume = close ? 0 : vol;
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    EnsureSources();
    soundSource->volume = close ? 0 : vol;
}

float SoundMgr::GetMusicLength() const {
    return 0;
}
