// Every line of both tables in the box's own font: each glyph exists, every entry fits the text
// area, and a headless picture of the box with the tallest Russian and English entries keeps
// all of their text inside the box.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>

#include "dialogue/dialogue_mass.h"
#include "dialogue_scene.h"
#include "platform/render.h"

namespace {

// The text area of the dialogue box, from its template.
struct TextArea {
    // Zeros stay when the template lacks the object or component, which the asserts on the width
    // and the font can then catch.
    int width = 0, height = 0, fontSize = 0;
};

TextArea BoxTextArea() {
    // Reads the size from the shipped template, so a change to the box there is tested without
    // touching this code.
    engine::Json hud = engine::LevelData::ReadJsonFile(std::string(VESPER_SOURCE_DIR) +
                                                       "/assets/templates/DialogueHud.json");
    TextArea a;
    for (auto& c : hud["children"])
        if (c["name"] == "DialogBox")
            for (auto& ch : c["children"])
                if (ch["name"] == "DialogText")
                    for (auto& comp : ch["components"]) {
                        if (comp["type"] == "RectTransform") {
                            a.width = comp["sizeDelta"][0].get<int>();
                            a.height = comp["sizeDelta"][1].get<int>();
                        }
                        if (comp["type"] == "Text") a.fontSize = comp["fontSize"].get<int>();
                    }
    return a;
}

// Owns the opened font and closes it at the end of its scope, so pass it by reference, as Tallest
// does. The pointer is null if opening failed, and it must be checked before measuring.
struct Font {
    TTF_Font* font = nullptr;
    explicit Font(int px) {
        if (!TTF_WasInit()) TTF_Init();
        font = TTF_OpenFont(
            (std::string(VESPER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf").c_str(), px);
    }
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
    // Height of the text wrapped at `width`, as the renderer draws it.
    int Height(const std::string& text, int width) {
        // SDL_ttf makes no surface for empty text, which would otherwise look like a failed
        // rendering.
        if (text.empty()) return 0;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(width));
        // -1 marks a rendering that failed; freeing a null surface below does nothing.
        int h = s ? s->h : -1;
        SDL_FreeSurface(s);
        return h;
    }
};

// Turns the UTF-8 bytes of one character into its code point; `b` must not be empty. The lead byte
// gives its low 5, 4 or 3 bits for lengths 2, 3 and 4, and each following byte adds 6 more. For
// "П", bytes D0 9F, that is 0x10 shifted left by 6, plus 0x1F, which makes 0x41F.
char32_t Decode(const std::string& b) {
    auto c = static_cast<unsigned char>(b[0]);
    if (c < 0x80) return c;
    int len = b.size();
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(b[static_cast<size_t>(i)]) & 0x3F);
    return cp;
}

// The entry of the table that wraps to the tallest text.
size_t Tallest(const std::vector<std::string>& table, Font& font, int width) {
    size_t best = 0;
    int bestH = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        int h = font.Height(table[i], width);
        // Strictly greater, so the first of several equally tall entries wins.
        if (h > bestH) {
            bestH = h;
            best = i;
        }
    }
    return best;
}

}  // namespace

TEST(LineTables, EveryGlyphExistsAndEveryEntryFitsTheBox) {
    if (!DialogueMass::FromScript) GTEST_SKIP() << "the script files are not in the tree yet";
    TextArea area = BoxTextArea();
    ASSERT_GT(area.width, 0);
    Font font(area.fontSize);
    ASSERT_NE(font.font, nullptr) << TTF_GetError();
    for (const auto* table : {&DialogueMass::Rus, &DialogueMass::Eng})
        for (size_t i = 0; i < table->size(); ++i) {
            const std::string& e = (*table)[i];
            for (const TypedChar& c : SplitForTyping(e)) {
                char32_t cp = Decode(c.bytes);
                // A line break is never drawn, so it needs no glyph.
                if (cp == '\n') continue;
                EXPECT_TRUE(TTF_GlyphIsProvided32(font.font, cp))
                    << "entry " << i << " U+" << std::hex << static_cast<unsigned>(cp);
            }
            // Wraps at the width of the text area, so the height includes both written breaks and
            // automatic ones.
            EXPECT_LE(font.Height(e, area.width), area.height) << "entry " << i << ": " << e;
        }
}

TEST(DialogBox, PictureOfTheTallestLinesKeepsAllTextInTheBox) {
    if (!DialogueMass::FromScript) GTEST_SKIP() << "the script files are not in the tree yet";
    TextArea area = BoxTextArea();
    Font font(area.fontSize);
    // Optional: when the variable is unset this is null and no pictures are saved.
    const char* shots = std::getenv("VESPER_SHOT_DIR");
    for (const auto* table : {&DialogueMass::Rus, &DialogueMass::Eng}) {
        dialogue_test::DialogueWorld w;
        size_t entry = Tallest(*table, font, area.width);
        // Speaks from the full table passed in, not from the small one that DialogueWorld
        // installs.
        w.Start(Dialog::Dialogue3(*table, {0}, {2}, {static_cast<int>(entry)}, 0.0001f, 60, true,
                                  false));
        // The text grows as it is typed, so equality means that the whole entry is in the box
        // before the picture is taken.
        ASSERT_TRUE(w.tw.StepUntil([&] { return w.BoxText() == (*table)[entry]; }, 2000));
        w.tw.Step(2);
        auto& renderer = engine::Renderer::Get();
        SDL_Surface* s = renderer.RenderToSurface();
        ASSERT_NE(s, nullptr);
        // Light text pixels: inside the text area, none below it.
        engine::RectTransform& rect =
            w.Hud("DialogBox/DialogText").RequireComponent<engine::RectTransform>();
        engine::UiRect r = rect.ScreenRect();  // bottom-left origin
        // The rectangle counts up from the bottom, while picture rows count down from the top.
        // With a picture 720 high, y 20 and height 100, the rows run from 600 to 700.
        int top = s->h - static_cast<int>(r.y + r.height), bottom = s->h - static_cast<int>(r.y);
        int inside = 0, below = 0;
        // Goes on past the text area to the last row of the picture, so that lines spilling out
        // below are seen.
        for (int y = top; y < s->h; ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                engine::Color c = engine::Renderer::PixelAt(s, x, y);
                // The conditional picks which of the two counters is raised for this light pixel.
                if (c.r > 0.8f && c.g > 0.8f && c.b > 0.7f) ++(y < bottom ? inside : below);
            }
        std::string lang = table == &DialogueMass::Rus ? "ru" : "en";
        // Without this lower bound, a picture with no text at all would pass the check below.
        EXPECT_GT(inside, 2000) << lang << " entry " << entry;
        EXPECT_EQ(below, 0) << lang << " entry " << entry;
        if (shots) renderer.SavePng(std::string(shots) + "/dialogue_box_" + lang + ".png");
    }
}
