/*
 * Plays WAV clips by pulling them through an SDL converter in small pieces. Start checks the
 * source, builds the voice on the calling thread and takes the lock just to add it to m_voices.
 * Mix then holds the lock while Fill draws converted bytes for each sounding voice, reading more
 * of the file whenever the converter runs dry. Fill merely flags a voice as ended; the next Start
 * or Stop removes it through TakeEnded, so that files are not closed on the thread that mixes.
 */
#include "engine/audio/StreamedVoices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine
{
namespace
{
// Bytes read from the source at a time, and converted bytes handed to the output at a time.
constexpr std::size_t kReadBytes = 4096;
// Limits one turn of Fill's loop, not the request: 20000 output bytes take at least three turns.
constexpr std::size_t kConvertedBytes = 8192;
constexpr int kMaxChunks = 64; // chunks looked at before giving up on finding the sound

// Assembled byte by byte, so the result does not depend on the host's byte order: 44 AC 00 00 in
// hex gives 44100.
std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Other pairs give nothing, and the file is then refused: 24-bit PCM, for example, has no matching
// SDL format.
std::optional<std::uint16_t> SampleFormat(std::uint16_t tag, std::uint16_t bits)
{
    constexpr std::uint16_t kPcm = 1, kFloat = 3;
    if (tag == kPcm && bits == 8)
        return AUDIO_U8;
    if (tag == kPcm && bits == 16)
        return AUDIO_S16LSB;
    if (tag == kPcm && bits == 32)
        return AUDIO_S32LSB;
    if (tag == kFloat && bits == 32)
        return AUDIO_F32LSB;
    return std::nullopt;
}
} // namespace

int WavLayout::frameBytes() const
{
    // 16-bit stereo gives 2 * 2 = 4 bytes. A default layout gives 0, which seconds() guards
    // against before dividing.
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

float WavLayout::seconds() const
{
    const int frame = frameBytes();
    // 176400 bytes at 4 bytes a frame and 44100 Hz make 1 second. The division is done in double
    // because a float cannot hold large byte counts exactly.
    return frame > 0 && frequency > 0 ? static_cast<float>(static_cast<double>(dataBytes) / frame / frequency)
                                      : 0.0f;
}

std::optional<WavLayout> ReadWavLayout(SDL_RWops* rw)
{
    if (!rw)
        return std::nullopt;
    std::uint8_t head[12];
    // Rewinding first lets the caller pass a reader at any position. Bytes 4 to 7, the RIFF size,
    // are not checked.
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || SDL_RWread(rw, head, 1, sizeof head) != sizeof head ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const Sint64 size = SDL_RWsize(rw);
    std::optional<WavLayout> layout;
    for (int i = 0; i < kMaxChunks; ++i)
    {
        std::uint8_t chunk[8];
        if (SDL_RWread(rw, chunk, 1, sizeof chunk) != sizeof chunk)
            return std::nullopt;
        const std::uint32_t length = Le32(chunk + 4);
        const Sint64 start = SDL_RWtell(rw);
        if (start < 0)
            return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            std::uint8_t fmt[40] = {};
            // The chunk may be shorter or longer than the buffer: missing bytes stay zero, and
            // extra ones are passed over by the seek at the end of the loop.
            const std::size_t want = std::min<std::size_t>(length, sizeof fmt);
            if (length < 16 || SDL_RWread(rw, fmt, 1, want) != want)
                return std::nullopt;
            std::uint16_t tag = Le16(fmt);
            if (tag == 0xFFFE && length >= 40) // the extensible form names its coding further on
                tag = Le16(fmt + 24);
            const std::uint16_t channels = Le16(fmt + 2);
            const std::uint32_t frequency = Le32(fmt + 4);
            const std::uint16_t align = Le16(fmt + 12);
            const std::uint16_t bits = Le16(fmt + 14);
            const auto format = SampleFormat(tag, bits);
            // The alignment test ties the file's frame size to frameBytes(): two channels of 16
            // bits must state 4. Reads counted in frames then stay in step with the samples.
            if (!format || channels < 1 || channels > 2 || frequency == 0 || frequency > 384000 ||
                align != channels * bits / 8)
                return std::nullopt;
            layout = WavLayout{*format, channels, static_cast<int>(frequency), 0, 0};
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The format has to come before the data, as the frame size is needed to round the
            // length below.
            if (!layout)
                return std::nullopt;
            // A file cut short keeps the whole frames it still has.
            const std::uint64_t present = size > start ? static_cast<std::uint64_t>(size - start) : 0;
            // With 1003 bytes declared, 502 present and 4-byte frames, 500 are kept. If the size
            // is unknown (negative), nothing counts as present and dataBytes is 0.
            const std::uint64_t bytes = std::min<std::uint64_t>(length, present);
            layout->dataOffset = static_cast<std::uint64_t>(start);
            layout->dataBytes = bytes - bytes % static_cast<std::uint64_t>(layout->frameBytes());
            return layout;
        }
        // Measured from the chunk's start, so it does not matter how much of the chunk was read.
        // Chunks are padded to even sizes: a length of 5 skips 6 bytes.
        if (SDL_RWseek(rw, start + length + (length & 1), RW_SEEK_SET) < 0)
            return std::nullopt;
    }
    return std::nullopt;
}

SDL_RWops* StreamSource::Open() const
{
    // Memory takes precedence over the file. SDL reads these bytes in place without copying, so
    // they must outlive the reader; Start stores the shared pointer in the voice for that reason.
    if (bytes)
        return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    return SDL_RWFromFile(file.string().c_str(), "rb");
}

struct StreamedVoices::Voice
{
    // Also cleans up a half-built voice when Start returns early, hence the null checks. `bytes`
    // is released after this body, so the reader is closed while its memory still exists.
    ~Voice()
    {
        if (stream)
            SDL_FreeAudioStream(stream);
        if (rw)
            SDL_RWclose(rw);
    }

    int handle = -1;
    SDL_RWops* rw = nullptr;
    SDL_AudioStream* stream = nullptr;
    std::shared_ptr<const std::string> bytes; // keeps a clip made from memory readable
    WavLayout layout;
    std::uint64_t left = 0; // bytes of the sound not yet read in this pass
    int volume = SDL_MIX_MAXVOLUME;
    bool loop = false;
    bool paused = false;
    // Set once the converter has been told that no more input follows; the next time it runs dry,
    // the voice is over.
    bool flushed = false;
    // Set by Fill or Stop under the lock; the voice stays in the list until TakeEnded removes it.
    bool ended = false;
    std::vector<std::uint8_t> in = std::vector<std::uint8_t>(kReadBytes);
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(kConvertedBytes);
};

StreamedVoices::StreamedVoices(int frequency, std::uint16_t format, int channels)
    : m_frequency(frequency), m_format(format), m_channels(channels)
{
}

// Defined here because destroying the vector of unique_ptr<Voice> needs the complete Voice type,
// which the header only declares.
StreamedVoices::~StreamedVoices() = default;

// File access, checks and converter setup all happen before the lock is taken, so a slow disk does
// not hold up Mix.
int StreamedVoices::Start(const StreamSource& source, bool loop)
{
    auto voice = std::make_unique<Voice>();
    voice->rw = source.Open();
    if (!voice->rw)
    {
        Log::Error("audio: cannot play '" + source.name + "': " + SDL_GetError());
        return -1;
    }
    const auto layout = ReadWavLayout(voice->rw);
    const WavLayout& was = source.layout;
    if (!layout || layout->format != was.format || layout->channels != was.channels ||
        layout->frequency != was.frequency || layout->dataOffset != was.dataOffset ||
        layout->dataBytes != was.dataBytes)
    {
        Log::Error("audio: cannot play '" + source.name + "': its file has changed since it was loaded");
        return -1;
    }
    // ReadWavLayout leaves the reader at no particular place, so it is moved to the first sample.
    if (SDL_RWseek(voice->rw, static_cast<Sint64>(layout->dataOffset), RW_SEEK_SET) < 0)
    {
        Log::Error("audio: cannot play '" + source.name + "': " + SDL_GetError());
        return -1;
    }
    voice->stream =
        SDL_NewAudioStream(layout->format, static_cast<Uint8>(layout->channels), layout->frequency, m_format,
                           static_cast<Uint8>(m_channels), m_frequency);
    if (!voice->stream)
    {
        Log::Error("audio: cannot play '" + source.name + "': " + SDL_GetError());
        return -1;
    }
    voice->bytes = source.bytes;
    voice->layout = *layout;
    voice->left = layout->dataBytes;
    voice->loop = loop;

    // Declared outside the locked block, so voices collected by TakeEnded close their files after
    // the lock is released. The handle is copied out because `voice` is empty once moved into the
    // list.
    std::vector<std::unique_ptr<Voice>> ended;
    int handle = -1;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        TakeEnded(ended);
        handle = voice->handle = m_next++;
        m_voices.push_back(std::move(voice));
    }
    return handle;
}

void StreamedVoices::TakeEnded(std::vector<std::unique_ptr<Voice>>& ended)
{
    auto gone =
        std::stable_partition(m_voices.begin(), m_voices.end(), [](const auto& v) { return !v->ended; });
    std::move(gone, m_voices.end(), std::back_inserter(ended));
    m_voices.erase(gone, m_voices.end());
}

void StreamedVoices::Stop(int handle)
{
    std::vector<std::unique_ptr<Voice>> ended;
    std::lock_guard<std::mutex> hold(m_lock);
    // A handle that matches nothing, such as -1 from a failed Start, is harmless; voices that Fill
    // has ended are still collected.
    for (auto& v : m_voices)
        if (v->handle == handle)
            v->ended = true;
    TakeEnded(ended);
    // `ended` closes its files after the lock is let go (it is declared first).
}

void StreamedVoices::Pause(int handle)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& v : m_voices)
        if (v->handle == handle)
            v->paused = true;
}

void StreamedVoices::Resume(int handle)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& v : m_voices)
        if (v->handle == handle)
            v->paused = false;
}

// A gain of 0.5 becomes 64 of 128 steps; below 1/256 it rounds to 0, and the voice is silent but
// keeps advancing.
void StreamedVoices::SetGain(int handle, float gain)
{
    // The mixer's own volume steps, so a streamed clip is as loud as a decoded one.
    const int volume = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& v : m_voices)
        if (v->handle == handle)
            v->volume = volume;
}

int StreamedVoices::active() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Ended voices can still be waiting for removal, so the list's size would count too many.
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const auto& v) { return !v->ended; }));
}

void StreamedVoices::Mix(std::uint8_t* out, int bytes)
{
    // Held for the whole buffer: a Stop from the other thread waits for it, and once Stop returns
    // the voice is no longer read.
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& v : m_voices)
        if (!v->paused && !v->ended)
            Fill(*v, out, bytes, m_format);
}

void StreamedVoices::Fill(Voice& voice, std::uint8_t* out, int bytes, std::uint16_t format)
{
    int done = 0;
    // Each turn either mixes converted bytes, feeds the converter or handles the end of the sound.
    // The converter can return nothing after being fed, since resampling may hold samples back;
    // the loop then feeds it again.
    while (done < bytes && !voice.ended)
    {
        const int want = std::min(bytes - done, static_cast<int>(voice.out.size()));
        const int got = SDL_AudioStreamGet(voice.stream, voice.out.data(), want);
        if (got < 0)
        {
            voice.ended = true;
            break;
        }
        if (got > 0)
        {
            // A silent voice still moves on, as a chunk on a silent channel does.
            SDL_MixAudioFormat(out + done, voice.out.data(), format, static_cast<Uint32>(got), voice.volume);
            done += got;
            continue;
        }
        // The converter has given all it holds: feed it the next piece of the sound.
        if (voice.left == 0)
        {
            if (voice.loop)
            {
                // Straight on from the end to the start, through the same converter, so the
                // seam is the file's last sample followed by its first.
                if (SDL_RWseek(voice.rw, static_cast<Sint64>(voice.layout.dataOffset), RW_SEEK_SET) < 0)
                    voice.loop = false;
                else
                    voice.left = voice.layout.dataBytes;
            }
            else if (!voice.flushed)
            {
                // Flushing releases the samples the converter was holding back, so the next turns
                // can mix that tail. Ending the voice here instead would clip it.
                SDL_AudioStreamFlush(voice.stream);
                voice.flushed = true;
            }
            else
                voice.ended = true;
            continue;
        }
        const std::size_t frame = static_cast<std::size_t>(voice.layout.frameBytes());
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(voice.left, voice.in.size()));
        // SDL_RWread counts whole frames, so a partial one is not passed on. With 4-byte frames a
        // full piece is 1024 frames, and a remainder of 1000 bytes is 250.
        const std::size_t read = SDL_RWread(voice.rw, voice.in.data(), frame, piece / frame) * frame;
        if (read == 0 || SDL_AudioStreamPut(voice.stream, voice.in.data(), static_cast<int>(read)) != 0)
        {
            // The file can no longer be read (cut short while playing): end with what there is.
            voice.loop = false;
            // With nothing left and loop off, the following turns flush the converter and then end
            // the voice; with loop still on they would rewind and try again.
            voice.left = 0;
            continue;
        }
        voice.left -= read;
    }
}
} // namespace engine
