#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/StreamedVoices.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine
{
namespace
{
// Seconds of sound in a chunk decoded into the open device's format.
float ChunkSeconds(const Mix_Chunk* chunk)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!chunk || !mix || mix->QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 ||
        channels <= 0)
        return 0.0f;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

// Length of a WAV file read without a device (the silent stand-in still times playback).
float WavSeconds(const std::string& bytes)
{
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length))
        return 0.0f;
    SDL_FreeWAV(buffer);
    const int frameBytes = (SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    return frameBytes > 0 && wavFormat.freq > 0
               ? static_cast<float>(length) / static_cast<float>(frameBytes * wavFormat.freq)
               : 0.0f;
}
} // namespace

AudioClip::~AudioClip()
{
    if (m_chunk)
        MixerLibrary::Get()->FreeChunk(m_chunk); // a chunk was made by the library
}

namespace
{
// The mixer does not free the stream on every failure path, so it is closed here.
Mix_Chunk* Decode(const std::string& bytes)
{
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? mix->LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    // A converted sound is left in the converter's working buffer, which is sized for its
    // widest intermediate form: for a mono file twice the stereo sound it holds. The rest goes.
    if (chunk && chunk->allocated && chunk->abuf && chunk->alen > 0)
        if (auto* trimmed = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen)))
            chunk->abuf = trimmed;
    return chunk;
}

bool IsWav(const std::string& bytes)
{
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// The layout of a PCM WAV to be streamed; closes `rw`. A clip is streamed when it is long and
// at the output's rate: the stream converter changes the number of channels and the sample
// format exactly, but when it resamples piece by piece it drops a fraction of a frame at every
// piece, so a clip at another rate is decoded whole, as before, and resampled in one go.
std::optional<WavLayout> StreamedLayout(SDL_RWops* rw)
{
    if (!rw)
        return std::nullopt;
    auto layout = ReadWavLayout(rw);
    SDL_RWclose(rw);
    if (!layout)
        return std::nullopt;
    int frequency = 0;
    const MixerLibrary* mix = MixerLibrary::Get();
    if (mix && mix->QuerySpec(&frequency, nullptr, nullptr) != 0 && frequency != layout->frequency)
        return std::nullopt;
    const auto longest = static_cast<std::uint64_t>(AudioClip::kStreamedAfterSeconds) *
                         static_cast<std::uint64_t>(layout->frequency) *
                         static_cast<std::uint64_t>(layout->frameBytes());
    if (layout->dataBytes <= longest)
        return std::nullopt;
    return layout;
}
} // namespace

Mix_Chunk* AudioClip::chunk() const
{
    if (!m_chunk && !m_undecoded.empty())
    {
        m_chunk = Decode(m_undecoded);
        if (!m_chunk)
            Log::Error("audio: cannot decode clip '" + m_name + "': " + Mix_GetError());
        std::string().swap(m_undecoded);
    }
    return m_chunk;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string bytes, std::string name)
{
    // Decoding converts to the device's format, so the device must be open first.
    AudioSystem::Get().device();
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    if (IsWav(bytes))
        if (auto layout = StreamedLayout(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))))
        {
            clip->m_length = layout->seconds();
            clip->m_stream = std::make_shared<StreamSource>(StreamSource{
                clip->m_name, {}, std::make_shared<const std::string>(std::move(bytes)), *layout});
            return clip;
        }
    const MixerLibrary* mix = MixerLibrary::Get();
    const bool deviceOpen = mix && mix->QuerySpec(nullptr, nullptr, nullptr) != 0;
    if (deviceOpen && IsWav(bytes))
    {
        // The mixer reads a WAV file with the same reader that times it here.
        clip->m_length = WavSeconds(bytes);
        if (clip->m_length <= 0.0f)
        {
            Log::Error("audio: cannot read clip '" + clip->m_name + "': " + SDL_GetError());
            return nullptr;
        }
        clip->m_undecoded = std::move(bytes);
        return clip;
    }
    if (deviceOpen)
    {
        clip->m_chunk = Decode(bytes);
        if (!clip->m_chunk)
        {
            Log::Error("audio: cannot read clip '" + clip->m_name + "': " + Mix_GetError());
            return nullptr;
        }
        clip->m_length = ChunkSeconds(clip->m_chunk);
        return clip;
    }
    clip->m_length = WavSeconds(bytes);
    if (clip->m_length <= 0.0f)
    {
        Log::Error("audio: cannot read clip '" + clip->m_name + "'");
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file)
{
    // A long clip is only looked at here: it is read from the file while it plays.
    AudioSystem::Get().device();
    if (auto layout = StreamedLayout(SDL_RWFromFile(file.string().c_str(), "rb")))
    {
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->m_name = file.stem().string();
        clip->m_length = layout->seconds();
        clip->m_stream = std::make_shared<StreamSource>(StreamSource{clip->m_name, file, nullptr, *layout});
        return clip;
    }
    auto bytes = Resources::ReadFile(file);
    if (!bytes)
    {
        Log::Error("audio: cannot read '" + file.string() + "'");
        return nullptr;
    }
    return FromMemory(std::move(*bytes), file.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath)
{
    std::string path(resourcePath);
    std::optional<std::filesystem::path> found;
    if (std::filesystem::path(path).has_extension())
        found = Resources::Find(path);
    else
        for (const char* ext : {".wav", ".ogg"})
            if ((found = Resources::Find(path + ext)))
                break;
    if (!found)
    {
        Log::Error("audio: no clip '" + path + "'");
        return nullptr;
    }
    return FromFile(*found);
}
} // namespace engine
