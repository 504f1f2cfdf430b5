#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Aside.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine
{
namespace
{

constexpr int kMaxRaster = 4096;

SDL_Surface* Decode(const std::string& bytes, bool svg, int width, int height)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* s = nullptr;
    if (svg)
        s = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    else
        s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return s;
}

bool LooksLikeSvg(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number at the start of `text` (after blanks): its value and the rest of the text.
std::optional<std::pair<double, std::string_view>> LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    const char* begin = text.data() + i;
    char* end = nullptr;
    const std::string copy(begin, text.size() - i); // strtod needs the terminator
    const double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    return std::make_pair(value, text.substr(i + static_cast<size_t>(end - copy.c_str())));
}

// A width or height in pixels at 96 dots per inch, as the rasteriser reads it; nullopt for a
// length relative to something else (percent, font sizes) or one that cannot be read.
std::optional<double> LengthInPixels(std::string_view text)
{
    const auto number = LeadingNumber(text);
    if (!number)
        return std::nullopt;
    std::string_view unit = number->second;
    while (!unit.empty() && IsSpace(unit.back()))
        unit.remove_suffix(1);
    const double v = number->first;
    if (unit.empty() || unit == "px")
        return v;
    if (unit == "pt")
        return v / 72.0 * 96.0;
    if (unit == "pc")
        return v / 6.0 * 96.0;
    if (unit == "mm")
        return v / 25.4 * 96.0;
    if (unit == "cm")
        return v / 2.54 * 96.0;
    if (unit == "in")
        return v * 96.0;
    return std::nullopt;
}

} // namespace

namespace
{
// A large picture is rasterised as bands of rows on several threads, each band a document of
// its own showing its stretch of the view box; the bands are then joined. The rasteriser
// works row by row, so a band's rows come out as they would in one piece. How a picture is cut
// into bands depends only on its size, not on how many threads draw them (`maxThreads`), so the
// pixels are the same either way.
SDL_Surface* RasteriseInBands(const std::string& bytes, const SvgHeader& header, glm::ivec2 raster,
                              unsigned maxThreads)
{
    constexpr int kRowsPerBand = 96;
    constexpr long kPixelsForBands = 256 * 256;
    const unsigned cores = kHasThreads ? std::max(1u, std::min(8u, std::thread::hardware_concurrency())) : 1u;
    int bands = 1;
    if (static_cast<long>(raster.x) * raster.y >= kPixelsForBands)
        bands = std::clamp(raster.y / kRowsPerBand, 1, static_cast<int>(cores));
    if (bands == 1)
        return Decode(header.Sized(bytes, raster.x, raster.y), true, 0, 0);
    // Each band is joined into the whole picture, in the texture's pixel format, as soon as it
    // is drawn, and let go: only the bands being drawn exist beside the whole.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, raster.x, raster.y, 32, SDL_PIXELFORMAT_ARGB8888);
    std::atomic<bool> failed{whole == nullptr};
    const auto rowOf = [&](int band) { return static_cast<int>(static_cast<long>(raster.y) * band / bands); };
    const auto make = [&](int band)
    {
        const int first = rowOf(band), rows = rowOf(band + 1) - first;
        SDL_Surface* part = Decode(header.Sized(bytes, raster.x, raster.y, first, rows), true, 0, 0);
        if (!part || part->w != raster.x || part->h != rows || part->format->format != SDL_PIXELFORMAT_RGBA32)
            failed = true;
        else
            for (int y = 0; y < rows; ++y)
            {
                const auto* from =
                    static_cast<const Uint8*>(part->pixels) + static_cast<size_t>(y) * part->pitch;
                auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(whole->pixels) +
                                                     static_cast<size_t>(first + y) * whole->pitch);
                for (int x = 0; x < raster.x; ++x, from += 4) // bytes r g b a
                    to[x] = Uint32{from[3]} << 24 | Uint32{from[0]} << 16 | Uint32{from[1]} << 8 | from[2];
            }
        if (part)
            SDL_FreeSurface(part);
    };
    std::atomic<int> next{0};
    const auto work = [&]
    {
        for (int band = next++; band < bands && !failed; band = next++)
            make(band);
    };
    std::vector<std::thread> workers;
    const int threads = std::clamp(static_cast<int>(maxThreads), 1, bands);
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();
    if (failed && whole)
    {
        SDL_FreeSurface(whole);
        whole = nullptr;
    }
    // Whatever went wrong with the bands, one piece is the plain way.
    return whole ? whole : Decode(header.Sized(bytes, raster.x, raster.y), true, 0, 0);
}
} // namespace

std::optional<SvgHeader> SvgHeader::Read(std::string_view svg)
{
    // The root element: the first "<svg" tag, past any declaration, comment or doctype.
    size_t at = 0;
    for (;;)
    {
        at = svg.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= svg.size())
            return std::nullopt;
        const char next = svg[at + 4];
        if (IsSpace(next) || next == '>' || next == '/')
            break;
        at += 4;
    }
    SvgHeader h;
    h.tagBegin = at;
    std::optional<double> width, height;
    bool keepsAspect = true; // fitted inside, centred, unless the header says "none"
    size_t i = at + 4;
    for (;;)
    {
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size())
            return std::nullopt;
        if (svg[i] == '>' || svg[i] == '/')
            break;
        const size_t nameBegin = i;
        while (i < svg.size() && svg[i] != '=' && !IsSpace(svg[i]) && svg[i] != '>')
            ++i;
        const std::string_view name = svg.substr(nameBegin, i - nameBegin);
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size() || svg[i] != '=')
            return std::nullopt;
        ++i;
        while (i < svg.size() && IsSpace(svg[i]))
            ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\''))
            return std::nullopt;
        const char quote = svg[i++];
        const size_t valueEnd = svg.find(quote, i);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view value = svg.substr(i, valueEnd - i);
        const size_t attributeEnd = valueEnd + 1;
        if (name == "width" || name == "height")
        {
            const std::optional<double> px = LengthInPixels(value);
            if (!px)
                return std::nullopt; // relative lengths: leave the answer to the rasteriser
            (name == "width" ? width : height) = *px;
            h.sizing.push_back({nameBegin, attributeEnd});
        }
        else if (name == "viewBox")
        {
            std::string_view rest = value;
            double box[4];
            for (double& b : box)
            {
                while (!rest.empty() && (IsSpace(rest[0]) || rest[0] == ','))
                    rest.remove_prefix(1);
                const auto number = LeadingNumber(rest);
                if (!number)
                    return std::nullopt;
                b = number->first;
                rest = number->second;
            }
            h.viewBox = glm::dvec4(box[0], box[1], box[2], box[3]);
            h.sizing.push_back({nameBegin, attributeEnd});
        }
        else if (name == "preserveAspectRatio")
        {
            keepsAspect = value.find("none") == std::string_view::npos;
            h.sizing.push_back({nameBegin, attributeEnd});
        }
        i = attributeEnd;
    }
    h.attributesEnd = i;
    // A missing width or height is the view box's; with neither, the size is the drawing's own
    // extent, which only the rasteriser knows.
    const bool box = h.viewBox && h.viewBox->z > 0 && h.viewBox->w > 0;
    if (!width && box)
        width = h.viewBox->z;
    if (!height && box)
        height = h.viewBox->w;
    if (!width || !height || !(*width > 0) || !(*height > 0))
        return std::nullopt;
    h.width = *width;
    h.height = *height;
    // A view box of another shape than the picture is fitted inside it, not stretched: the
    // rewritten header below could not say that, so such art is rasterised the plain way.
    h.canStretch = !box || !keepsAspect ||
                   std::fabs(h.viewBox->z / h.viewBox->w - h.width / h.height) <= 1e-3 * (h.width / h.height);
    if (h.viewBox && !box)
        h.canStretch = false;
    return h;
}

std::string SvgHeader::Sized(std::string_view svg, int rasterWidth, int rasterHeight, int firstRow,
                             int rows) const
{
    if (rows < 0)
        rows = rasterHeight - firstRow;
    std::string out;
    out.reserve(svg.size() + 160);
    out.append(svg.substr(0, tagBegin + 4));
    size_t from = tagBegin + 4;
    for (const auto& [begin, end] : sizing)
    {
        out.append(svg.substr(from, begin - from));
        from = end;
    }
    out.append(svg.substr(from, attributesEnd - from));
    // Without a view box the drawing's units are pixels of the natural size. A band of rows
    // shows the same stretch of the view box's height.
    const glm::dvec4 box = viewBox ? *viewBox : glm::dvec4(0, 0, width, height);
    const double top = box.y + box.w * firstRow / rasterHeight;
    const double tall = box.w * rows / rasterHeight;
    char extra[256];
    std::snprintf(extra, sizeof extra,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  rasterWidth, rows, box.x, top, box.z, tall);
    out.append(extra);
    out.append(svg.substr(attributesEnd));
    return out;
}

Sprite::~Sprite()
{
    Renderer::ForgetEverywhere(this);
    // A preparation still running reads this sprite: it is waited for, and its pixels let go.
    for (auto& [key, job] : m_Prepared)
        if (SDL_Surface* surface = job.made.get().surface)
            SDL_FreeSurface(surface);
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::string bytes, bool svg, std::string name, float pixelsPerUnit)
{
    std::shared_ptr<Sprite> s(new Sprite());
    if (svg)
        s->m_Header = SvgHeader::Read(bytes);
    if (s->m_Header)
    {
        // The natural size is in the header: no need to draw the picture to learn it. The
        // rasteriser makes whole pixels of it, rounding up.
        s->m_Size = {static_cast<float>(std::ceil(s->m_Header->width - 1e-6)),
                     static_cast<float>(std::ceil(s->m_Header->height - 1e-6))};
    }
    else
    {
        SDL_Surface* probe = Decode(bytes, svg, 0, 0);
        if (!probe)
        {
            Log::Error("[Sprite] cannot read image " + name + ": " + IMG_GetError());
            return nullptr;
        }
        s->m_Size = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
        SDL_FreeSurface(probe);
    }
    s->m_Name = std::move(name);
    s->m_Bytes = std::move(bytes);
    s->m_Svg = svg;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& file, float pixelsPerUnit)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Log::Error("[Sprite] cannot open " + file.string());
        return nullptr;
    }
    std::ostringstream data;
    data << in.rdbuf();
    return FromMemory(data.str(), LooksLikeSvg(file), file.stem().string(), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath, float pixelsPerUnit)
{
    // Shared while anyone holds it; loaded again after the last holder let go.
    static std::map<std::pair<std::string, float>, std::weak_ptr<Sprite>> loaded;
    static std::set<std::string> failed; // reported once, not on every request
    const auto key = std::make_pair(std::string(resourcePath), pixelsPerUnit);
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto s = it->second.lock())
            return s;
    if (failed.count(key.first))
        return nullptr;
    auto file = Resources::Find(resourcePath);
    if (!file)
    {
        Log::Error("[Sprite] no such asset: " + std::string(resourcePath));
        failed.insert(key.first);
        return nullptr;
    }
    auto s = FromFile(*file, pixelsPerUnit);
    if (s)
        loaded[key] = s;
    else
        failed.insert(key.first);
    return s;
}

std::shared_ptr<Sprite> Sprite::White()
{
    static std::shared_ptr<Sprite> white = []
    {
        const std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' "
            "fill='#ffffff'/></svg>";
        auto s = FromMemory(svg, true, "White", 4.0f);
        return s;
    }();
    return white;
}

namespace
{
glm::ivec2 Capped(int w, int h)
{
    const int longest = std::max(w, h);
    if (longest > kMaxRaster)
    {
        w = std::max(1, w * kMaxRaster / longest);
        h = std::max(1, h * kMaxRaster / longest);
    }
    return {std::max(1, w), std::max(1, h)};
}
} // namespace

glm::ivec2 Sprite::RasterSizeFor(glm::vec2 drawnPixels) const
{
    if (!m_Svg || m_Size.x <= 0 || m_Size.y <= 0)
        return glm::ivec2(m_Size);
    if (!(drawnPixels.x > 0.0f) || !(drawnPixels.y > 0.0f))
        return Capped(static_cast<int>(m_Size.x), static_cast<int>(m_Size.y));
    return Capped(static_cast<int>(std::lround(std::min(drawnPixels.x, 1e6f))),
                  static_cast<int>(std::lround(std::min(drawnPixels.y, 1e6f))));
}

glm::ivec2 Sprite::InterimRasterSizeFor(glm::vec2 drawnPixels) const
{
    if (!m_Svg || m_Size.x <= 0 || m_Size.y <= 0)
        return glm::ivec2(m_Size);
    float scale = std::max(drawnPixels.x / m_Size.x, drawnPixels.y / m_Size.y);
    if (!(scale > 0.0f))
        scale = 1.0f;
    const float bucket = std::pow(2.0f, std::ceil(std::log2(scale) * 4.0f - 1e-4f) / 4.0f);
    return Capped(static_cast<int>(std::ceil(m_Size.x * bucket)),
                  static_cast<int>(std::ceil(m_Size.y * bucket)));
}

namespace
{
// The surface turned `quarterTurns` quarters counter-clockwise as seen (rows stored top first).
SDL_Surface* Turned(SDL_Surface* surface, int quarterTurns)
{
    if (quarterTurns == 0 || !surface)
        return surface;
    SDL_Surface* src = surface; // ARGB8888
    const int w = src->w, h = src->h;
    const bool swap = quarterTurns % 2 == 1;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out)
    {
        for (int y = 0; y < h; ++y)
        {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
            for (int x = 0; x < w; ++x)
            {
                int tx = x, ty = y;
                if (quarterTurns == 1) // the right edge becomes the top
                    tx = y, ty = w - 1 - x;
                else if (quarterTurns == 2)
                    tx = w - 1 - x, ty = h - 1 - y;
                else // the left edge becomes the top
                    tx = h - 1 - y, ty = x;
                *reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + ty * out->pitch + tx * 4) =
                    row[x];
            }
        }
    }
    SDL_FreeSurface(src);
    return out;
}

uint64_t RasterKey(glm::ivec2 raster, int quarterTurns)
{
    return (static_cast<uint64_t>(quarterTurns & 3) << 62) | (static_cast<uint64_t>(raster.x) << 32) |
           static_cast<uint32_t>(raster.y);
}
} // namespace

// Reads only what never changes after the sprite is made, so a worker thread may run it.
Sprite::Made Sprite::MakeRaster(glm::ivec2 raster, unsigned maxThreads, bool withOpacity) const
{
    Made made;
    SDL_Surface* surface = nullptr;
    if (!m_Svg)
        surface = Decode(m_Bytes, false, 0, 0);
    else if (m_Header && m_Header->canStretch)
        surface = RasteriseInBands(m_Bytes, *m_Header, raster, maxThreads);
    else
        surface = Decode(m_Bytes, true, raster.x, raster.y);
    if (!surface)
    {
        made.error = IMG_GetError();
        return made;
    }
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        made.surface = surface;
    else
    {
        made.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!made.surface)
            made.error = SDL_GetError();
        SDL_FreeSurface(surface);
    }
    if (made.surface && withOpacity)
        made.opacity = Texture::Opacity::Of(made.surface);
    return made;
}

Sprite::Made Sprite::TakeOrMake(glm::ivec2 raster, bool withOpacity)
{
    auto job = m_Prepared.find(RasterKey(raster, 0));
    if (job == m_Prepared.end())
        return MakeRaster(raster, 8, withOpacity);
    Made made = job->second.made.get();
    m_Prepared.erase(job);
    return made;
}

bool Sprite::Preparable(glm::ivec2 raster) const
{
    return m_Svg && raster.x > 0 && raster.y > 0 && !m_Prepared.count(RasterKey(raster, 0));
}

SDL_Surface* Sprite::RasterSurface(glm::ivec2 raster)
{
    Made made = TakeOrMake(raster, false);
    if (!made.surface)
        Log::Error("[Sprite] cannot rasterise " + m_Name + ": " + made.error);
    return made.surface;
}

void Sprite::Prepare(glm::ivec2 raster, unsigned threads, bool drawnWhenReady)
{
    if (!Preparable(raster))
        return;
    const uint64_t key = RasterKey(raster, 0);
    m_Prepared.emplace(key, Preparation{RunAside(
                                            [this, raster, threads]
                                            {
                                                // Never destroyed: a sprite held in a static may
                                                // still wait on it while the program exits.
                                                static auto* oneAtATime = new std::mutex;
                                                std::lock_guard<std::mutex> lock(*oneAtATime);
                                                return MakeRaster(raster, threads);
                                            }),
                                        drawnWhenReady});
}

namespace
{
// At most `limit` rasters of a gathered frame are made at once; the rest wait their turn.
class Turns
{
public:
    explicit Turns(unsigned limit) : m_Free(limit) {}
    void Take()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Free > 0; });
        --m_Free;
    }
    void Give()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Free;
        }
        m_Changed.notify_one();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    unsigned m_Free;
};
} // namespace

void Sprite::PrepareAlongside(glm::ivec2 raster, unsigned threads)
{
    if (!Preparable(raster))
        return;
    const uint64_t key = RasterKey(raster, 0);
    m_Prepared.emplace(key, Preparation{RunAside(
                                            [this, raster, threads]
                                            {
                                                // Never destroyed, as above.
                                                static const unsigned cores =
                                                    std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
                                                static auto* turns = new Turns(cores);
                                                turns->Take();
                                                Made made = MakeRaster(
                                                    raster, threads ? threads : std::max(1u, cores / 2));
                                                turns->Give();
                                                return made;
                                            }),
                                        false});
}

bool Sprite::IsPrepared(glm::ivec2 raster) const
{
    return m_Prepared.count(RasterKey(raster, 0)) != 0;
}

const Texture* Sprite::Rasterise(Renderer& renderer, glm::ivec2 raster, int quarterTurns)
{
    const uint64_t key = RasterKey(raster, quarterTurns);
    m_LastRaster = raster;
    if (const Texture* t = renderer.textures().Find(this, key))
        return t;
    // Not finished yet (a deferred one, where there are no threads, is made now).
    if (auto job = m_Prepared.find(RasterKey(raster, 0));
        job != m_Prepared.end() && job->second.drawnWhenReady && !waitForPreparedArt &&
        job->second.made.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
    {
        renderer.NoteInterimRaster();
        return nullptr;
    }
    Made made = TakeOrMake(raster, quarterTurns == 0);
    renderer.NoteTextureMade();
    if (!made.surface)
    {
        Log::Error("[Sprite] cannot rasterise " + m_Name + ": " + made.error);
        return renderer.textures().Put(this, key, nullptr);
    }
    SDL_Surface* surface = Turned(made.surface, quarterTurns);
    // A turned picture has its opaque middle elsewhere: the texture works it out again.
    auto tex =
        surface ? Texture::FromSurface(renderer.sdl(), surface, quarterTurns == 0 ? &made.opacity : nullptr)
                : nullptr;
    SDL_FreeSurface(surface);
    return renderer.textures().Put(this, key, std::move(tex));
}

const Texture* Sprite::TextureFor(Renderer& renderer, glm::vec2 drawnPixels, int quarterTurns)
{
    quarterTurns &= 3;
    if (!m_Svg)
        return renderer.gathering() ? nullptr : Rasterise(renderer, glm::ivec2(m_Size), quarterTurns);
    const glm::ivec2 exact = RasterSizeFor(drawnPixels);
    const uint64_t key = RasterKey(exact, quarterTurns);
    TextureCache& cache = renderer.textures();
    if (const Texture* t = cache.Find(this, key))
        return t;
    // Art drawn at a size it had the frame before (or drawn for the first time) gets a raster
    // of exactly that size, which the renderer copies without scaling. While the size keeps
    // changing (a scale tween), a few shared rasters a little larger than drawn stand in, so
    // an animation does not rasterise anew every frame; the frame after it settles makes the
    // exact one.
    const bool settled = !cache.Has(this) || cache.AskedBefore(this, key);
    if (renderer.gathering())
    {
        // The same choice the drawing pass will make, without remembering the request.
        const glm::ivec2 raster = settled ? exact : InterimRasterSizeFor(drawnPixels);
        if (!cache.Find(this, RasterKey(raster, quarterTurns)) && !IsPrepared(raster))
        {
            PrepareAlongside(raster);
            renderer.NoteGathered();
        }
        return nullptr;
    }
    if (settled)
        return Rasterise(renderer, exact, quarterTurns);
    cache.Ask(this, key);
    renderer.NoteInterimRaster();
    const glm::ivec2 interim = InterimRasterSizeFor(drawnPixels);
    const Texture* standIn = Rasterise(renderer, interim, quarterTurns);
    cache.MarkStandIn(this, RasterKey(interim, quarterTurns));
    return standIn;
}

} // namespace engine
