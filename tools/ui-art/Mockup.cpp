// Draws a mock-up of one screen from the interface art, with the engine's own rasteriser,
// nine-slicing and text, so the art can be judged whole at phone and tablet sizes with the
// captions of the localisation tables (long German ones, CJK ones). A developer's tool: the
// layouts are sketches, the screens themselves are built in scenes/.
//
//   gridlock_ui_mockup SCREEN WIDTHxHEIGHT LANG OUT.png
//       SCREEN: home lists levels paged hud win shop settings dialogs video, or pieces (every
//               piece of the art on its own)    LANG: en de zh
//
// The nine-slice insets are read from assets/Ui/README.md, as a screen builder would take them.

#include "engine/app/AppLoop.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace
{
// The texts of one language's localisation table ("key = text" lines, "#" comments, "\n" for
// a line break), read the way the game reads them, so the mock-ups show the real captions.
std::map<std::string, std::string> g_Table;

// Makes one pass from left to right and never searches the inserted text again, so a replacement
// that contains `from` cannot loop. `from` must not be empty: an empty match is found at `start`
// and `start` would then never advance.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t start = 0;
    // With "a{0}b{0}", "{0}" and "x", the finds are at 1 and 5 and `start` moves to 4 and then 8,
    // which gives "axbx".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start))
    {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // Adds what follows the last match, or the whole text when there was none.
    out.append(text, start, std::string::npos);
    return out;
}

// Adds the table to g_Table and returns false when the file cannot be opened or yields no entry.
// The map is not cleared first, so a second call would lay one language over another; main calls
// it once.
bool ReadTable(const std::string& language)
{
    std::ifstream in(std::string(GRIDLOCK_ASSETS_SOURCE_DIR) + "/Localization/" + language + ".txt");
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        // The separator includes its spaces, so a line such as "a=b" is skipped. The first one
        // splits the line, so the text itself may contain " = " again.
        const std::size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        // The two characters backslash and n become a real line break, and the 3 skips the
        // separator. When a key occurs twice, the later line wins.
        g_Table[line.substr(0, eq)] = ReplaceAll(line.substr(eq + 3), "\\n", "\n");
    }
    return !g_Table.empty();
}

// The text of `key` with {0}, {1}, {2} filled in; the key itself when the table lacks it.
std::string T(const std::string& key, std::initializer_list<std::string> args = {})
{
    // Uses find and not operator[], which would add an empty text for each missing key.
    auto it = g_Table.find(key);
    if (it == g_Table.end())
    {
        Log::Warning("mock-up: no text for " + key);
        return key;
    }
    std::string text = it->second;
    // mark[1] is the digit between the braces, so each increment turns "{0}" into "{1}" and so on;
    // this works for at most ten arguments. Arguments go in one after another, so one that itself
    // contains "{1}" would be filled by the next.
    char mark[8] = "{0}";
    for (const std::string& arg : args)
    {
        text = ReplaceAll(text, mark, arg);
        ++mark[1];
    }
    return text;
}

// The name of the language shown, in its own words.
std::string g_LanguageKey;

// Lists takes the key and the plate art of a row by the same index, so this order must match its
// `tiers` array.
const char* const kDifficultyKeys[] = {"difficulty_easy",  "difficulty_normal",  "difficulty_hard",
                                       "difficulty_super", "difficulty_special", "difficulty_god"};

// Set by main before the loop runs, because Build gets nothing but the scene and picks the layout
// from this.
std::string g_Screen;
// Holds an entry just for pieces whose README row gives four numbers. Having an entry is what
// makes Put draw a piece sliced.
std::map<std::string, glm::vec4> g_Insets; // "Hud/CoinPlate.svg" -> left, bottom, right, top
std::vector<std::string> g_Pieces;         // every piece the README lists, in its order

// The insets column of the art's README: "| file | w x h | l b r t | use |" under "## Folder".
void ReadInsets()
{
    // A README that cannot be opened stops nothing: g_Insets and g_Pieces stay empty, and Put then
    // asks for no slicing.
    std::ifstream in(std::string(GRIDLOCK_ASSETS_SOURCE_DIR) + "/Ui/README.md");
    std::string line, folder;
    while (std::getline(in, line))
    {
        // The heading must stand at the start of the line, and "### " does not match. Its text
        // applies to every row down to the next such heading.
        if (line.rfind("## ", 0) == 0)
            folder = line.substr(3);
        // The column titles and the dashes under them have no ".svg", so this also drops those
        // table lines.
        if (line.rfind("| ", 0) != 0 || line.find(".svg") == std::string::npos)
            continue;
        std::stringstream cells(line);
        std::string cell, file, size, insets;
        // A row begins with a bar, so the first cell is the empty text before it; it is read only
        // to get past it.
        std::getline(cells, cell, '|');
        std::getline(cells, file, '|');
        std::getline(cells, size, '|');
        std::getline(cells, insets, '|');
        const std::size_t first = file.find_first_not_of(' ');
        const std::size_t last = file.find_last_not_of(' ');
        if (first == std::string::npos)
            continue;
        // Trims the padding: for " A.svg " `first` is 1 and `last` is 5, which keeps five
        // characters.
        file = file.substr(first, last - first + 1);
        // Listed before the insets are parsed, so a piece without insets still appears on the
        // pieces sheet.
        g_Pieces.push_back(folder + "/" + file);
        glm::vec4 v(0.0f);
        // sscanf may fill part of `v` before it fails, so nothing is stored unless all four
        // numbers were read.
        if (std::sscanf(insets.c_str(), " %f %f %f %f", &v.x, &v.y, &v.z, &v.w) == 4)
            g_Insets[folder + "/" + file] = v;
    }
}

std::shared_ptr<Sprite> Art(const std::string& name)
{
    // Names under "Skins/" are used as they stand and the rest are looked up under "Ui/". The
    // insets are keyed by the name without that prefix, the way ReadInsets stores them.
    auto sprite = Sprite::Load(name.rfind("Skins/", 0) == 0 ? name : "Ui/" + name);
    if (sprite && g_Insets.count(name))
        sprite->border = g_Insets[name];
    return sprite;
}

// A piece at `position` from the parent's `anchor` point, at its natural size unless `size`
// says otherwise (sliced when it has insets).
GameObject& Put(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size = {0, 0}, Color tint = Color::White())
{
    // The anchor runs from {0, 0} at the bottom left to {1, 1} at the top right, and the position
    // is that of the piece's centre with y upward. Anchor {1, 1} with {-230, -100} is thus 230
    // left of and 100 below the top right corner. The new object is returned so that labels and
    // further pieces can be put inside it.
    auto sprite = Art(name);
    GameObject& go = parent.CreateChild(name);
    // A piece that did not load still gets a 100 x 100 place, so the rest of the layout can be
    // built.
    const glm::vec2 natural = sprite ? sprite->size() : glm::vec2(100);
    // Only the x of `size` is tested, so a size with a height but no width falls back to the
    // natural size.
    RectOf(go).Place(anchor, {0.5f, 0.5f}, position, size.x > 0 ? size : natural);
    AddImage(go, sprite, tint, g_Insets.count(name) > 0).raycastTarget = false;
    return go;
}

// The width of `text` in one line at `size`, as the engine lays it out.
float Measure(const std::string& text, float size)
{
    // The font must be the one Say draws with, or the widths taken here would not match the label.
    // Wrapping is off so that the result is the full length of the line, whatever box it will go
    // into.
    TextStyle style;
    style.font = Font::Display();
    style.size = size;
    style.wrap = false;
    return TextLayout::Build(text, style, Rect{}).bounds.width;
}

// A one-line label in `box`, made smaller when the text is wider than the box (what a screen
// does with a caption that runs long in some language).
Text& Say(GameObject& parent, const std::string& text, glm::vec2 position, glm::vec2 box, float size,
          Color color = Color::White(), TextAlign align = TextAlign::Center)
{
    GameObject& go = parent.CreateChild("Label");
    RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    // A line's width grows in step with its font size, so one scaling is enough: a text 500 wide
    // at size 50 in a box of 400 is drawn at size 40. Only the width is fitted, not the height.
    const float width = Measure(text, size);
    // The second test keeps an empty text, whose width is 0, from ever being used as the divisor.
    if (width > box.x && width > 0.0f)
        size *= box.x / width;
    return AddLabel(go, text, size, color, Font::Display(), align);
}

// A paragraph wrapped in `box`.
Text& Paragraph(GameObject& parent, const std::string& text, glm::vec2 position, glm::vec2 box, float size)
{
    // Unlike Say, this keeps the size it is given: a longer translation takes more lines, not
    // smaller letters, so the box needs height to spare.
    GameObject& go = parent.CreateChild("Paragraph");
    RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text& label = AddLabel(go, text, size, Color::White(), Font::Display());
    label.style().wrap = true;
    return label;
}

// Width of a plate that holds `text` at `size` with `margin` beside it, at least `least`.
float Fit(const std::string& text, float size, float margin, float least)
{
    // With margin 260 and least 640, a caption 500 wide gives a plate of 760, while one 200 wide
    // stays at 640. The size must be the one later passed to Say.
    return std::max(least, Measure(text, size) + margin);
}

// The number colour for level tiles that are not cleared yet.
const Color kNavy = Color::Hex(0x1c2647);
// The skins' backdrops are 1080 x 2340; scaled like this they cover a tablet's wider canvas too.
const glm::vec2 kSkinCover{1440, 3120};
// Laid over a skin's backdrop so that the panel in front stands out.
const Color kDim = Color(0.0f, 0.0f, 0.0f, 0.55f);

void Home(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Put(c, "Home/Logo.svg", {0.5f, 1.0f}, {0, -420});
    GameObject& coins = Put(c, "Hud/CoinPlate.svg", {1.0f, 1.0f}, {-230, -100});
    Say(coins, "1250", {0, 2}, {160, 80}, 52);
    // The label below gets w - 200 while the margin is 260, so its box is at least 60 wider than
    // the caption and Say does not shrink it. Change the two numbers together.
    const float w = Fit(T("continue_button"), 72, 260, 640);
    GameObject& play = Put(c, "Home/PlayButton.svg", {0.5f, 0.5f}, {0, -120}, {w, 190});
    Say(play, T("continue_button"), {60, 6}, {w - 200, 120}, 72);
    // Measures the text with the same arguments that the label below shows, as the filled-in
    // values count towards the width.
    GameObject& info =
        Put(c, "Home/InfoPlate.svg", {0.5f, 0.5f}, {0, -300},
            {Fit(T("play_button_info", {T("difficulty_easy"), "12", "88"}), 44, 100, 640), 120});
    Say(info, T("play_button_info", {T("difficulty_easy"), "12", "88"}), {0, 0}, {900, 100}, 44);
    // These three hang from the bottom edge, so they stay there on a taller canvas while the logo
    // follows the top edge.
    Put(c, "Home/SettingsButton.svg", {0.5f, 0.0f}, {-220, 200});
    Put(c, "Home/LevelsButton.svg", {0.5f, 0.0f}, {0, 200});
    Put(c, "Home/ShopButton.svg", {0.5f, 0.0f}, {220, 200});
}

// Shared by Lists and Levels. The plate is moved 60 to the right, so it spans -350 to 470 and
// leaves the left side to the back button at -420.
void Header(GameObject& c, const std::string& title)
{
    GameObject& plate = Put(c, "Lists/HeaderPlate.svg", {0.5f, 1.0f}, {60, -150}, {820, 140});
    Say(plate, title, {0, 0}, {780, 120}, 60);
    Put(c, "Lists/BackButton.svg", {0.5f, 1.0f}, {-420, -150});
}

void Lists(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Header(c, T("difficulty_heading"));
    // These are parts of file names, not captions. `tiers`, `progress` and kDifficultyKeys are
    // read with one index and need six entries each.
    const char* tiers[] = {"Easy", "Normal", "Hard", "Super", "Special", "God"};
    const char* progress[] = {"40/40", "12/40", "3/40", "0/40", "0/40", "0/40"};
    for (int i = 0; i < 6; ++i)
    {
        // The rows are 240 apart, from 400 to 1600 below the top, so the sixth still fits the 1920
        // units of the reference height.
        GameObject& plate = Put(c, std::string("Lists/Difficulty") + tiers[i] + ".svg", {0.5f, 1.0f},
                                {0, -400.0f - i * 240.0f});
        Say(plate, T(kDifficultyKeys[i]), {-60, 12}, {420, 120}, 72);
        Say(plate, progress[i], {298, 12}, {210, 80}, 46);
    }
}

// A page of 20 level tiles, some cleared with 1-3 stars, two locked.
void Tiles(GameObject& c, glm::vec2 centre, int look)
{
    Put(c, "Paged/PagePanel.svg", {0.5f, 0.5f}, centre, {900, 980});
    // A `look` of 1 picks the easy tile and every other value the super one.
    const char* clear = look == 1 ? "Lists/LevelTileClearEasy.svg" : "Lists/LevelTileClearSuper.svg";
    for (int i = 0; i < 20; ++i)
    {
        const int row = i / 5, col = i % 5;
        // Five columns 170 apart and four rows 230 apart, both symmetrical about the centre. Index
        // 7 is row 1, column 2, which puts it at 0, 115 from the centre.
        const glm::vec2 at = centre + glm::vec2(-340.0f + col * 170.0f, 345.0f - row * 230.0f);
        // A fixed pattern and not a random one, so every run draws the same picture: 3, 2, 1, 0
        // and then again from 3.
        const int stars = (i * 7 + 3) % 4;
        const bool cleared = i < 13;
        GameObject& tile = Put(c, "Lists/LevelTile.svg", {0.5f, 0.5f}, at, {160, 187});
        // A child of the same size as the tile, put before the number and the stars so that both
        // are drawn over it.
        if (cleared)
            Put(tile, clear, {0.5f, 0.5f}, {0, 0}, {160, 187});
        Say(tile, std::to_string(i + 1), {0, 34}, {150, 80}, 58, cleared ? Color::White() : kNavy);
        // The pattern's 0 is raised to 1 here, so a cleared tile shows at least one star.
        Put(tile,
            cleared ? "Lists/Stars" + std::to_string(std::max(1, stars)) + ".svg" : "Lists/StarsEmpty.svg",
            {0.5f, 0.5f}, {0, -44}, {134, 50});
        // Tiles 19 and 20, which lie beyond the 13 cleared ones, so a lock appears on uncleared
        // tiles only.
        if (i >= 18)
            Put(tile, "Lists/Lock.svg", {0.5f, 0.5f}, {46, 56}, {56, 67});
    }
}

void Levels(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Header(c, std::string(T("difficulty_easy")) + "  " + T("stage_label") + " 12");
    for (int s = 0; s < 2; ++s)
    {
        GameObject& plate = Put(c, s == 0 ? "Lists/StageEasy.svg" : "Lists/StageGod.svg", {0.5f, 1.0f},
                                {0, -340.0f - s * 180.0f});
        // The two plates read 12 and 12 + 28 = 40.
        Say(plate, std::string(T("stage_label")) + " " + std::to_string(12 + s * 28), {-40, 8}, {500, 100},
            60);
        Say(plate, s == 0 ? "57/100" : "100/100", {308, 8}, {200, 66}, 40);
    }
    // The page is 980 high, so around -420 it spans 70 to -910, just inside the lower half of a
    // 1920 canvas.
    Tiles(c, {0, -420}, 1);
}

void Paged(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Put(c, "Lists/BackButton.svg", {0.0f, 1.0f}, {100, -110});
    GameObject& coins = Put(c, "Hud/CoinPlate.svg", {1.0f, 1.0f}, {-210, -110});
    Say(coins, "1250", {0, 2}, {160, 80}, 52);
    GameObject& header = Put(c, "Paged/HeaderPlate.svg", {0.5f, 1.0f}, {0, -330}, {760, 240});
    Say(header, T("difficulty_super"), {0, 70}, {560, 80}, 64);
    Say(header, std::string(T("stage_label")) + " 40", {0, 10}, {560, 60}, 44, Color::Hex(0xffd86b));
    for (int i = 0; i < 2; ++i)
    {
        // The bars sit at -44 and -96. The lower one ends at -116, just within the plate, whose
        // bottom edge is at -120.
        GameObject& track =
            Put(header, "Paged/ProgressTrack.svg", {0.5f, 0.5f}, {0, -44.0f - i * 52.0f}, {600, 40});
        GameObject& fill = Put(track, i == 0 ? "Paged/ProgressFill.svg" : "Paged/ProgressFillGold.svg",
                               {0.5f, 0.5f}, {0, 0}, {600, 40});
        // Put has already set the image up as plain or sliced; the fill type replaces that, so the
        // bar is cut off at a share of its width and not squeezed. The piece keeps the full size
        // of its track.
        if (Image* image = fill.GetComponent<Image>())
        {
            image->type = Image::Type::Filled;
            image->fillMethod = Image::FillMethod::Horizontal;
            image->fillAmount = i == 0 ? 0.57f : 0.23f;
        }
    }
    Put(header, "Paged/DifficultyDown.svg", {0.0f, 0.5f}, {-10, 60});
    Put(header, "Paged/DifficultyUp.svg", {1.0f, 0.5f}, {10, 60});
    Tiles(c, {0, -250}, 3);
    // The arrows follow the canvas edges on a wide screen, but their y is that of the page's
    // centre passed to Tiles above, so the two must change together.
    Put(c, "Paged/PageLeft.svg", {0.0f, 0.5f}, {52, -250}, {96, 136});
    Put(c, "Paged/PageRight.svg", {1.0f, 0.5f}, {-52, -250}, {96, 136});
}

void Hud(GameObject& c)
{
    // The cover size is larger than most canvases on purpose; the backdrop comes first so that all
    // the rest lies over it.
    Put(c, "Skins/Park/Background.svg", {0.5f, 0.5f}, {0, 0}, kSkinCover);
    Put(c, "Skins/Park/Grid.svg", {0.5f, 0.5f}, {0, 40}, {980, 980});
    GameObject& heading = Put(c, "Hud/HeadingPlate.svg", {0.5f, 1.0f}, {0, -130});
    Say(heading, std::string(T("level_label")) + " 7", {0, 26}, {700, 70}, 60);
    Say(heading, std::string(T("difficulty_easy")) + "  " + T("stage_label") + " 1", {0, -30}, {700, 50}, 38,
        Color::Hex(0xffd86b));
    Put(c, "Hud/HomeButton.svg", {0.0f, 1.0f}, {100, -130});
    GameObject& coins = Put(c, "Hud/CoinPlate.svg", {1.0f, 1.0f}, {-210, -290});
    Say(coins, "250", {0, 2}, {160, 80}, 52);
    GameObject& moves = Put(c, "Hud/MovesPlate.svg", {0.0f, 1.0f}, {210, -290});
    Say(moves, "12", {50, 2}, {220, 80}, 56);
    const char* bounds[] = {"<14", "14-18", ">18"};
    for (int i = 0; i < 3; ++i)
    {
        // The art is numbered downwards while the row runs left to right: "<14" gets Threshold3,
        // "14-18" gets Threshold2 and ">18" gets Threshold1.
        GameObject& t = Put(c, "Hud/Threshold" + std::to_string(3 - i) + ".svg", {0.5f, 1.0f},
                            {-290.0f + i * 290.0f, -410});
        Say(t, bounds[i], {60, 2}, {130, 70}, 44);
    }
    Put(c, "Hud/UndoButton.svg", {0.5f, 0.0f}, {-110, 120});
    Put(c, "Hud/RestartButton.svg", {0.5f, 0.0f}, {110, 120});
}

void Win(GameObject& c)
{
    Put(c, "Skins/City/Background.svg", {0.5f, 0.5f}, {0, 0}, kSkinCover);
    // The order matters: created after the backdrop and before the panel, it darkens the backdrop
    // alone. Without a sprite the image is a flat colour over the whole canvas.
    GameObject& dim = c.CreateChild("Dim");
    RectOf(dim).Stretch();
    AddImage(dim, nullptr, kDim);
    Put(c, "Win/Confetti.svg", {0.5f, 1.0f}, {0, -300});
    Put(c, "Win/Panel.svg", {0.5f, 0.5f}, {0, -60});
    Put(c, "Win/Rays.svg", {0.5f, 0.5f}, {0, 300}, {760, 760});
    GameObject& ribbon =
        Put(c, "Win/Ribbon.svg", {0.5f, 0.5f}, {0, 500}, {Fit(T("three_star_praise_b"), 76, 420, 860), 190});
    Say(ribbon, T("three_star_praise_b"), {0, 26}, {900, 110}, 76);
    for (int i = 0; i < 3; ++i)
    {
        // The middle star is larger and 30 higher than its neighbours, and shares its centre with
        // the rays. The third place shows the empty slot, so the picture is that of a two-star
        // result.
        const glm::vec2 at{-230.0f + i * 230.0f, i == 1 ? 300.0f : 270.0f};
        Put(c, i < 2 ? "Win/Star.svg" : "Win/StarSlot.svg", {0.5f, 0.5f}, at,
            i == 1 ? glm::vec2(230, 230) : glm::vec2(190, 190));
    }
    // Read with the same index as `values`: time, moves and minimum from left to right.
    const char* plates[] = {"Win/TimePlate.svg", "Win/MovesPlate.svg", "Win/MinimumPlate.svg"};
    const char* values[] = {"1:05", "14", "10"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject& p = Put(c, plates[i], {0.5f, 0.5f}, {-290.0f + i * 290.0f, 60});
        Say(p, values[i], {50, 2}, {160, 80}, 54);
    }
    GameObject& reward = Put(c, "Win/RewardPlate.svg", {0.5f, 0.5f}, {-150, -110});
    Say(reward, "+20", {50, 2}, {200, 80}, 56);
    GameObject& quick = Put(c, "Win/QuickPlate.svg", {0.5f, 0.5f}, {200, -110});
    Say(quick, "15%", {36, 4}, {180, 70}, 50);
    // The margin is 240 and the label gets w - 200, which leaves 40 units beside a caption that
    // sets the width.
    const float w = Fit(T("button_next"), 62, 240, 520);
    GameObject& next = Put(c, "Win/NextButton.svg", {0.5f, 0.5f}, {0, -300}, {w, 170});
    Say(next, T("button_next"), {-40, 8}, {w - 200, 110}, 62);
    Put(c, "Win/ReplayButton.svg", {0.5f, 0.5f}, {-120, -480});
    Put(c, "Win/HomeButton.svg", {0.5f, 0.5f}, {120, -480});
}

void Shop(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Put(c, "Common/Panel.svg", {0.5f, 0.5f}, {0, -60}, {1000, 1500});
    GameObject& title = Put(c, "Lists/HeaderPlate.svg", {0.5f, 0.5f}, {0, 800}, {700, 140});
    Say(title, T("shop_heading"), {0, 0}, {660, 120}, 64);
    // The panel's top right corner is at 500, 690, so the button sits over that corner. It is
    // placed on the canvas and does not follow when the panel is resized.
    Put(c, "Common/CloseButton.svg", {0.5f, 0.5f}, {440, 660});
    // Two tabs 400 wide centred at -200 and 200 meet exactly in the middle.
    GameObject& on = Put(c, "Shop/TabOn.svg", {0.5f, 0.5f}, {-200, 600}, {400, 120});
    Say(on, T("shop_tab_boosts"), {0, 0}, {360, 90}, 50);
    GameObject& off = Put(c, "Shop/TabOff.svg", {0.5f, 0.5f}, {200, 600}, {400, 120});
    Say(off, T("shop_tab_coins"), {0, -8}, {360, 90}, 48, Color(1, 1, 1, 0.7f));
    // `icons`, `tints` and `prices` describe one card per index.
    const char* icons[] = {"Solve", "Highlight", "Remove"};
    const Color tints[] = {Color::Hex(0x2fb5a7), Color::Hex(0xe0a021), Color::Hex(0xe0553a)};
    const char* prices[] = {"100", "250", "600"};
    for (int i = 0; i < 3; ++i)
    {
        const glm::vec2 at{-320.0f + i * 320.0f, 260};
        GameObject& card = Put(c, "Shop/BoostCard.svg", {0.5f, 0.5f}, at, {300, 420});
        // One white badge serves all three cards, as the tint gives it its colour.
        GameObject& badge = Put(card, "Common/RoundWhite.svg", {0.5f, 0.5f}, {0, 70}, {150, 156}, tints[i]);
        Put(badge, std::string("Boosts/") + icons[i] + ".svg", {0.5f, 0.5f}, {0, 8}, {84, 84});
        // Puts an x before the number: x3, x5 and x7.
        Say(card, std::to_string(3 + i * 2).insert(0, 1, 'x'), {0, -60}, {260, 60}, 48);
        GameObject& tag = Put(card, "Shop/PriceTag.svg", {0.5f, 0.5f}, {0, -150}, {250, 96});
        Say(tag, prices[i], {30, 4}, {160, 70}, 48);
    }
    // The second row uses the same columns as the boosts, -320, 0 and 320; the video card takes
    // the first and the coin cards the other two.
    GameObject& video = Put(c, "Shop/VideoCard.svg", {0.5f, 0.5f}, {-320, -260}, {300, 420});
    Put(video, "Shop/VideoBadge.svg", {0.5f, 0.5f}, {0, 70});
    GameObject& vtag = Put(video, "Shop/VideoTag.svg", {0.5f, 0.5f}, {0, -150}, {260, 96});
    Say(vtag, T("shop_watch_video"), {30, 4}, {170, 70}, 42);
    const char* piles[] = {"Shop/CoinsMedium.svg", "Shop/CoinsLarge.svg"};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& card = Put(c, "Shop/CoinCard.svg", {0.5f, 0.5f}, {0.0f + i * 320.0f, -260}, {300, 420});
        Put(card, piles[i], {0.5f, 0.5f}, {0, 70});
        GameObject& tag = Put(card, "Shop/PriceTag.svg", {0.5f, 0.5f}, {0, -150}, {250, 96});
        Say(tag, i == 0 ? "500" : "1200", {30, 4}, {160, 70}, 48);
    }
}

void Settings(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    Put(c, "Common/Panel.svg", {0.5f, 0.5f}, {0, -60}, {1000, 1520});
    GameObject& title = Put(c, "Lists/HeaderPlate.svg", {0.5f, 0.5f}, {0, 790}, {760, 140});
    Say(title, T("settings_heading"), {0, 0}, {720, 120}, 62);
    Put(c, "Common/CloseButton.svg", {0.5f, 0.5f}, {440, 680});
    // `knob` is the offset from the middle of the track, 45 to the right for on and to the left
    // for off, so it must agree with the track art in the same row.
    struct Row
    {
        const char* icon;
        // A string and not a pointer, because T returns a temporary that would be gone before the
        // row is drawn.
        std::string label;
        const char* track;
        float knob;
    } rows[] = {{"Settings/IconMusic.svg", T("settings_music"), "Settings/SwitchTrackOn.svg", 45},
                {"Settings/IconEffects.svg", T("settings_sound"), "Settings/SwitchTrackOff.svg", -45}};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& row = Put(c, "Settings/Row.svg", {0.5f, 0.5f}, {0, 520.0f - i * 170.0f}, {900, 150});
        Put(row, rows[i].icon, {0.0f, 0.5f}, {90, 0});
        Say(row, rows[i].label, {-20, 0}, {460, 90}, 50, Color::White(), TextAlign::Left);
        GameObject& track = Put(row, rows[i].track, {1.0f, 0.5f}, {-130, 0});
        Put(track, "Settings/SwitchKnob.svg", {0.5f, 0.5f}, {rows[i].knob, 2});
    }
    // The switch rows are at 520 and 350, so 180 carries on their step of 170.
    GameObject& lang = Put(c, "Settings/Row.svg", {0.5f, 0.5f}, {0, 180}, {900, 150});
    Put(lang, "Settings/IconLanguage.svg", {0.0f, 0.5f}, {90, 0});
    Say(lang, T("settings_language"), {-20, 0}, {460, 90}, 50, Color::White(), TextAlign::Left);
    GameObject& chosen = Put(lang, "Common/ButtonBlue.svg", {1.0f, 0.5f}, {-170, 0}, {280, 110});
    Say(chosen, T(g_LanguageKey), {0, 6}, {250, 70}, 40);
    const char* names[] = {"language_english", "language_german", "language_chinese_simplified"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject& row =
            Put(c, "Settings/LanguageRow.svg", {0.5f, 0.5f}, {0, 30.0f - i * 130.0f}, {860, 120});
        Put(row, i == 1 ? "Settings/RadioOn.svg" : "Settings/RadioOff.svg", {0.0f, 0.5f}, {70, 4});
        Say(row, T(names[i]), {40, 6}, {600, 80}, 46, Color::White(), TextAlign::Left);
    }
    const std::string links[] = {T("settings_privacy"), T("settings_terms")};
    for (int i = 0; i < 2; ++i)
    {
        // The width is worked out per link, so the two buttons may differ; the label's w - 140
        // leaves 80 units beside a caption that sets the width.
        const float w = Fit(links[i], 44, 220, 600);
        GameObject& link =
            Put(c, "Settings/LinkButton.svg", {0.5f, 0.5f}, {0, -420.0f - i * 150.0f}, {w, 120});
        Say(link, links[i], {-40, 6}, {w - 140, 80}, 44);
    }
}

// Shows both dialogs in one picture: the upper one spans 780 to 180 and the lower one -100 to
// -740, so they do not overlap.
void Dialogs(GameObject& c)
{
    Put(c, "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    GameObject& dim = c.CreateChild("Dim");
    RectOf(dim).Stretch();
    AddImage(dim, nullptr, Color(0, 0, 0, 0.35f));
    GameObject& error = Put(c, "Dialogs/ErrorPanel.svg", {0.5f, 0.5f}, {0, 480}, {900, 600});
    Say(error, T("coin_warning_heading"), {0, 232}, {820, 90}, 54);
    Put(error, "Dialogs/ErrorIcon.svg", {0.5f, 0.5f}, {0, 100}, {130, 130});
    Paragraph(error, T("coin_warning_body"), {0, -60}, {760, 200}, 42);
    Put(error, "Common/ButtonGreen.svg", {0.5f, 0.5f}, {0, -215}, {360, 130});
    // Drawn after the button and 10 units above its centre; both are children of the panel, so
    // moving the button means moving this too.
    Put(error, "Common/IconCheck.svg", {0.5f, 0.5f}, {0, -205}, {64, 64});
    Put(c, "Common/CloseButton.svg", {0.5f, 0.5f}, {420, 760});

    GameObject& offline = Put(c, "Dialogs/NoInternetPanel.svg", {0.5f, 0.5f}, {0, -420}, {900, 640});
    Say(offline, T("ad_not_ready_heading"), {0, 252}, {820, 90}, 54);
    Put(offline, "Dialogs/NoInternetIcon.svg", {0.5f, 0.5f}, {0, 110}, {130, 130});
    Paragraph(offline, T("ad_not_ready_body"), {0, -40}, {760, 160}, 42);
    const float w = Fit(T("button_ok"), 50, 120, 360);
    GameObject& retry = Put(offline, "Common/ButtonBlue.svg", {0.5f, 0.5f}, {0, -215}, {w, 130});
    Say(retry, T("button_ok"), {0, 8}, {w - 80, 90}, 50);
    Put(offline, "Dialogs/Spinner.svg", {0.5f, 0.5f}, {360, -215}, {70, 70});
}

void Video(GameObject& c)
{
    Put(c, "Skins/Desert/Background.svg", {0.5f, 0.5f}, {0, 0}, kSkinCover);
    GameObject& dim = c.CreateChild("Dim");
    RectOf(dim).Stretch();
    AddImage(dim, nullptr, kDim);
    GameObject& frame = Put(c, "Video/PlayerFrame.svg", {0.5f, 0.5f}, {0, 100});
    GameObject& screen = frame.CreateChild("Screen");
    // The margins keep the flat colour that stands for the video inside the frame's border.
    RectOf(screen).Stretch(40, 80, 40, 40);
    AddImage(screen, nullptr, Color::Hex(0x3fa7e0));
    Put(screen, "Skins/Park/Player.svg", {0.5f, 0.5f}, {0, 0}, {120, 240});
    GameObject& count = Put(frame, "Video/CountdownBase.svg", {1.0f, 1.0f}, {-110, -110});
    GameObject& ring = Put(count, "Video/CountdownRing.svg", {0.5f, 0.5f}, {0, 0});
    // The ring is shown 62% complete. Just the type and the amount are set, so the fill method
    // stays at its default, unlike the horizontal bars in Paged.
    if (Image* image = ring.GetComponent<Image>())
    {
        image->type = Image::Type::Filled;
        image->fillAmount = 0.62f;
    }
    Say(count, "5", {0, 4}, {100, 80}, 64);
    GameObject& reward = Put(frame, "Video/RewardPlate.svg", {0.0f, 1.0f}, {240, -110});
    Say(reward, "+50", {50, 2}, {200, 80}, 54);
    Put(c, "Video/SkipButton.svg", {1.0f, 1.0f}, {-90, -120});
}

// Every piece at most 104 units large in a cell of its own, with its name below it.
void Pieces(GameObject& c)
{
    GameObject& back = c.CreateChild("Back");
    RectOf(back).Stretch();
    AddImage(back, nullptr, Color::Hex(0x5a6f99));
    // The canvas has only just been created, so its layout is brought up to date before its size
    // is read; the number of columns depends on it.
    Canvas::ForceUpdateCanvases();
    const glm::vec2 canvas = RectOf(c).size();
    const float cell = 118.0f;
    // A canvas 1080 wide gives 9 columns. At least one is kept, because the count is used as a
    // divisor below.
    const int columns = std::max(1, static_cast<int>(canvas.x / cell));
    for (std::size_t i = 0; i < g_Pieces.size(); ++i)
    {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Counted from the top left corner, with y going down. With 9 columns, index 10 is column
        // 1, row 1, at 177, -187.
        const glm::vec2 at{cell * (col + 0.5f), -cell * (row + 0.5f) - 10.0f};
        auto sprite = Art(g_Pieces[i]);
        const glm::vec2 size = sprite ? sprite->size() : glm::vec2(100);
        // Scales by the longer side and never enlarges: a 300 x 150 piece gets 0.32 and becomes 96
        // x 48, while a 60 x 60 one keeps its size.
        const float k = std::min(1.0f, 96.0f / std::max(size.x, size.y));
        Put(c, g_Pieces[i], {0.0f, 1.0f}, at + glm::vec2(0, 8), size * k);
        std::string name = g_Pieces[i].substr(g_Pieces[i].find('/') + 1);
        // Drops the last four characters, so "Hud/CoinPlate.svg" ends up as "CoinPlate".
        name = name.substr(0, name.size() - 4);
        GameObject& label = c.CreateChild("Name");
        // A piece 96 high reaches down to 40 below the cell's point and the label starts at 43, so
        // the two do not touch.
        RectOf(label).Place({0.0f, 1.0f}, {0.5f, 0.5f}, at + glm::vec2(0, -52), {cell - 4, 18});
        AddLabel(label, name, 13, Color::White(), Font::Condensed());
    }
}

// Runs when the scene is loaded and relies on the globals main has filled by then.
void Build(Scene& scene)
{
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    // All positions and sizes in the layouts are in units of this canvas, not in pixels. With
    // Expand the canvas grows past the reference in one direction and does not shrink in the
    // other: 1536 x 2048 pixels give 1440 x 1920 units.
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    if (g_Screen == "home")
        Home(root);
    else if (g_Screen == "lists")
        Lists(root);
    else if (g_Screen == "levels")
        Levels(root);
    else if (g_Screen == "hud")
        Hud(root);
    else if (g_Screen == "win")
        Win(root);
    else if (g_Screen == "shop")
        Shop(root);
    else if (g_Screen == "settings")
        Settings(root);
    else if (g_Screen == "paged")
        Paged(root);
    else if (g_Screen == "video")
        Video(root);
    else if (g_Screen == "pieces")
        Pieces(root);
    else
        Dialogs(root);
}
} // namespace

// Mock-up language codes: the table and the key of the language's own name.
const std::map<std::string, std::pair<const char*, const char*>> kLanguages{
    {"en", {"English", "language_english"}},
    {"de", {"German", "language_german"}},
    {"zh", {"Chinese_Simplified", "language_chinese_simplified"}},
};

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    const char* screens[] = {"home", "lists",    "levels",  "paged", "hud",   "win",
                             "shop", "settings", "dialogs", "video", "pieces"};
    bool known = false;
    // With a wrong number of arguments `known` stays false, and the test below then stops before
    // it reads argv[2] or argv[3].
    if (argc == 5)
        for (const char* s : screens)
            known = known || std::strcmp(argv[1], s) == 0;
    // Both numbers must be read and be positive, so "1080" alone and "0x1920" are refused. Wrong
    // usage exits with 2, later failures with 1.
    if (!known || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
        !kLanguages.count(argv[3]))
    {
        std::fprintf(
            stderr,
            "usage: gridlock_ui_mockup home|lists|levels|paged|hud|win|shop|settings|dialogs|video|pieces "
            "WIDTHxHEIGHT en|de|zh OUT.png\n");
        return 2;
    }
    g_Screen = argv[1];
    // The lookup cannot fail, since the language was checked above, and the references stay valid
    // because the map lives as long as the program.
    const auto& [table, nameKey] = kLanguages.at(argv[3]);
    g_LanguageKey = nameKey;
    if (!ReadTable(table))
    {
        std::fprintf(stderr, "gridlock_ui_mockup: cannot read the %s table\n", table);
        return 1;
    }
    // Must come before the scene is loaded, as Put and Pieces read what it collects.
    ReadInsets();

    Application::SetHeadless(true);
    DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.screenshot = argv[4];
    LoopOptions loop;
    loop.headless = true;
    loop.frames = 2;
    // Derived from the loop's own limit, so `frames` has to be set first and the screenshot
    // follows when it is changed.
    options.screenshotFrame = AppLoop::FrameLimit(loop) + 1;
    auto display = Display::Open(options);
    if (!display)
        return 1;
    // The scene is registered under its name before LoadScene asks for it by that name.
    SceneManager::Register("UiMockup", [](Scene& scene) { Build(scene); });
    SceneManager::LoadScene("UiMockup");
    const int code = AppLoop::Run(loop);
    // A run that ends well but leaves no picture still counts as a failure. `display` has to live
    // until here to be asked.
    return display->screenshotWritten() ? code : 1;
}
